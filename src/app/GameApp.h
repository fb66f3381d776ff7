#pragma once
#include "app/CommandLine.h"

// Sets up the machine (backend, folders, log, stores), hands over to the game and runs frames
// until the game quits, the window closes or --frames runs out. Returns the process exit code.
int RunGame(const CommandLine& options, const char* argv0);
