/*
 * Checks the markup parser, which turns a tagged string into plain text plus a list of spans that
 * each give a style to a range of its bytes. Most tests look a style up by byte offset through
 * StyleAt, and ExpectSpansCover checks that the spans tile the text. The offsets count bytes of
 * the plain text, after the tags are gone. The Arabic test depends on this, because the runs from
 * BidiRuns refer back to the same bytes.
 */
#include "platform/text/RichText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/BidiRuns.h"

using platform::BidiRuns;
using platform::Color;
using platform::ParseRichText;
using platform::PlainRichText;
using platform::RichText;
using platform::TextStyle;

namespace {

// The style of the span that holds byte `at` of the plain text.
const TextStyle& StyleAt(const RichText& r, size_t at) {
    for (const auto& s : r.spans)
        if (at >= s.start && at < s.start + s.length) return s.style;
    // Static because a reference to it is returned. ADD_FAILURE marks the test failed without
    // stopping it, so the caller still needs a valid style to look at.
    static const TextStyle none;
    ADD_FAILURE() << "no span holds byte " << at;
    return none;
}

// Spans must follow each other from byte 0 with no gap, overlap or empty span, and end where the
// plain text ends. Empty text therefore has no spans.
void ExpectSpansCover(const RichText& r) {
    size_t at = 0;
    for (const auto& s : r.spans) {
        EXPECT_EQ(s.start, at);
        EXPECT_GT(s.length, 0u);
        at += s.length;
    }
    EXPECT_EQ(at, r.plain.size());
}

TEST(RichText, KnownTagsBecomeStyles) {
    RichText r = ParseRichText("Gold <b>+250</b> <i>now</i> <color=#ff8000>hot</color> <size=48>big</size>!");
    EXPECT_EQ(r.plain, "Gold +250 now hot big!");
    ExpectSpansCover(r);
    EXPECT_FALSE(StyleAt(r, 0).bold);
    EXPECT_TRUE(StyleAt(r, r.plain.find("+250")).bold);
    EXPECT_TRUE(StyleAt(r, r.plain.find("now")).italic);
    EXPECT_FALSE(StyleAt(r, r.plain.find("now")).bold);
    ASSERT_TRUE(StyleAt(r, r.plain.find("hot")).color.has_value());
    // Two hex digits per channel: ff, 80, 00 give 255, 128, 0.
    EXPECT_EQ(*StyleAt(r, r.plain.find("hot")).color, Color::Rgba8(255, 128, 0));
    EXPECT_FLOAT_EQ(StyleAt(r, r.plain.find("big")).size, 48);
    EXPECT_EQ(StyleAt(r, r.plain.find('!')), TextStyle{});
}

TEST(RichText, NestingAndAlpha) {
    RichText r = ParseRichText("<color=#00ff0080>a<b>b<color=#0000ff>c</color>d</b>e</color>f");
    EXPECT_EQ(r.plain, "abcdef");
    ExpectSpansCover(r);
    // Two more digits set the alpha: 0x80 is 128 of 255, about 0.5. In "abcdef" each letter's
    // index is also its byte offset.
    EXPECT_NEAR(StyleAt(r, 0).color->a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(*StyleAt(r, 2).color, Color::Rgba8(0, 0, 255));    // inner colour wins
    EXPECT_EQ(*StyleAt(r, 3).color, Color::Rgba8(0, 255, 0, 128)); // and the outer one comes back
    EXPECT_TRUE(StyleAt(r, 3).bold);
    EXPECT_FALSE(StyleAt(r, 4).bold);
    EXPECT_FALSE(StyleAt(r, 5).color.has_value());
    // Closing tags close the latest tag of their own kind, even when crossed.
    RichText crossed = ParseRichText("<b>x<i>y</b>z</i>w");
    EXPECT_EQ(crossed.plain, "xyzw");
    // Here y lies in both tags, z is left with italic once the bold is closed, and w has neither.
    EXPECT_TRUE(StyleAt(crossed, 1).bold && StyleAt(crossed, 1).italic);
    EXPECT_TRUE(!StyleAt(crossed, 2).bold && StyleAt(crossed, 2).italic);
    EXPECT_EQ(StyleAt(crossed, 3), TextStyle{});
}

TEST(RichText, AnythingElseStaysText) {
    // Each of these breaks one rule, such as five colour digits, a colour name, a digit outside
    // hex, a size that is no positive number, or a tag without its bracket. The refused tag is
    // kept character for character, so the user sees what was typed.
    const char* asWritten[] = {
        "a < b and c > d", "<unknown>x</unknown>", "</b> closes nothing", "<color=#12345>short",
        "<color=red>named</color>", "<color=#gg0000>bad hex", "<size=big>x", "<size=-3>x", "<b", "x<>y", "<<>>",
    };
    for (const char* source : asWritten) {
        SCOPED_TRACE(source);
        RichText r = ParseRichText(source);
        // A refused opening tag also leaves its closing tag with nothing to close.
        EXPECT_EQ(r.plain, source);
        ExpectSpansCover(r);
        for (const auto& s : r.spans) EXPECT_EQ(s.style, TextStyle{});
    }
    // An open tag with no end runs to the end; empty markup leaves nothing behind.
    RichText open = ParseRichText("<b>rest");
    EXPECT_EQ(open.plain, "rest");
    EXPECT_TRUE(StyleAt(open, 3).bold);
    // No text between the tags means no span at all, rather than one of length 0.
    EXPECT_TRUE(ParseRichText("<b></b>").spans.empty());
    EXPECT_EQ(ParseRichText("").plain, "");
}

TEST(RichText, QuotedValues) {
    // Double and single quotes around a value are both accepted and are not part of it.
    RichText r = ParseRichText("<color=\"#ffffff\">w</color><size='20'>s</size>");
    EXPECT_EQ(r.plain, "ws");
    EXPECT_TRUE(StyleAt(r, 0).color.has_value());
    EXPECT_FLOAT_EQ(StyleAt(r, 1).size, 20);
}

TEST(RichText, TagsAroundArabicAreTakenOutBeforeBidi) {
    // Six letters of two UTF-8 bytes each, so in the plain text the space is byte 12 and "12"
    // starts at byte 13.
    const std::string wave = "\u0627\u0644\u0645\u0648\u062C\u0629"; // "الموجة"
    RichText r = ParseRichText("<color=#ff0000><b>" + wave + "</b></color> <size=40>12</size>");
    EXPECT_EQ(r.plain, wave + " 12");

    // Right to left, each visual run gets the style of the bytes it came from.
    auto runs = BidiRuns(r.plain, true, true);
    // Runs come in visual order from the left, so in a right-to-left line the number that was
    // written last is first. Each run's start is still its offset in r.plain, which is why it can
    // go straight to StyleAt.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "12");
    EXPECT_FLOAT_EQ(StyleAt(r, runs[0].start).size, 40);
    EXPECT_FALSE(StyleAt(r, runs[0].start).color.has_value());
    EXPECT_TRUE(runs[1].isRtl);
    EXPECT_EQ(*StyleAt(r, runs[1].start).color, Color::Rgba8(255, 0, 0));
    EXPECT_TRUE(StyleAt(r, runs[1].start).bold);
    for (const auto& run : runs) EXPECT_EQ(run.text.find('<'), std::string::npos);
}

TEST(RichText, PlainTextIsOneSpan) {
    // PlainRichText does no parsing: the tags stay in the text, and one span covers it whole.
    RichText r = PlainRichText("<b>not markup</b>");
    EXPECT_EQ(r.plain, "<b>not markup</b>");
    ASSERT_EQ(r.spans.size(), 1u);
    EXPECT_EQ(r.spans[0].length, r.plain.size());
}

} // namespace
