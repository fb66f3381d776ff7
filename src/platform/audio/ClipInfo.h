#pragma once
// What the engine needs to know about a sound file without decoding it: how fast it plays,
// how many channels it has and how long it lasts. The headless engine times sounds with it.
#include <optional>
#include <string>

namespace platform {

struct ClipInfo {
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0.0;
};

// Reads the headers of a RIFF/WAVE file (integer PCM or float, plain or extensible) or of an
// Ogg Vorbis file. A damaged, truncated or unsupported file gives std::nullopt and a warning
// that names the file and what is wrong with it.
std::optional<ClipInfo> ReadClipInfo(const std::string& filePath);

} // namespace platform
