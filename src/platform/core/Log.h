#pragma once
// One log for the whole program: every line goes to standard error and, once a persistent
// folder is known, to a file there as well. Lines carry a level so a player's report can be read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Lines below this level are dropped (standard error and file alike).
    static void SetMinimumLevel(LogLevel level);
    // Also appends to this file from now on; an empty path stops the file. With `keepPrevious`
    // the file left by the previous run is first renamed to `path` + ".1" (replacing an older
    // one), so a report can carry both the run that went wrong and the one before.
    static void SetFile(const std::string& path, bool keepPrevious = false);
    // The file stops growing at this many bytes (one last line says so); standard error goes on.
    static void SetFileLimit(std::size_t bytes);
    // Standard error can be silenced (tests), the file and the capture still get every line.
    static void SetStderr(bool on);

    // Tests read what was logged: the last lines written, message text only.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<std::string>& Captured();
    static bool CapturedContains(std::string_view fragment);
    static void ClearCaptured();
};

} // namespace platform
