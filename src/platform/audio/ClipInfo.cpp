/*
 * Works out a sound file's sample rate, channel count and length from its headers, without
 * decoding any sound. ReadClipInfo picks the parser by the first bytes, and ReadWave or ReadOgg
 * then walks the file's chunks or pages through File, whose reads are checked against the file's
 * size. Problems leave through Fail, which logs the reason and gives the empty result.
 */
#include "platform/audio/ClipInfo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Reads by absolute offset and refuses to go past the end, so a size field that lies can
// only make a read fail, never wander off.
//
// A regular file is mapped: walking a music file's pages then touches only the pages it reads,
// with no copy. Anything else (or a map that fails) is read through a stream.
class File {
public:
    // The stream's size comes from seeking to the end. Something that cannot seek reports -1 there
    // and stays closed.
    explicit File(const std::string& path) {
        if (Map(path)) return;
        in_.open(path, std::ios::binary);
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const std::streamoff end = in_.tellg();
        if (end >= 0) {
            size_ = static_cast<std::uint64_t>(end);
            open_ = true;
        }
    }
    ~File() {
        if (map_) ::munmap(map_, static_cast<std::size_t>(size_));
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool IsOpen() const { return open_; }
    std::uint64_t Size() const { return size_; }

    bool Read(std::uint64_t offset, void* out, std::size_t count) {
        // The offset is tested first so that the subtraction cannot wrap, as offset + count could.
        // With a size of 100 and an offset of 96, a count of 8 fails because only 4 bytes remain.
        if (offset > size_ || count > size_ - offset) return false;
        if (count == 0) return true;
        if (map_) {
            std::memcpy(out, static_cast<const char*>(map_) + offset, count);
            return true;
        }
        // A short read leaves the fail bit set, and with it set the seek below would not move.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(in_.gcount()) == count;
    }

private:
    bool Map(const std::string& path) {
        // O_NONBLOCK keeps the open from waiting for a writer when the path names a pipe.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        struct stat info {};
        // A mapping cannot have length zero, so an empty file goes to the stream, opens with size
        // 0 and is then reported as too short.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            // The mapping stays valid after the descriptor is closed below; the destructor
            // releases it.
            void* map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                map_ = map;
                size_ = static_cast<std::uint64_t>(info.st_size);
                open_ = true;
            }
        }
        ::close(fd);
        return open_;
    }

    void* map_ = nullptr;
    std::ifstream in_;
    std::uint64_t size_ = 0;
    bool open_ = false;
};

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Put together byte by byte, lowest first, so neither the machine's byte order nor alignment
// matters: 44 AC 00 00 gives 44100. The casts come before the shifts so that the top byte does not
// land in the sign bit of an int.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const unsigned char* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}
// The caller must have at least tag.size() bytes at p.
bool Is(const unsigned char* p, std::string_view tag) { return std::memcmp(p, tag.data(), tag.size()) == 0; }

std::optional<ClipInfo> Fail(const std::string& path, const std::string& why) {
    Log::Warning("sound file " + path + ": " + why);
    return std::nullopt;
}

// ------------------------------------------------------------------ RIFF/WAVE

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The tail that every standard extensible sub-format GUID shares after its two-byte format tag.
constexpr std::array<unsigned char, 14> kGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Collects the first format chunk and the size of the first data chunk, in whichever order they
// come, then checks the format before dividing bytes into frames.
std::optional<ClipInfo> ReadWave(File& file, const std::string& path) {
    std::array<unsigned char, 40> fmt{};
    std::uint32_t fmtSize = 0;
    bool haveFmt = false;
    std::optional<std::uint64_t> dataBytes;
    // Walk the chunks to the end of the file rather than trusting the RIFF size, which some
    // writers leave stale; stop as soon as both chunks that matter have been seen.
    std::uint64_t pos = 12;
    while (!(haveFmt && dataBytes)) {
        unsigned char head[8];
        // No room for another chunk header ends the walk. The two checks after the loop then tell
        // which chunk was not found.
        if (!file.Read(pos, head, sizeof head)) break;
        const std::uint32_t size = U32(head + 4);
        const std::uint64_t body = pos + 8;
        if (Is(head, "fmt ") && !haveFmt) {
            if (size < 16) return Fail(path, "format chunk is too short");
            // Only the first 40 bytes of a longer chunk are kept; the step to the next chunk still
            // uses its full size.
            fmtSize = size < fmt.size() ? size : static_cast<std::uint32_t>(fmt.size());
            if (!file.Read(body, fmt.data(), fmtSize)) return Fail(path, "truncated in the format chunk");
            haveFmt = true;
        } else if (Is(head, "data") && !dataBytes) {
            // The header was read whole, so body is at most the file's size and the subtraction
            // cannot wrap.
            if (size > file.Size() - body) return Fail(path, "truncated: the sound data runs past the end of the file");
            dataBytes = size;
        }
        // chunks are padded to an even length
        pos = body + size + (size & 1u);
    }
    if (!haveFmt) return Fail(path, "no format chunk");
    if (!dataBytes) return Fail(path, "no data chunk");

    std::uint16_t tag = U16(fmt.data());
    const std::uint16_t channels = U16(fmt.data() + 2);
    const std::uint32_t rate = U32(fmt.data() + 4);
    const std::uint16_t blockAlign = U16(fmt.data() + 12);
    const std::uint16_t bits = U16(fmt.data() + 14);
    // An extensible header keeps the real format tag in the first two bytes of the sub-format
    // GUID, at offset 24. The other 14 bytes must match the shared tail before that tag means
    // anything.
    if (tag == kExtensible) {
        if (fmtSize < 40) return Fail(path, "extensible format chunk is too short");
        if (std::memcmp(fmt.data() + 26, kGuidTail.data(), kGuidTail.size()) != 0)
            return Fail(path, "unsupported extensible sub-format");
        tag = U16(fmt.data() + 24);
    }
    const bool pcm = tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = tag == kFloat && (bits == 32 || bits == 64);
    if (!pcm && !flt)
        return Fail(path, "unsupported WAV encoding (format " + std::to_string(tag) + ", " + std::to_string(bits) + " bits)");
    if (channels == 0 || rate == 0) return Fail(path, "zero channels or zero sample rate");
    // 16-bit stereo needs 2 * (16 / 8) = 4 bytes a frame. Since neither factor can be zero by now,
    // passing this check also rules out a division by zero below.
    if (blockAlign != channels * (bits / 8)) return Fail(path, "frame size does not match channels and bit depth");

    ClipInfo info;
    info.sampleRate = static_cast<int>(rate);
    info.channels = channels;
    // The whole-number division drops an incomplete last frame: 176403 bytes at 4 a frame are
    // 44100 frames, which last 1 second at 44100 Hz.
    info.seconds = static_cast<double>(*dataBytes / blockAlign) / rate;
    return info;
}

// ------------------------------------------------------------------ Ogg Vorbis

constexpr unsigned char kBeginOfStream = 0x02;
constexpr unsigned char kEndOfStream = 0x04;

// Hops from page to page, settles on the first Vorbis stream it meets and follows that stream's
// serial number to its final page. The last usable granule position, a count of samples per
// channel, gives the length.
std::optional<ClipInfo> ReadOgg(File& file, const std::string& path) {
    std::optional<std::uint32_t> serial;
    bool otherStream = false;
    bool ended = false;
    std::int64_t lastGranule = -1;
    ClipInfo info;
    // Page headers only: bodies are skipped, except the first packet of each stream's first page.
    std::uint64_t pos = 0;
    while (pos < file.Size() && !ended) {
        const std::string at = " at byte " + std::to_string(pos);
        unsigned char head[27];
        if (!file.Read(pos, head, sizeof head)) return Fail(path, "truncated in an Ogg page header" + at);
        if (!Is(head, "OggS") || head[4] != 0) return Fail(path, "damaged Ogg page" + at);
        const unsigned char flags = head[5];
        const auto granule = static_cast<std::int64_t>(U64(head + 6));
        const std::uint32_t pageSerial = U32(head + 14);
        const unsigned segments = head[26];
        unsigned char lacing[255];
        if (!file.Read(pos + 27, lacing, segments)) return Fail(path, "truncated in an Ogg page header" + at);
        std::uint64_t bodySize = 0;
        // The table's values add up to the body's length: 255, 255 and 10 make 520 bytes.
        for (unsigned i = 0; i < segments; ++i) bodySize += lacing[i];
        const std::uint64_t body = pos + 27 + segments;
        if (bodySize > file.Size() - body) return Fail(path, "truncated: an Ogg page is cut short" + at);

        // Once a stream is chosen, the opening pages of others are no longer looked at.
        if ((flags & kBeginOfStream) && !serial) {
            unsigned char id[30];
            // These 30 bytes hold the whole identification header: packet type 1, the name, then
            // the version at 7, the channels at 11, the rate at 12 and the framing bit at 29.
            if (bodySize >= sizeof id && file.Read(body, id, sizeof id) && id[0] == 1 && Is(id + 1, "vorbis")) {
                const std::uint32_t version = U32(id + 7);
                const unsigned channels = id[11];
                const std::uint32_t rate = U32(id + 12);
                // A rate above 0x7FFFFFFF would not fit the int in ClipInfo.
                if (version != 0 || channels == 0 || rate == 0 || rate > 0x7FFFFFFFu || !(id[29] & 1))
                    return Fail(path, "damaged Vorbis identification header");
                serial = pageSerial;
                info.channels = static_cast<int>(channels);
                info.sampleRate = static_cast<int>(rate);
            } else {
                otherStream = true;
            }
        } else if (serial && pageSerial == *serial) {
            // -1 marks a page on which no packet ends; it says nothing about the length
            if (granule != -1) lastGranule = granule;
            // Only the chosen stream's end flag stops the walk; pages of other streams do not get
            // here.
            ended = (flags & kEndOfStream) != 0;
        }
        pos = body + bodySize;
    }
    if (!serial) return Fail(path, otherStream ? "Ogg file without a Vorbis stream (unsupported codec)" : "empty Ogg file");
    // Catches a file cut exactly between two pages, where each page that is left looks whole.
    if (!ended) return Fail(path, "truncated: the Vorbis stream has no final page");
    if (lastGranule < 0) return Fail(path, "Vorbis stream without audio");
    // A last position of 66150 at 44100 Hz gives 1.5 seconds.
    info.seconds = static_cast<double>(lastGranule) / info.sampleRate;
    return info;
}

} // namespace

std::optional<ClipInfo> ReadClipInfo(const std::string& filePath) {
    File file(filePath);
    if (!file.IsOpen()) return Fail(filePath, "cannot be opened");
    // Twelve bytes reach to the end of the "WAVE" tag, which follows "RIFF" and a four-byte size.
    unsigned char magic[12];
    if (!file.Read(0, magic, sizeof magic)) return Fail(filePath, "too short to be a sound file");
    if (Is(magic, "RIFF") && Is(magic + 8, "WAVE")) return ReadWave(file, filePath);
    if (Is(magic, "OggS")) return ReadOgg(file, filePath);
    if (Is(magic, "RIFX") || Is(magic, "RF64")) return Fail(filePath, "unsupported WAV variant");
    return Fail(filePath, "not a WAV or Ogg Vorbis file");
}

} // namespace platform
