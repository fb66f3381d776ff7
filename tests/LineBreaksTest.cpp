// Where wrapped labels may cut their lines, in the languages the tables are written in.
#include "platform/text/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text cut at every break point, joined with '|'.
std::string Cut(const std::string& text) {
    std::string out;
    size_t from = 0;
    // Each point is the byte offset where the next line would start, so the spaces before it stay
    // at the end of the finished line.
    for (size_t at : platform::LineBreakPoints(text)) {
        out += text.substr(from, at - from) + "|";
        from = at;
    }
    // The rest after the last point gets no mark; without points this is the whole text.
    return out + text.substr(from);
}

TEST(LineBreaks, WhereALineMayEnd) {
    struct Case {
        const char* name;
        std::string text;
        std::string cut;
    };
    // A double space gives one break, after its second space. ゲームオーバー has seven characters but
    // only three breaks, because each ー stays with the character before it.
    const Case cases[] = {
        {"after spaces only", "Do you  want it?", "Do |you  |want |it?"},
        {"Thai at its phrase spaces", "ต้องการออกจากเกม จริงหรือ?", "ต้องการออกจากเกม |จริงหรือ?"},
        {"a no-break space holds", "Bonne chance\u00A0!", "Bonne |chance\u00A0!"},
        {"ideographs anywhere", "宝石不足", "宝|石|不|足"},
        {"no line starts with closing marks", "確定購買嗎？", "確|定|購|買|嗎？"},
        {"nor with a small kana or the long mark", "ゲームオーバー", "ゲー|ム|オー|バー"},
        {"no line ends with an opening bracket", "「次へ」", "「次|へ」"},
        {"Latin next to kana", "OKです", "OK|で|す"},
        {"Korean at spaces", "정말 게임을 종료할까요?", "정말 |게임을 |종료할까요?"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Cut(c.text), c.cut) << c.name;
}

} // namespace
