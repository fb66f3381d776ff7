#pragma once
// The game binary started as a child of a benchmark, the way a shell starts it. Spawned, not
// forked: a fork of a benchmark process (hundreds of MB by the time some summaries run) would copy
// its page tables into every start and charge that to the game.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

struct GameProcess {
    pid_t pid = -1;
    int output = -1; // the read end of the child's standard output (and error, when asked)
    std::chrono::steady_clock::time_point start;
};

struct GameExit {
    bool ok = false; // exited with status 0
    double wallSeconds = 0, cpuSeconds = 0;
};

// Starts SIEGELINE_GAME_BINARY with `args`; each "NAME=value" of `env` takes the place of any setting
// of that name. Standard error goes to the pipe with `withLog`, else nowhere. False if it did not start.
bool SpawnGame(const std::vector<std::string>& args, const std::vector<std::string>& env, bool withLog,
               GameProcess& game);
// Waits for the child to end and closes its pipe; wall time counts from the spawn.
GameExit WaitGame(GameProcess& game);
