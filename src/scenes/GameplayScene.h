#pragma once
// The battle scene "Gameplay": camera, battle controller and state machine, the battlefield's
// background, the HUD and the panels the battle opens. The level itself is not part of it: the
// controller makes the chosen level from its template when the battle starts.

void RegisterGameplayScene();

// The recipe itself, for tests that want the scene without going through the scene loader.
void BuildGameplayScene();
