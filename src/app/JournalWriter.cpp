#include "app/JournalWriter.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

using platform::Log;

namespace {
// Half a second of quiet frames at most is what a kill can take from a resumed battle.
constexpr int kFramesPerLine = 30;
// A kill takes nothing that reached write(); flushing to the disk is for a power cut, and a flash
// chip needs milliseconds for it. Taps close together share one flush, at most this far apart.
constexpr auto kFlushEvery = std::chrono::milliseconds(200);
// Gathered lines go out once they are this old or this many.
constexpr auto kWriteEvery = std::chrono::milliseconds(200);
constexpr size_t kGatherBytes = 256;

// Replaces the file as a save does (a temporary file renamed over it, named as saves name theirs
// so a kill's leftover is cleared at the next start), but without the waits for the disk: the
// built-in player's journal gives up only what a power cut takes, and it starts thousands of
// battles a minute. False, with nothing said, when it cannot; the caller saves the usual way.
bool ReplaceWithoutWaiting(const std::string& path, const std::string& text) {
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(1000000 + counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;
    bool ok = true;
    for (const char* p = text.data(), *end = p + text.size(); ok && p < end;) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(end - p));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) p += n;
    }
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        platform::NotifyFileSaved(path);
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}
} // namespace

bool JournalWriter::Create(const std::string& path, const JournalStart& start) {
    Close();
    const std::string header = BattleJournal::HeaderText(start);
    if (!(gathering_ && ReplaceWithoutWaiting(path, header)) && !platform::WriteFileAtomic(path, header)) return false;
    return Continue(path, static_cast<size_t>(-1), -1);
}

bool JournalWriter::Continue(const std::string& path, size_t validBytes, double lastSeconds) {
    Close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        Fail(std::string("cannot open it (") + std::strerror(errno) + ")");
        return false;
    }
    if (validBytes != static_cast<size_t>(-1) && ::ftruncate(fd_, static_cast<off_t>(validBytes)) != 0) {
        Fail(std::string("cannot cut its damaged end (") + std::strerror(errno) + ")");
        return false;
    }
    ::lseek(fd_, 0, SEEK_END);
    seconds_ = lastSeconds;
    pendingFrames_ = 0;
    gathered_.clear();
    lastWrite_ = std::chrono::steady_clock::now();
    return true;
}

void JournalWriter::SetGathering(bool on) {
    if (!on) WriteGathered();
    gathering_ = on;
}

void JournalWriter::Fail(const std::string& what) {
    Log::Warning("battle journal " + path_ + ": " + what + "; this battle goes on without one");
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    gathered_.clear();
}

void JournalWriter::Append(const std::string& text, bool durable) {
    if (fd_ < 0) return;
    if (durable) unflushed_ = true;
    if (gathering_) {
        gathered_ += text;
        if (gathered_.size() < kGatherBytes && std::chrono::steady_clock::now() - lastWrite_ < kWriteEvery) return;
        WriteGathered();
        return;
    }
    WriteOut(text.data(), text.size());
    FlushToDiskIfDue();
}

void JournalWriter::WriteOut(const char* p, size_t left) {
    while (left > 0 && fd_ >= 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(std::string("writing failed (") + std::strerror(errno) + ")");
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void JournalWriter::WriteGathered() {
    if (gathered_.empty()) return;
    WriteOut(gathered_.data(), gathered_.size());
    gathered_.clear();
    lastWrite_ = std::chrono::steady_clock::now();
    FlushToDiskIfDue();
}

void JournalWriter::FlushToDiskIfDue() {
    // Gathered lines wait for no disk either; only Sync (the app leaving) flushes them.
    if (!unflushed_ || fd_ < 0 || gathering_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush_ < kFlushEvery) return;
    ::fdatasync(fd_);
    lastFlush_ = now;
    unflushed_ = false;
}

void JournalWriter::FlushCount() {
    if (pendingFrames_ == 0) return;
    std::string line = "f " + std::to_string(pendingFrames_) + "\n";
    pendingFrames_ = 0;
    Append(line, false);
}

void JournalWriter::Frame(double seconds, const platform::RawInput& in) {
    if (fd_ < 0) return;
    std::string text;
    if (seconds != seconds_) {
        FlushCount();
        char line[64];
        std::snprintf(line, sizeof line, "d %a\n", seconds);
        text = line;
        seconds_ = seconds;
    }
    const uint8_t flags = BattleJournal::FlagsOf(in);
    if (flags == 0) {
        if (!text.empty()) Append(text, false);
        if (++pendingFrames_ >= kFramesPerLine) FlushCount();
        // Gathered lines are flushed as they go out; a quiet frame need not look at the clock.
        if (!gathering_) FlushToDiskIfDue();
        return;
    }
    FlushCount();
    // "i %u %.9g %.9g": to_chars with a precision writes what printf does, at a fraction of its
    // cost (the built-in player taps tens of thousands of times a batch).
    char line[96];
    char* p = line;
    char* const end = line + sizeof line - 1;
    *p++ = 'i';
    *p++ = ' ';
    p = std::to_chars(p, end, static_cast<unsigned>(flags)).ptr;
    for (float v : {in.pointerX, in.pointerY}) {
        *p++ = ' ';
        p = std::to_chars(p, end, static_cast<double>(v), std::chars_format::general, 9).ptr;
    }
    *p++ = '\n';
    text.append(line, p);
    Append(text, true);
}

void JournalWriter::Pause() {
    FlushCount();
    Append("p\n", true);
}

void JournalWriter::Sync() {
    FlushCount();
    WriteGathered();
    if (fd_ < 0) return;
    ::fdatasync(fd_);
    lastFlush_ = std::chrono::steady_clock::now();
    unflushed_ = false;
}

void JournalWriter::Close() {
    if (fd_ < 0) return;
    FlushCount();
    WriteGathered();
    ::close(fd_);
    fd_ = -1;
}

void JournalWriter::Remove() {
    if (fd_ >= 0) {
        pendingFrames_ = 0;
        gathered_.clear();
        ::close(fd_);
        fd_ = -1;
    }
    if (!path_.empty()) ::unlink(path_.c_str());
}
