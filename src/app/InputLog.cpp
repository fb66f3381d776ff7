/*
 * Turns pointer and back key events into text lines keyed by frame number, and feeds them back at
 * the same frames. Recording writes straight to an open file, while a replay is parsed whole into
 * a map before its first frame. Replay then overwrites the caller's input in place, so it has to
 * run before the game reads that input.
 */
#include "app/InputLog.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

using platform::Log;
using platform::RawInput;

bool InputLog::OpenForRecord(const std::string& path) {
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        Log::Error("cannot write the input record " + path);
        return false;
    }
    std::fprintf(out_, "siegeline-input 1\n");
    return true;
}

bool InputLog::OpenForReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("not an input record: " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseReplay(text.str(), path);
}

bool InputLog::ParseReplay(std::string_view text, const std::string& path) {
    std::istringstream in{std::string(text)};
    std::string header;
    if (!std::getline(in, header) || header != "siegeline-input 1") {
        Log::Error("not an input record: " + path);
        return false;
    }
    std::string line;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream ls(line);
        uint64_t frame;
        int down, up, back;
        RawInput r;
        if (!(ls >> frame >> down >> up >> back >> r.pointerX >> r.pointerY)) {
            Log::Error("input record " + path + " is damaged at line " + std::to_string(lineNo) + "; replay stops there");
            break;
        }
        // A line "12 1 0 0 640.000 360.000" is a press at (640, 360) on frame 12; a second line
        // for frame 12 would replace it.
        r.pointerDown = down != 0;
        r.pointerUp = up != 0;
        r.backKeyDown = back != 0;
        frames_[frame] = r;
    }
    // Reached after a damaged line too, so the frames read before it still play.
    replaying_ = true;
    return true;
}

void InputLog::Record(uint64_t frame, const RawInput& in) {
    if (!out_) return;
    if (!in.pointerDown && !in.pointerUp && !in.backKeyDown) return;
    std::fprintf(out_, "%llu %d %d %d %.3f %.3f\n", static_cast<unsigned long long>(frame), in.pointerDown ? 1 : 0,
                 in.pointerUp ? 1 : 0, in.backKeyDown ? 1 : 0, static_cast<double>(in.pointerX),
                 static_cast<double>(in.pointerY));
}

void InputLog::Replay(uint64_t frame, RawInput& in) {
    if (!replaying_) return;
    // Live presses are dropped even on frames the record has no line for.
    in.pointerDown = in.pointerUp = in.backKeyDown = false;
    auto it = frames_.find(frame);
    if (it != frames_.end()) {
        in.pointerDown = it->second.pointerDown;
        in.pointerUp = it->second.pointerUp;
        in.backKeyDown = it->second.backKeyDown;
        x_ = it->second.pointerX;
        y_ = it->second.pointerY;
        // Held is not in the record: it lasts from a press to the next release, and a frame with
        // both ends not held.
        if (in.pointerDown) held_ = true;
        if (in.pointerUp) held_ = false;
    }
    in.pointerX = x_;
    in.pointerY = y_;
    in.pointerHeld = held_;
}

void InputLog::Close() {
    if (out_) std::fclose(out_);
    out_ = nullptr;
}
