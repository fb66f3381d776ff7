/*
 * Passes each message through one shared state to as many as three outputs: a capture list for
 * tests, standard error and an open file. Write does the routing, and the other methods change or
 * read the state it uses, so a setting counts from the next message on. Opening a file also
 * measures it, because the size limit covers what the file already held.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::size_t fileBytes = 0;
    std::size_t fileLimit = 8u * 1024 * 1024; // a long night of play, not a full disk
    bool capturing = false;
    std::vector<std::string> captured;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Capture runs before the level test, so a Debug line is captured even while the minimum is
    // Info.
    if (s.capturing) s.captured.emplace_back(message);
    if (level < s.minimum) return;
    if (s.toStderr) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
        int written =
            std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        // fprintf returns a negative number on failure, which would become a huge size if added
        // unchecked.
        if (written > 0) s.fileBytes += static_cast<std::size_t>(written);
        // Tested after the write, so the last line stays whole: with a limit of 100 and 95 bytes
        // used, a 20-byte line brings the file to 115, then the notice is added and the file
        // closed.
        if (s.fileBytes >= s.fileLimit) {
            std::fprintf(s.file, "[warning] the log file is full (%zu bytes); the rest of this run goes to standard "
                                 "error only\n",
                         s.fileBytes);
            std::fclose(s.file);
            s.file = nullptr;
            return;
        }
        std::fflush(s.file);
    }
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

void Log::SetFile(const std::string& path, bool keepPrevious) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.fileBytes = 0;
    if (!path.empty()) {
        if (keepPrevious) std::rename(path.c_str(), (path + ".1").c_str()); // no previous run: nothing to keep
        s.file = std::fopen(path.c_str(), "a");
        // The file pointer is null here, so this warning can reach the capture and standard error
        // but not the file.
        if (!s.file) Write(LogLevel::Warning, "log file could not be opened: " + path);
        if (s.file) {
            // Where an append stream starts is up to the C library, so seek to the end before
            // asking for the size.
            std::fseek(s.file, 0, SEEK_END);
            long at = std::ftell(s.file);
            s.fileBytes = at > 0 ? static_cast<std::size_t>(at) : 0;
        }
    }
}

void Log::SetFileLimit(std::size_t bytes) { State().fileLimit = bytes; }

void Log::SetStderr(bool on) { State().toStderr = on; }
void Log::StartCapture() { State().capturing = true; State().captured.clear(); }
void Log::StopCapture() { State().capturing = false; }
const std::vector<std::string>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }

bool Log::CapturedContains(std::string_view fragment) {
    for (const std::string& line : State().captured)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace platform
