#pragma once
#include <string>

// The first scene of a run that opens a screen directly from the command line (a battle, say):
// it makes what the menu and world selection would have made by then (the progress files, the
// edition manager, the music and sound players), lets them
// settle for one frame so they survive scene loads, then loads the chosen scene.
void RegisterBootScene(const std::string& target);
