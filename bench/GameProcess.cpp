/*
 * Runs the game binary as a child and measures it. SpawnGame records the pid, start time and pipe
 * end in a GameProcess; WaitGame uses them to reap the child, so any output must be read between
 * the two calls.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

bool SpawnGame(const std::vector<std::string>& args, const std::vector<std::string>& env, bool withLog,
               GameProcess& game) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& x) {
            // Including the '=' compares whole names: for HOME, the first five characters must be
            // "HOME=", so "HOMEDIR=x" leaves it alone.
            return x.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    // Pointers are taken only once envStrings is complete, since growing it could move the
    // strings.
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string binary = SIEGELINE_GAME_BINARY;
    std::vector<char*> argv{binary.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (withLog) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    else posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    game.start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&game.pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds this write end, a reader would never see end of file.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        game.pid = -1;
        return false;
    }
    game.output = fds[0];
    return true;
}

GameExit WaitGame(GameProcess& game) {
    GameExit r;
    // Closed before waiting, so a child still writing cannot block forever on a full pipe.
    if (game.output >= 0) close(game.output);
    game.output = -1;
    int status = 0;
    rusage usage{};
    // A failed wait returns the defaults: not ok, zero times.
    if (wait4(game.pid, &status, 0, &usage) != game.pid) return r;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - game.start).count();
    r.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}
