#pragma once
// A sound resource: its file and length, read once per resource path.
#include <memory>
#include <string>

namespace platform {

class AudioClip {
public:
    // The clip at a resource path ("Sounds/Click"); null (with a log line) when missing or damaged.
    static const AudioClip* Load(const std::string& resourcePath);
    static void ClearCache();

    const std::string& ResourcePath() const { return resourcePath_; }
    const std::string& File() const { return file_; }
    double Seconds() const { return seconds_; }

    AudioClip(std::string resourcePath, std::string file, double seconds)
        : resourcePath_(std::move(resourcePath)), file_(std::move(file)), seconds_(seconds) {}

private:
    std::string resourcePath_;
    std::string file_;
    double seconds_;
};

} // namespace platform
