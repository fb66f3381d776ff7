#pragma once
// The game binary as a separate process, for tests that kill it, run two at once, or compare runs.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gameprocess {

struct Result {
    int exitCode = -1; // -1 when killed by a signal
    std::string out;
};

class Game {
public:
    // Starts the game with `args`; its standard output goes to `outFile`, its errors nowhere.
    Game(const std::vector<std::string>& args, const std::string& outFile) : outFile_(outFile) {
        std::vector<std::string> all{SIEGELINE_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        if (pid_ > 0 && !waited_) Kill();
    }
    bool Started() const { return pid_ > 0; }
    // Waits up to `seconds` for the game to end by itself; true when it did.
    bool EndsWithin(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0 && !waited_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                status_ = status;
                return true;
            }
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        return waited_;
    }
    void Kill() {
        if (pid_ <= 0 || waited_) return;
        ::kill(pid_, SIGKILL);
        Wait();
    }
    Result Wait() {
        Result r;
        if (pid_ > 0 && !waited_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            waited_ = true;
            status_ = status;
        }
        r.exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
        std::ifstream in(outFile_);
        std::stringstream s;
        s << in.rdbuf();
        r.out = s.str();
        return r;
    }

private:
    std::string outFile_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

inline Result RunGame(const std::vector<std::string>& args, const std::string& outFile) {
    Game g(args, outFile);
    return g.Wait();
}

inline double SecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace gameprocess
