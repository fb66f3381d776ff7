#pragma once
// Where the top bar's back button leads. The numbers are what the scenes were laid out with, so
// they stay spelled out. Scoped, because names as plain as None, Menu and Gameplay would clash
// with everything else in the global namespace.
enum class BACK_SCENE : int { None = 0, Menu = 1, LevelSelection = 2, WorlSelection = 3, Gameplay = 4 };
