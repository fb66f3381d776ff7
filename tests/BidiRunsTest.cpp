#include "platform/text/BidiRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::BidiRun;
using platform::BidiRuns;
using platform::HasRightToLeft;
using platform::LogicalBidiRuns;
using platform::Script;
using platform::VisualOrder;

namespace {

const std::string kWave = "\u0627\u0644\u0645\u0648\u062C\u0629"; // "الموجة"

std::vector<std::string> Texts(const std::vector<BidiRun>& runs) {
    std::vector<std::string> out;
    for (const auto& r : runs) out.push_back(r.text);
    return out;
}

// The runs must tile the paragraph: every byte once, `start` pointing where the text came from.
void ExpectRunsCover(const std::string& paragraph, const std::vector<BidiRun>& logical) {
    size_t at = 0;
    for (const auto& r : logical) {
        EXPECT_EQ(r.start, at);
        EXPECT_EQ(paragraph.substr(r.start, r.text.size()), r.text);
        EXPECT_EQ(r.isRtl, r.level % 2 == 1);
        at += r.text.size();
    }
    EXPECT_EQ(at, paragraph.size());
}

TEST(BidiRuns, ArabicWithNumberShowsTheNumberLeftAndUnreversed) {
    std::string text = kWave + " 12";
    auto runs = BidiRuns(text, /*baseRtl=*/true, /*keepDigitsAsWritten=*/true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "12");
    EXPECT_FALSE(runs[0].isRtl);
    EXPECT_EQ(runs[1].text, kWave + " ");
    EXPECT_TRUE(runs[1].isRtl);
    EXPECT_EQ(runs[1].script, Script::Arabic);
    ExpectRunsCover(text, LogicalBidiRuns(text, true, true));
}

TEST(BidiRuns, DigitsFollowTheArabicWhenNotKeptAsWritten) {
    std::string text = kWave + " 12";
    auto runs = BidiRuns(text, true, /*keepDigitsAsWritten=*/false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].isRtl);
    EXPECT_EQ(runs[0].text, text); // logical order; the shaper lays "12" out right to left with the rest

    // A number inside a Latin word is that word's, whatever the flag says.
    auto latin = BidiRuns(kWave + " abc12", true, false);
    ASSERT_EQ(latin.size(), 2u);
    EXPECT_EQ(latin[0].text, "abc12");
    EXPECT_FALSE(latin[0].isRtl);
}

TEST(BidiRuns, LatinWordInsideArabicKeepsItsReadingOrder) {
    const std::string hello = "\u0645\u0631\u062D\u0628\u0627"; // "مرحبا"
    const std::string oh = "\u064A\u0627";                       // "يا"
    std::string text = hello + " Siegeline " + oh;
    auto runs = BidiRuns(text, true);
    EXPECT_EQ(Texts(runs), (std::vector<std::string>{" " + oh, "Siegeline", hello + " "}));
    EXPECT_TRUE(runs[0].isRtl);
    EXPECT_FALSE(runs[1].isRtl);
    EXPECT_EQ(runs[1].script, Script::Latin);
    EXPECT_TRUE(runs[2].isRtl);
    ExpectRunsCover(text, LogicalBidiRuns(text, true));
}

TEST(BidiRuns, LeftToRightParagraphs) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> visual;
        std::vector<bool> rtl;
    };
    const Case cases[] = {
        {"pure Latin is one run", "Wave 12 of 30", {"Wave 12 of 30"}, {false}},
        {"Arabic inside English, in logical order", "Wave " + kWave + " of 3",
         {"Wave ", kWave, " of 3"}, {false, true, false}},
        // A number right after Arabic letters is an Arabic number: it goes with them, on their left.
        {"a number after Arabic joins it", "Wave " + kWave + " 3", {"Wave ", "3", kWave + " "},
         {false, false, true}},
        {"Hebrew gets its own script", "Level \u05E9\u05DC\u05D5\u05DD", {"Level ", "\u05E9\u05DC\u05D5\u05DD"},
         {false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto runs = BidiRuns(c.text, false);
        EXPECT_EQ(Texts(runs), c.visual);
        ASSERT_EQ(runs.size(), c.rtl.size());
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].isRtl, c.rtl[i]) << i;
        ExpectRunsCover(c.text, LogicalBidiRuns(c.text, false));
    }
    EXPECT_EQ(BidiRuns("Level \u05E9\u05DC\u05D5\u05DD", false)[1].script, Script::Hebrew);
}

TEST(BidiRuns, LatinInRightToLeftBaseIsOneLeftToRightRun) {
    auto runs = BidiRuns("Wave 12", true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Wave 12");
    EXPECT_FALSE(runs[0].isRtl);
}

TEST(BidiRuns, NumberWithSeparatorsStaysWhole) {
    auto runs = BidiRuns(kWave + " 1,250.5", true, true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "1,250.5");
}

TEST(BidiRuns, TrailingSpaceStaysAtTheParagraphEnd) {
    // "12 " at the end of Arabic: the space takes the paragraph level, so it is not glued to the
    // number on the left side of the line.
    auto logical = LogicalBidiRuns(kWave + " 12 ", true);
    ASSERT_EQ(logical.size(), 3u);
    EXPECT_EQ(logical[1].text, "12");
    EXPECT_EQ(logical[2].text, " ");
    EXPECT_TRUE(logical[2].isRtl);
}

TEST(BidiRuns, OddInput) {
    EXPECT_TRUE(BidiRuns("", true).empty());
    // Damaged UTF-8 still gives runs that cover every byte.
    std::string damaged = "ab\xff\xfe" + kWave.substr(0, 3) + "c";
    ExpectRunsCover(damaged, LogicalBidiRuns(damaged, true));
}

TEST(VisualOrder, ReversesFromTheHighestLevelDown) {
    struct Case {
        std::vector<uint8_t> levels;
        std::vector<size_t> order;
    };
    const Case cases[] = {
        {{}, {}},
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 1, 1}, {2, 1, 0}},
        {{0, 1, 1, 0}, {0, 2, 1, 3}},
        {{1, 2, 2, 1}, {3, 1, 2, 0}}, // two left-to-right pieces inside right-to-left keep their order
        {{2, 1, 2}, {2, 1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(VisualOrder(c.levels), c.order);
}

TEST(HasRightToLeft, FindsStrongRightToLeftOnly) {
    EXPECT_FALSE(HasRightToLeft("Wave 12"));
    EXPECT_FALSE(HasRightToLeft("\u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587")); // Cyrillic, Han
    EXPECT_FALSE(HasRightToLeft("\u0661\u0662"));                                         // Arabic-Indic digits alone
    EXPECT_TRUE(HasRightToLeft("a " + kWave));
    EXPECT_TRUE(HasRightToLeft("\u05D0"));
}

} // namespace
