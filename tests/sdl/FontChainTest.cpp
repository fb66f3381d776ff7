// Font fallback: descriptors, missing files and which file draws each character. Uses the system
// fonts the game depends on (DejaVu, Noto), as the game does.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/sdl/FontCache.h"
#include "platform/backend/sdl/FontChain.h"
#include "platform/core/Log.h"
#include "platform/text/Utf8.h"

using namespace platform;

namespace {

class FontChainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() { TTF_Quit(); }
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetStderr(true);
    }
    FontFiles files_{FontFiles::DefaultFolders("")};
};

TEST_F(FontChainTest, DescriptorOrderSkippedScriptsAndMissingFiles) {
    FontCache cache;
    {
        FontChain chain;
        ASSERT_TRUE(chain.LoadFromText("<FontChain>"
                                       "<font file=\"DejaVuSans-Bold.ttf\" skipScripts=\"Arabic\"/>"
                                       "<font file=\"NoSuchFont.ttf\"/>"
                                       "<font file=\"NotoSansArabic-Bold.ttf\"/>"
                                       "</FontChain>",
                                       "test chain", files_, cache));
        ASSERT_EQ(chain.Faces().size(), 2u);
        EXPECT_TRUE(Log::CapturedContains("NoSuchFont.ttf"));

        EXPECT_EQ(chain.FaceFor('A', -1, cache), 0);
        EXPECT_EQ(chain.FaceFor(0x0627, -1, cache), 1); // DejaVu has alef, but leaves Arabic to Noto
        EXPECT_EQ(chain.FaceFor(' ', 1, cache), 1);     // a space does not cut an Arabic run
        EXPECT_EQ(chain.FaceFor(0x064E, 0, cache), 0);  // a mark stays on its letter's face
        EXPECT_FALSE(Log::CapturedContains("shows as a box"));
        EXPECT_EQ(chain.FaceFor(0xE000, -1, cache), 0); // nobody has it: the first face, and a log line
        EXPECT_TRUE(Log::CapturedContains("U+E000"));
    }
    {
        // A skipped script still beats a box when no later face has it.
        FontChain chain;
        ASSERT_TRUE(chain.LoadFromText("<FontChain><font file=\"DejaVuSans-Bold.ttf\" skipScripts=\"Arabic\"/></FontChain>",
                                       "test chain", files_, cache));
        EXPECT_EQ(chain.FaceFor(0x0627, -1, cache), 0);
    }
}

TEST_F(FontChainTest, BadDescriptorsFallBackToTheBuiltInList) {
    FontCache cache;
    struct Case {
        const char* name;
        std::string xml;
        const char* logged;
    };
    const Case cases[] = {
        {"damaged", "<FontChain><font file=", "damaged font descriptor"},
        {"empty", "<FontChain/>", "names no font file"},
        {"nothing found", "<FontChain><font file=\"Nope.ttf\"/></FontChain>", "Nope.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCaptured();
        FontChain chain;
        EXPECT_FALSE(chain.LoadFromText(c.xml, "test", files_, cache));
        EXPECT_TRUE(Log::CapturedContains(c.logged));
        ASSERT_FALSE(chain.Empty()); // text still shows
        EXPECT_EQ(chain.Faces()[0].name, "DejaVuSans-Bold.ttf");
    }
    FontChain missing;
    EXPECT_FALSE(missing.Load("no/such/descriptor.xml", files_, cache));
    EXPECT_TRUE(Log::CapturedContains("cannot read font descriptor"));
    EXPECT_FALSE(missing.Empty());
}

TEST_F(FontChainTest, ShippedFontsCoverEveryScriptTheGameShows) {
    FontCache cache;
    const char* descriptors[] = {"/Universal Fonts/DefaultFont.xml", "/Universal Fonts/ArabicFont.xml"};
    const std::string sample = "Wave Волна Κύμα الموجة גל คลื่น 波 ウェーブ 웨이브 0123456789 %+-:/";
    for (const char* d : descriptors) {
        SCOPED_TRACE(d);
        FontChain chain;
        EXPECT_TRUE(chain.Load(std::string(SIEGELINE_SOURCE_ASSET_DIR) + d, files_, cache));
        for (const CodePoint& cp : DecodeUtf8(sample)) {
            if (cp.value == ' ') continue;
            int face = chain.FaceFor(cp.value, -1, cache);
            EXPECT_TRUE(cache.Provides(chain.Faces()[static_cast<size_t>(face)].path, cp.value))
                << "U+" << std::hex << static_cast<unsigned>(cp.value) << " has no glyph";
        }
    }
    // Every character of every string table, walked as the renderer walks it (a character keeps
    // the face of the one before when that face has it), must get a face that draws it: a box in
    // one language's label is invisible to anyone who does not read it. Both fonts are walked, as
    // a label may show any table in either.
    std::vector<std::filesystem::path> tables;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SIEGELINE_SOURCE_ASSET_DIR) + "/Localisation"))
        if (entry.path().extension() == ".xml") tables.push_back(entry.path());
    std::sort(tables.begin(), tables.end());
    EXPECT_GE(tables.size(), 19u);
    for (const char* d : descriptors) {
        Log::ClearCaptured();
        FontChain chain;
        EXPECT_TRUE(chain.Load(std::string(SIEGELINE_SOURCE_ASSET_DIR) + d, files_, cache));
        // Every file the descriptor names comes with the packages the project installs.
        EXPECT_FALSE(Log::CapturedContains("font files not found")) << d;
        for (const auto& table : tables) {
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_file(table.c_str())) << table;
            int strings = 0;
            for (const pugi::xpath_node& node : doc.select_nodes("//string")) {
                ++strings;
                std::string text;
                for (const pugi::xpath_node& part : node.node().select_nodes(".//text()")) text += part.node().value();
                int face = -1;
                for (const CodePoint& cp : DecodeUtf8(text)) {
                    if (cp.value < 0x20) continue;
                    face = chain.FaceFor(cp.value, face, cache);
                    ASSERT_GE(face, 0);
                    EXPECT_TRUE(cache.Provides(chain.Faces()[static_cast<size_t>(face)].path, cp.value))
                        << d << ": " << table.filename() << " '" << node.node().attribute("name").value() << "' U+"
                        << std::hex << static_cast<unsigned>(cp.value) << std::dec << " has no glyph";
                }
            }
            EXPECT_GT(strings, 0) << table;
        }
    }

    // The Arabic screens' font draws Arabic with its Arabic face, which comes first.
    FontChain arabic;
    arabic.Load(std::string(SIEGELINE_SOURCE_ASSET_DIR) + descriptors[1], files_, cache);
    EXPECT_EQ(arabic.FaceFor(0x0645, -1, cache), 0);
}

} // namespace
