#pragma once
// A small scene that shows the engine at work (pictures, a fill overlay, text in two directions)
// until the game's own scenes take over the start.
void RegisterDemoScene();
