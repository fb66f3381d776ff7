/*
 * Checks the XML wrapper from parsing through lookup and editing to saving and reloading. Most
 * tests parse a short literal, take the root node and read names, attributes and text through it.
 * One test builds a document, saves it into a temporary folder and compares what a second document
 * loads. Failures are expected to show up as false results or empty nodes, and several checks also
 * look for the matching line in the captured log, which the shared fixture collects for each test.
 */
#include "platform/core/Log.h"
#include "platform/storage/XmlDocument.h"
#include "StorageTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::Log;
using platform::XmlDocument;
using platform::XmlNode;
using storage_test::TestFolder;

namespace {

// Capture starts before each test and stops after it, so messages provoked on purpose stay off
// stderr and can be searched with CapturedContains.
class XmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetStderr(true);
    }
};

TEST_F(XmlTest, ChildrenByPositionCountCommentsAndTextButNotWhitespace) {
    XmlDocument document;
    ASSERT_TRUE(document.Parse(R"(<?xml version="1.0"?>
<Level>
    <Wave id="1"/>
    <!-- the boss comes here -->
    <Wave id="2">Boss</Wave>
    text
</Level>)"));
    XmlNode level = document.Root();
    ASSERT_TRUE(level);
    EXPECT_EQ(level.Name(), "Level");
    // The four are Wave, comment, Wave and the trailing text. Whitespace between tags adds no
    // child, and "Boss" belongs to the second Wave.
    ASSERT_EQ(level.ChildCount(), 4);
    EXPECT_EQ(level.Child(0).Attribute("id"), "1");
    EXPECT_TRUE(level.Child(1).IsComment());
    EXPECT_EQ(level.Child(1).Name(), "");
    EXPECT_EQ(level.Child(1).InnerText(), " the boss comes here ");
    EXPECT_EQ(level.Child(2).Attribute("id"), "2");
    EXPECT_FALSE(level.Child(3).IsElement());
    // A text node with any visible characters keeps its surrounding newlines and indentation.
    EXPECT_EQ(level.Child(3).InnerText(), "\n    text\n");
    // Index 4 is one past the end and -1 is below the start; both give an empty node that tests
    // false.
    EXPECT_FALSE(level.Child(4));
    EXPECT_FALSE(level.Child(-1));
    EXPECT_EQ(level.Children().size(), 4u);
    EXPECT_EQ(level.ChildNamed("Wave").Attribute("id"), "1");
    EXPECT_FALSE(level.ChildNamed("Tower"));
    EXPECT_FALSE(level.ChildNamed("Tower").ChildNamed("Gun").Child(0)) << "empty nodes chain safely";
}

TEST_F(XmlTest, SelectNodesInDocumentOrder) {
    XmlDocument document;
    ASSERT_TRUE(document.Parse(
        "<strings><string id='a'>A</string><group><string id='b'>B</string></group><string id='c'/></strings>"));
    std::vector<XmlNode> found = document.SelectNodes("//string");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Attribute("id"), "a");
    // b sits one level deeper than a and c yet comes between them, so depth does not affect the
    // order.
    EXPECT_EQ(found[1].Attribute("id"), "b");
    EXPECT_EQ(found[2].Attribute("id"), "c");
    EXPECT_EQ(document.SelectNodes("/strings/string[@id='c']").size(), 1u);
    EXPECT_TRUE(document.SelectNodes("//string/@id").empty()) << "attributes are not nodes";

    // A malformed expression gives an empty result, and the log quotes the expression.
    EXPECT_TRUE(document.SelectNodes("//string[").empty());
    EXPECT_TRUE(Log::CapturedContains("//string["));
}

TEST_F(XmlTest, InnerTextGathersDescendantTextButNotComments) {
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<p>Fire <b>the<!-- no --> big <![CDATA[<cannon>]]></b>!</p>"));
    EXPECT_EQ(document.Root().InnerText(), "Fire the big <cannon>!");
    EXPECT_EQ(document.Root().ChildNamed("b").InnerText(), "the big <cannon>");
}

TEST_F(XmlTest, DeepNestingDoesNotExhaustTheStack) {
    // Code that recursed once per level would need 200000 nested calls here.
    constexpr int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<a>";
    text += "deep";
    for (int i = 0; i < kDepth; ++i) text += "</a>";
    XmlDocument document;
    ASSERT_TRUE(document.Parse(text));
    EXPECT_EQ(document.Root().InnerText(), "deep");
}

TEST_F(XmlTest, NumericAttributesAreStrict) {
    XmlDocument document;
    ASSERT_TRUE(document.Parse(R"(<n a="12" b="-3" c=" 1" d="1 " e="+1" f="1.5" g="99999999999" h="" i="0x10"
        j="0.5" k="1e3" l="-2.25" m="1,5" o="inf" p="nan" q="1.5f" r="1e39"/>)"));
    XmlNode n = document.Root();
    // An empty optional means the text must be refused as that type.
    struct Case {
        const char* name;
        std::optional<int> asInt;
        std::optional<float> asFloat;
    };
    // g is too large for an int but fits a float, while r, at 1e39, exceeds the float maximum of
    // about 3.4e38. Spaces, a plus sign, hex, a decimal comma and suffixes are refused by both
    // readers.
    const Case cases[] = {
        {"a", 12, 12.0f},       {"b", -3, -3.0f},        {"c", {}, {}},    {"d", {}, {}},   {"e", {}, {}},
        {"f", {}, 1.5f},        {"g", {}, 99999999999.0f}, {"h", {}, {}},  {"i", {}, {}},   {"j", {}, 0.5f},
        {"k", {}, 1000.0f},     {"l", {}, -2.25f},       {"m", {}, {}},    {"o", {}, {}},   {"p", {}, {}},
        {"q", {}, {}},          {"r", {}, {}},           {"missing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(n.AttributeInt(c.name), c.asInt);
        EXPECT_EQ(n.AttributeFloat(c.name), c.asFloat);
    }
    EXPECT_TRUE(n.HasAttribute("h"));
    // The fallback replaces only an absent attribute; h is present and empty, so it stays empty.
    EXPECT_EQ(n.Attribute("h", "fallback"), "");
    EXPECT_EQ(n.Attribute("missing", "fallback"), "fallback");
}

TEST_F(XmlTest, ParseErrorsAreLoggedWithWhere) {
    XmlDocument document;
    // A good parse comes first so that the later Root check proves a failed parse also drops the
    // earlier tree.
    ASSERT_TRUE(document.Parse("<old/>"));
    EXPECT_FALSE(document.Parse("<a>\n  <b></a>"));
    EXPECT_TRUE(Log::CapturedContains("line 2"));
    EXPECT_FALSE(document.Root()) << "a failed parse leaves nothing half-read";
    EXPECT_FALSE(document.Parse(""));
    // The explicit length keeps the leading NUL; without it the string would be empty and repeat
    // the case above.
    EXPECT_FALSE(document.Parse(std::string("\0\xff<", 3)));

    TestFolder folder;
    EXPECT_FALSE(document.Load(folder / "missing.xml"));
    EXPECT_TRUE(Log::CapturedContains("missing.xml"));
}

TEST_F(XmlTest, BuiltDocumentSurvivesSaveAndLoad) {
    TestFolder folder;
    const std::string path = folder / "progress.xml";
    {
        // This document is gone before the reload, so the later checks see only what reached the
        // disk.
        XmlDocument document;
        XmlNode root = document.AppendRoot("Progress");
        ASSERT_TRUE(root);
        EXPECT_FALSE(document.AppendRoot("Second")) << "one document element only";
        XmlNode level = root.AppendChild("Level");
        level.SetAttribute("name", "World 1 & \"friends\" <1>");
        level.SetAttribute("stars", "3");
        // Setting the same name again overwrites the value, so 2 is read back.
        level.SetAttribute("stars", "2");
        root.AppendChild("Note").SetInnerText("Ünïcödé < text >");
        XmlNode replaced = root.AppendChild("Replaced");
        replaced.AppendChild("Old");
        // The new text displaces the Old element, leaving one child, the text node.
        replaced.SetInnerText("new");
        ASSERT_TRUE(document.SaveAtomic(path));
    }
    // A single entry shows that saving leaves no temporary file behind.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"progress.xml"});
    XmlDocument loaded;
    ASSERT_TRUE(loaded.Load(path));
    XmlNode root = loaded.Root();
    ASSERT_EQ(root.ChildCount(), 3) << loaded.ToString();
    EXPECT_EQ(root.Child(0).Attribute("name"), "World 1 & \"friends\" <1>");
    EXPECT_EQ(root.Child(0).AttributeInt("stars"), 2);
    EXPECT_EQ(root.ChildNamed("Note").InnerText(), "Ünïcödé < text >");
    EXPECT_EQ(root.ChildNamed("Replaced").ChildCount(), 1);
    EXPECT_EQ(root.ChildNamed("Replaced").InnerText(), "new");

    EXPECT_FALSE(loaded.SaveAtomic(folder / "no/such/folder.xml"));
}

TEST_F(XmlTest, MovedDocumentKeepsItsNodes) {
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<a><b/></a>"));
    XmlNode b = document.Root().Child(0);
    XmlDocument moved = std::move(document);
    EXPECT_EQ(b.Name(), "b");
    // Equal raw handles show that the move hands over the same tree, not a copy, so b stays
    // usable.
    EXPECT_EQ(moved.Root().Child(0).Raw(), b.Raw());
}

} // namespace
