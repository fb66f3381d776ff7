/*
 * Tests ReadClipInfo, which gets sample rate, channel count and length from WAV and Ogg Vorbis
 * files. The helpers build such files byte by byte: small integer writers feed chunk and page
 * builders, and those feed Wav and Ogg, which return a complete file. A table of good and damaged
 * files is written to a test folder and read back one by one, checking both the result and the
 * log. The second test reads clips from the asset folder.
 */
#include "platform/audio/ClipInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestFolder.h"
#include "platform/core/Log.h"

using platform::ClipInfo;
using platform::ReadClipInfo;

namespace {

using Bytes = std::string;

// Writes the low byte first, as both formats need, whatever the byte order of the machine. Put32
// and Put64 are built on it by sending the low half first.
void Put16(Bytes& b, std::uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put64(Bytes& b, std::uint64_t v) {
    Put32(b, static_cast<std::uint32_t>(v));
    Put32(b, static_cast<std::uint32_t>(v >> 32));
}

// The stored size leaves out the pad byte that brings odd bodies to an even length. A body of 13
// stores 13 but fills 8 + 13 + 1 = 22 bytes.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes b = id;
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b += body;
    if (body.size() % 2) b += '\0';
    return b;
}

Bytes Fmt(int tag, int channels, int rate, int bits) {
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, followed by bytes per frame: 44100 Hz, two channels and 16 bits give
    // 176400 and 4.
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    return Chunk("fmt ", b);
}

// WAVE_FORMAT_EXTENSIBLE wrapping integer PCM, as many editors write 24-bit files.
Bytes FmtExtensible(int channels, int rate, int bits) {
    // Drops the 8 bytes of chunk id and size and keeps the 16-byte body, which grows by 24 to 40
    // bytes before it is wrapped again.
    Bytes b = Fmt(0xFFFE, channels, rate, bits).substr(8);
    Put16(b, 22);
    Put16(b, bits);
    Put32(b, 0);
    Put16(b, 1);
    // The length is given because the bytes contain zeros, and a string built from the bare
    // literal would stop at the first one.
    b += Bytes("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return Chunk("fmt ", b);
}

Bytes Wav(const std::vector<Bytes>& chunks) {
    Bytes body = "WAVE";
    for (const Bytes& c : chunks) body += c;
    Bytes b = "RIFF";
    // The RIFF size counts the WAVE mark and the chunks, but not the 8 bytes in front of them.
    Put32(b, static_cast<std::uint32_t>(body.size()));
    return b + body;
}

// The Ogg page checksum: CRC-32, polynomial 0x04C11DB7, no reflection, zero start.
std::uint32_t OggCrc(const Bytes& page) {
    std::uint32_t crc = 0;
    for (unsigned char c : page) {
        crc ^= static_cast<std::uint32_t>(c) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

Bytes Page(int flags, std::int64_t granule, std::uint32_t serial, std::uint32_t sequence, const Bytes& body) {
    Bytes p = "OggS";
    p += '\0';
    p += static_cast<char>(flags);
    Put64(p, static_cast<std::uint64_t>(granule));
    Put32(p, serial);
    Put32(p, sequence);
    // The checksum is computed with its own field set to zero and written over these four bytes
    // afterwards. They start at offset 4 + 1 + 1 + 8 + 4 + 4 = 22.
    Put32(p, 0);
    Bytes lacing;
    std::size_t left = body.size();
    // A segment shorter than 255 ends the packet, so 300 bytes become 255 and 45, and exactly 255
    // become 255 and 0. The segment count is stored in one byte, so a body must need no more than
    // 255 segments.
    do {
        const std::size_t seg = left < 255 ? left : 255;
        lacing += static_cast<char>(seg);
        left -= seg;
        if (seg < 255) break;
    } while (true);
    p += static_cast<char>(lacing.size());
    p += lacing + body;
    const std::uint32_t crc = OggCrc(p);
    for (int k = 0; k < 4; ++k) p[22 + k] = static_cast<char>((crc >> (8 * k)) & 0xFF);
    return p;
}

Bytes VorbisId(int channels, int rate) {
    Bytes b = "\x01vorbis";
    Put32(b, 0);
    b += static_cast<char>(channels);
    Put32(b, rate);
    Put32(b, 0);
    Put32(b, 96000);
    Put32(b, 0);
    b += static_cast<char>(0xB8);  // block sizes 256 and 2048
    b += '\x01';
    return b;
}

// Header pages, one audio page, and the last page whose granule position is the length.
Bytes Ogg(int channels, int rate, std::int64_t samples, bool withEnd = true) {
    // Flag 0x02 marks the first page of a stream and 0x04 the last. All pages share serial 7 and
    // count up from 0.
    Bytes b = Page(0x02, 0, 7, 0, VorbisId(channels, rate));
    b += Page(0x00, 0, 7, 1, Bytes(300, 'c'));
    b += Page(0x00, samples / 2, 7, 2, Bytes(1000, 'a'));
    // Without the end flag the page still carries the full length, so only the missing flag tells
    // the two files apart.
    b += Page(withEnd ? 0x04 : 0x00, samples, 7, 3, Bytes(500, 'a'));
    return b;
}

// An empty expect means that the file must be refused and named in the log.
struct Case {
    const char* name;
    Bytes bytes;
    std::optional<ClipInfo> expect;
};

ClipInfo Info(int rate, int channels, double seconds) { return ClipInfo{rate, channels, seconds}; }

} // namespace

TEST(ClipInfo, ReadsWellFormedFilesAndRejectsDamagedOnes) {
    const Bytes data22050(22050, '\0');
    // 22050 bytes at 2 bytes a sample are 11025 samples, which is half a second at 22050 Hz.
    const Bytes goodWav = Wav({Fmt(1, 1, 22050, 16), Chunk("data", data22050)});
    const Bytes ogg = Ogg(2, 44100, 66150);
    const std::vector<Case> cases = {
        {"pcm16-mono", goodWav, Info(22050, 1, 0.5)},
        // the odd-sized LIST chunk needs its pad byte skipped to find the next chunk
        {"list-chunk-odd-size", Wav({Chunk("LIST", Bytes(13, 'x')), Fmt(1, 2, 44100, 16), Chunk("data", Bytes(44100, '\0'))}),
         Info(44100, 2, 0.25)},
        {"data-before-fmt-float", Wav({Chunk("data", Bytes(48000 * 4, '\0')), Fmt(3, 1, 48000, 32)}), Info(48000, 1, 1.0)},
        {"extensible-24bit", Wav({FmtExtensible(2, 48000, 24), Chunk("data", Bytes(48000 * 6 / 4, '\0'))}),
         Info(48000, 2, 0.25)},
        {"ogg-vorbis", ogg, Info(44100, 2, 1.5)},
        {"wav-truncated-data", goodWav.substr(0, goodWav.size() - 100), std::nullopt},
        {"wav-no-data", Wav({Fmt(1, 1, 22050, 16)}), std::nullopt},
        {"wav-adpcm", Wav({Fmt(2, 1, 22050, 4), Chunk("data", Bytes(100, '\0'))}), std::nullopt},
        {"wav-zero-channels", Wav({Fmt(1, 0, 22050, 16), Chunk("data", Bytes(100, '\0'))}), std::nullopt},
        {"wav-header-cut", goodWav.substr(0, 10), std::nullopt},
        {"ogg-cut-mid-page", ogg.substr(0, ogg.size() - 200), std::nullopt},
        {"ogg-without-last-page", Ogg(2, 44100, 66150, false), std::nullopt},
        {"ogg-damaged-page", Bytes(ogg).replace(ogg.find("OggS", 1), 4, "XXXX"), std::nullopt},
        {"ogg-opus", Page(0x02, 0, 3, 0, Bytes("OpusHead\x01\x02\x38\x01\x80\xBB\x00\x00\x00\x00\x00", 19)) +
                         Page(0x04, 48000, 3, 1, Bytes(50, 'a')),
         std::nullopt},
        {"garbage", Bytes("this is not a sound file at all"), std::nullopt},
        {"empty", Bytes(), std::nullopt},
    };

    storage_test::TestFolder folder;
    platform::Log::SetStderr(false);
    platform::Log::StartCapture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / (std::string(c.name) + ".snd");
        folder.Write(std::string(c.name) + ".snd", c.bytes);
        // Cleared for each case, so an entry from the previous file cannot satisfy or spoil the
        // log checks below.
        platform::Log::ClearCaptured();
        const std::optional<ClipInfo> got = ReadClipInfo(path);
        // Has to be an ASSERT, since the lines below dereference both values when one is present.
        ASSERT_EQ(got.has_value(), c.expect.has_value());
        if (got) {
            EXPECT_EQ(got->sampleRate, c.expect->sampleRate);
            EXPECT_EQ(got->channels, c.expect->channels);
            EXPECT_DOUBLE_EQ(got->seconds, c.expect->seconds);
            EXPECT_TRUE(platform::Log::Captured().empty());
        } else {
            EXPECT_TRUE(platform::Log::CapturedContains(path)) << "a rejected file is named in the log";
        }
    }
    platform::Log::ClearCaptured();
    EXPECT_FALSE(ReadClipInfo(folder / "missing.wav").has_value());
    EXPECT_TRUE(platform::Log::CapturedContains("missing.wav"));
    platform::Log::StopCapture();
    platform::Log::SetStderr(true);
}

// The shipped clips are what the headless engine times: an engine loop and a battle tune.
TEST(ClipInfo, ReadsShippedClips) {
    const std::string dir = std::string(SIEGELINE_SOURCE_ASSET_DIR) + "/Sounds/";
    const std::optional<ClipInfo> loop = ReadClipInfo(dir + "Loop_Tank.wav");
    ASSERT_TRUE(loop.has_value());
    EXPECT_EQ(loop->sampleRate, 22050);
    EXPECT_EQ(loop->channels, 1);
    // The length is held only to a range, so a clip may be recut within it without touching the
    // test.
    EXPECT_GE(loop->seconds, 2.0);
    EXPECT_LE(loop->seconds, 4.0);

    const std::optional<ClipInfo> tune = ReadClipInfo(dir + "Music_Battle_1.ogg");
    ASSERT_TRUE(tune.has_value());
    EXPECT_EQ(tune->channels, 1);
    EXPECT_GE(tune->seconds, 40.0);
    EXPECT_LE(tune->seconds, 70.0);
}
