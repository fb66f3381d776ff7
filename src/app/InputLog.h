#pragma once
// --record and --replay: the pointer and back key of every frame that had any, one line each, so
// a battle with the same seed replays frame for frame.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "platform/backend/Backend.h"

class InputLog {
public:
    bool OpenForRecord(const std::string& path);
    bool OpenForReplay(const std::string& path);
    // The record's text; `name` is only for the log lines. False (logged) when it is not a record.
    bool ParseReplay(std::string_view text, const std::string& name);
    bool Recording() const { return out_ != nullptr; }
    bool Replaying() const { return replaying_; }
    // The last frame the record holds input for (0 for an empty record).
    uint64_t LastFrame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }
    void Record(uint64_t frame, const platform::RawInput& in);
    // Replaces the pointer and back key with the recorded ones (window events stay live).
    void Replay(uint64_t frame, platform::RawInput& in);
    void Close();
    ~InputLog() { Close(); }

private:
    std::FILE* out_ = nullptr;
    bool replaying_ = false;
    bool held_ = false;
    float x_ = 0, y_ = 0;
    std::map<uint64_t, platform::RawInput> frames_;
};
