/*
 * Writes small asset files into a scratch folder and checks what Resources, and PictureRegistry on
 * top of it, make of them: which file a name without extension resolves to, which names are
 * refused, and what size a picture reports. The fixture points the process-wide resource root at
 * that folder for one test and then puts the old root back. Results are compared as exact path
 * strings or sizes. Failures are checked twice, by the empty result and by the captured log line,
 * so the log is cleared wherever an earlier line could satisfy a later check.
 */
#include "platform/core/Log.h"
#include "platform/render/PictureId.h"
#include "platform/storage/Crc32.h"
#include "platform/storage/Resources.h"
#include "StorageTestFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

using platform::Log;
using platform::PictureInfo;
using platform::Resources;
using storage_test::TestFolder;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
        // The root is saved before it is replaced, because it is static state that later tests in
        // the same process would otherwise inherit. SetRoot comes before the folder exists, so it
        // has to accept a path that is not there yet.
        previousRoot_ = Resources::Root();
        Resources::SetRoot((folder_.Path() / "assets").string());
        std::filesystem::create_directories(folder_.Path() / "assets");
    }
    void TearDown() override {
        // folder_ is a member and is destroyed after TearDown, so the root stops pointing at the
        // scratch folder while that folder object is still alive.
        Resources::SetRoot(previousRoot_);
        Log::StopCapture();
        Log::SetStderr(true);
    }
    // Name is relative to the asset root and carries its real extension. The one-byte default
    // serves tests where only the file's existence matters. Nested names rely on folder_.Write to
    // create the folders between.
    void Asset(const std::string& name, std::string_view bytes = "x") const {
        folder_.Write("assets/" + name, bytes);
    }
    // Joined the same way as the root in SetUp, so a resolved path must equal the root as it was
    // given plus name and extension, character for character.
    std::string AssetPath(const std::string& name) const { return (folder_.Path() / "assets" / name).string(); }

    TestFolder folder_;
    std::string previousRoot_;
};

// Most significant byte first, as PNG stores its integers: 1920 is 0x00000780 and is appended as
// 00 00 07 80.
void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Signature and IHDR chunk of a PNG: all the picture reader looks at.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string chunk = "IHDR";
    AppendBigEndian(chunk, width);
    AppendBigEndian(chunk, height);
    // The explicit length keeps the zero bytes, which would otherwise end the literal early. With
    // two 4-byte sides these 5 bytes make up the 13 written as the chunk length below.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendBigEndian(png, 13);
    png += chunk;
    // A PNG checksum covers the chunk type and its data but not the length field, which is why the
    // chunk is built apart from png.
    AppendBigEndian(png, platform::Crc32(chunk));
    return png + "IDAT...";
}

TEST_F(ResourcesTest, ResolverTakesTheFirstExtensionInOrder) {
    Asset("BG/1.png");
    EXPECT_EQ(Resources::ResolveFile("BG/1"), AssetPath("BG/1.png"));
    Asset("BG/1.svg");
    EXPECT_EQ(Resources::ResolveFile("BG/1"), AssetPath("BG/1.svg"));
    Asset("BG/1.xml");
    EXPECT_EQ(Resources::ResolveFile("BG/1"), AssetPath("BG/1.xml"));

    // A folder with a file's name is not a file; the exact name comes last.
    std::filesystem::create_directories(AssetPath("Universal Fonts/DefaultFont.xml"));
    Asset("Universal Fonts/DefaultFont");
    EXPECT_EQ(Resources::ResolveFile("Universal Fonts/DefaultFont"), AssetPath("Universal Fonts/DefaultFont"));

    // A caller's own list replaces the default order: BG/1.xml and BG/1.svg still exist, yet the
    // .png is returned.
    const std::array<std::string_view, 1> onlyPng{".png"};
    EXPECT_EQ(Resources::ResolveFile("BG/1", onlyPng), AssetPath("BG/1.png"));
    EXPECT_EQ(Resources::ResolveFile("BG/2"), std::nullopt);
}

// With both files present .xml wins over .json. Theme.ogg exists but has no text extension, so
// loading it gives nothing and the log names it.
TEST_F(ResourcesTest, LoadTextReadsOnlyTextResources) {
    Asset("Localisation/English.json", "{}");
    Asset("Localisation/English.xml", "<strings/>");
    Asset("Music/Theme.ogg");
    EXPECT_EQ(Resources::LoadText("Localisation/English"), "<strings/>");
    EXPECT_EQ(Resources::LoadText("Music/Theme"), std::nullopt);
    EXPECT_TRUE(Log::CapturedContains("Music/Theme"));
}

// Level_1 exists as .txt and .xml but is listed once, without extension. The picture, the file one
// folder deeper and the folder named like an .xml file are left out. Level_2 is written first, so
// the expected order does not simply follow creation.
TEST_F(ResourcesTest, ListsTextResourcesOfOneFolderSortedAndOnce) {
    Asset("Data/Levels/World_1/Level_2.xml");
    Asset("Data/Levels/World_1/Level_1.txt");
    Asset("Data/Levels/World_1/Level_1.xml");
    Asset("Data/Levels/World_1/Notes.json");
    Asset("Data/Levels/World_1/Map.png");
    Asset("Data/Levels/World_1/Deeper/Level_9.xml");
    std::filesystem::create_directories(AssetPath("Data/Levels/World_1/Folder.xml"));
    const std::vector<std::string> expected = {"Data/Levels/World_1/Level_1", "Data/Levels/World_1/Level_2",
                                               "Data/Levels/World_1/Notes"};
    EXPECT_EQ(Resources::ListTextResources("Data/Levels/World_1"), expected);
    EXPECT_EQ(Resources::ListTextResources("Data/Levels/World_1/"), expected);
    EXPECT_TRUE(Resources::ListTextResources("Data/Levels/World_7").empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetFolderAreRefused) {
    // The file sits beside the asset folder, so "../secret" with .xml added would reach something
    // real. An empty result therefore can't be put down to a missing file.
    folder_.Write("secret.xml", "<secret/>");
    Asset("Data/Level.xml", "<level/>");
    const std::string paths[] = {
        "../secret", "Data/../../secret", "..", "/etc/passwd", folder_ / "secret", "Data\\Level",
        std::string("Data/Level\0x", 12),
    };
    // Data/Level.xml exists for the last two paths: reading the backslash as a separator, or
    // cutting the name at its zero byte, would find it. The length 12 keeps that zero byte and the
    // x after it in the string.
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Log::ClearCaptured();
        EXPECT_EQ(Resources::ResolveFile(path), std::nullopt);
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_TRUE(Log::CapturedContains("refused"));
    }
    // The log was last cleared for the final path of the loop, so a line quoting ".." must come
    // from this call.
    EXPECT_TRUE(Resources::ListTextResources("..").empty());
    EXPECT_TRUE(Log::CapturedContains("refused \"..\""));
}

TEST_F(ResourcesTest, SymlinksAreFollowedOnlyInsideTheAssetFolder) {
    // The links themselves lie inside the asset folder, so checking the name alone would let them
    // through; what counts is where they lead. Data/Alias points back inside, so it loads and is
    // listed under its own name, while Data/Leak is missing from the same listing.
    folder_.Write("outside/secret.xml", "<secret/>");
    Asset("Data/Real.xml", "<real/>");
    std::filesystem::create_symlink(folder_.Path() / "outside/secret.xml", AssetPath("Data/Leak.xml"));
    std::filesystem::create_directory_symlink(folder_.Path() / "outside", AssetPath("Linked"));
    std::filesystem::create_symlink(AssetPath("Data/Real.xml"), AssetPath("Data/Alias.xml"));

    EXPECT_EQ(Resources::LoadText("Data/Leak"), std::nullopt);
    EXPECT_TRUE(Log::CapturedContains("outside the asset folder"));
    EXPECT_EQ(Resources::LoadText("Linked/secret"), std::nullopt);
    EXPECT_TRUE(Resources::ListTextResources("Linked").empty());
    EXPECT_EQ(Resources::ListTextResources("Data"), (std::vector<std::string>{"Data/Alias", "Data/Real"}));
    EXPECT_EQ(Resources::LoadText("Data/Alias"), "<real/>");
}

TEST_F(ResourcesTest, PictureSizeFromSvgAttributesViewBoxOrPngHeader) {
    struct Case {
        const char* name;
        const char* svg;
        int width;
        int height;
    };
    // Sides round to the nearest whole number, 99.6 to 100 and 10.2 to 10, and win over a viewBox.
    // A percentage is no size, so the viewBox gives 32 by 16 and its -5 origin plays no part. With
    // width 64 alone, the height follows the viewBox ratio: 64 * 16 / 32 = 32.
    const Case cases[] = {
        {"plain", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"/>)", 120, 80},
        {"px and fractions", R"(<svg width=" 99.6px" height="10.2px" viewBox="0 0 1 1"/>)", 100, 10},
        {"viewBox only", R"(<?xml version="1.0"?><!-- art --><svg viewBox="0,0 640 360"/>)", 640, 360},
        {"percent falls back", R"(<svg width="100%" height="100%" viewBox="-5 -5 32 16"/>)", 32, 16},
        {"one side keeps ratio", R"(<svg width="64" viewBox="0 0 32 16"/>)", 64, 32},
        {"prefixed root", R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="5" height="6"/>)", 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so names must be unique and usable in a path.
        const std::string path = std::string("Art/") + c.name;
        Asset(path + ".svg", c.svg);
        std::optional<PictureInfo> info = Resources::LoadPictureInfo(path);
        ASSERT_TRUE(info.has_value());
        EXPECT_TRUE(info->isSvg);
        EXPECT_EQ(info->file, AssetPath(path + ".svg"));
        EXPECT_EQ(info->width, c.width);
        EXPECT_EQ(info->height, c.height);
    }

    Asset("BG/1.png", PngHeader(1920, 1080));
    std::optional<PictureInfo> png = Resources::LoadPictureInfo("BG/1");
    ASSERT_TRUE(png.has_value());
    EXPECT_FALSE(png->isSvg);
    EXPECT_EQ(png->width, 1920);
    EXPECT_EQ(png->height, 1080);
}

TEST_F(ResourcesTest, DamagedPicturesGiveNothingAndALogLine) {
    // Its first 20 bytes are the signature (8), chunk length (4), type (4) and width (4), so the
    // cut case ends just before the height. Byte 17 lies inside the width: flipping its low bit
    // turns 16 into 65552, a change the stored checksum has to expose.
    const std::string good = PngHeader(16, 16);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"png cut short", good.substr(0, 20)},
        {"png header checksum", [&] { std::string s = good; s[17] ^= 1; return s; }()},
        {"png zero width", PngHeader(0, 16)},
        {"png huge", PngHeader(0x7FFFFFFF, 16)},
        {"svg without size", "<svg/>"},
        {"svg bad viewBox", R"(<svg viewBox="0 0 10"/>)"},
        {"svg negative", R"(<svg width="-10" height="10"/>)"},
        {"not svg", "<html width='1' height='1'/>"},
        {"broken xml", "<svg width='1' height='1'"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These files have no extension and are found by exact name, so the extension can't tell
        // the reader whether it has a PNG or an SVG.
        Asset(std::string("Bad/") + c.name, c.bytes);
        Log::ClearCaptured();
        EXPECT_EQ(Resources::LoadPictureInfo(std::string("Bad/") + c.name), std::nullopt);
        EXPECT_TRUE(Log::CapturedContains("is damaged"));
    }
    // A missing picture also gives nothing, but is logged as not found rather than damaged.
    EXPECT_EQ(Resources::LoadPictureInfo("Bad/missing"), std::nullopt);
    EXPECT_TRUE(Log::CapturedContains("not found"));
}

// The registry reads a picture's size when its entry is first asked for: the answer is the
// reader's, and a damaged file is logged once and then drawn as a missing one.
TEST_F(ResourcesTest, RegistryEntriesCarryTheSizeAndDropADamagedFile) {
    using platform::PictureRegistry;
    // The registry is static, so names interned by an earlier test could still be there with paths
    // into another folder. It is cleared again at the end for the same reason.
    PictureRegistry::Clear();
    Asset("Art/Good.svg", R"(<svg width="12" height="34"/>)");
    Asset("Art/Broken.svg", "<svg width='1' height='1'");
    Asset("Font/Face.ttf", "not read here");
    const platform::PictureId good = PictureRegistry::Intern("Art/Good");
    const platform::PictureId broken = PictureRegistry::Intern("Art/Broken");
    const platform::PictureId face = PictureRegistry::Intern("Font/Face");
    const platform::PictureId missing = PictureRegistry::Intern("Art/Missing");
    // Interning a name twice gives the same id. The missing file is already logged at this point,
    // before its entry is asked for.
    EXPECT_EQ(PictureRegistry::Intern("Art/Good"), good);
    EXPECT_TRUE(Log::CapturedContains("resource not found: Art/Missing"));

    const platform::PictureEntry& g = PictureRegistry::Get(good);
    EXPECT_EQ(g.file, AssetPath("Art/Good.svg"));
    EXPECT_EQ(g.width, 12);
    EXPECT_EQ(g.height, 34);
    EXPECT_TRUE(g.isSvg);
    // The font's bytes are not a picture, yet its entry keeps the file path, so it must not be
    // treated as a damaged picture.
    EXPECT_EQ(PictureRegistry::Get(face).file, AssetPath("Font/Face.ttf"));
    EXPECT_TRUE(PictureRegistry::Get(missing).file.empty());
    // Clearing after the Intern calls means the single line counted below was logged by Get. The
    // second pass must find the entry already emptied and add no line.
    Log::ClearCaptured();
    for (int i = 0; i < 2; ++i) {
        const platform::PictureEntry& b = PictureRegistry::Get(broken);
        EXPECT_TRUE(b.file.empty());
        EXPECT_EQ(b.width, 0);
    }
    int lines = 0;
    // The comparison yields 0 or 1, so lines counts the matching log lines.
    for (const std::string& line : Log::Captured()) lines += line.find("is damaged") != std::string::npos;
    EXPECT_EQ(lines, 1);
    PictureRegistry::Clear();
}

TEST_F(ResourcesTest, PictureInfoIsCachedUntilTheRootChanges) {
    Asset("Icon.svg", R"(<svg width="8" height="8"/>)");
    ASSERT_TRUE(Resources::LoadPictureInfo("Icon").has_value());
    // With the file gone, a width of 8 can only come from the cache. Setting the root to its
    // present value must still drop that cache, since the next ask finds nothing.
    std::filesystem::remove(AssetPath("Icon.svg"));
    EXPECT_EQ(Resources::LoadPictureInfo("Icon")->width, 8) << "the second ask must not touch the disk";
    Resources::SetRoot(Resources::Root());
    EXPECT_EQ(Resources::LoadPictureInfo("Icon"), std::nullopt);
}

} // namespace
