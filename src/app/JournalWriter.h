#pragma once
// Appends a battle's frames to its journal file. Frames without input are only counted and go out
// in one line every half second; a frame with input goes out at once, because a tap is what a
// player would miss, and reaches the disk within a fifth of a second (taps close together share
// one flush). A failure to write is said once and the battle plays
// on without its journal.
//
// Input made by the built-in player is no one's to miss, and it comes thousands of frames a
// second: then the lines gather in memory and go out a few hundred bytes (or a fifth of a second)
// at a time, and nothing waits for the disk but Sync. A kill takes the journal back that far, to
// the end of a whole line; a power cut may take it all (it only offers the battle back).
#include <chrono>
#include <cstdint>
#include <string>

#include "app/BattleJournal.h"

class JournalWriter {
public:
    ~JournalWriter() { Close(); }

    // A new journal: the header replaces any old file atomically, then frames are appended.
    bool Create(const std::string& path, const JournalStart& start);
    // Goes on with an existing journal from its well-formed beginning (a cut last line goes).
    bool Continue(const std::string& path, size_t validBytes, double lastSeconds);
    bool Open() const { return fd_ >= 0; }

    // Gathers the lines in memory (input made by the built-in player); takes effect at once, and
    // for the header too when set before Create.
    void SetGathering(bool on);

    void Frame(double seconds, const platform::RawInput& in);
    void Pause();
    // Everything so far onto the disk (going to the background, leaving).
    void Sync();
    void Close();
    // Closes and deletes the file (a battle that ended).
    void Remove();

private:
    void Append(const std::string& text, bool durable);
    void WriteOut(const char* p, size_t size);
    void WriteGathered();
    void FlushCount();
    void Fail(const std::string& what);
    void FlushToDiskIfDue();

    std::string path_;
    int fd_ = -1;
    double seconds_ = -1;
    int pendingFrames_ = 0;
    bool unflushed_ = false;
    bool gathering_ = false;
    std::string gathered_;
    std::chrono::steady_clock::time_point lastWrite_{};
    std::chrono::steady_clock::time_point lastFlush_{};
};
