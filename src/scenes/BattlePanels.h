#pragma once
// The panels that end, pause and explain a battle, laid out on the battle's panel canvas: the
// victory and defeat panels, the pause panel and the two-page tutorial. Each comes back hidden; the
// battle recipe gives them the controller and the objects they hide once it has made those.
#include "platform/core/SceneObject.h"

class Screen_Win;
class Screen_Lose;
class Screen_Pause;
class Screen_Tutorial;

Screen_Win* AddWinPanel(platform::SceneObject* pCanvas);
Screen_Lose* AddLosePanel(platform::SceneObject* pCanvas);
Screen_Pause* AddPausePanel(platform::SceneObject* pCanvas);
Screen_Tutorial* AddTutorialPanel(platform::SceneObject* pCanvas);
