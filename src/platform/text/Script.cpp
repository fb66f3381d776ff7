/*
 * Classifies characters by writing system with a binary search over a table of code point ranges,
 * and converts script values to and from text. ScriptOf is the lookup that BreaksAnywhere builds
 * on. Characters outside every range are Common, and marks that take the script of their
 * neighbours are Inherited. The search relies on the ranges being sorted and not overlapping, so a
 * new range must go in at its place.
 */
#include "platform/text/Script.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// Both ends are inclusive.
struct Range {
    char32_t first, last;
    Script script;
};

// Sorted by first code point.
constexpr Range kRanges[] = {
    {0x0041, 0x005A, Script::Latin},     {0x0061, 0x007A, Script::Latin},
    {0x00AA, 0x00AA, Script::Latin},     {0x00BA, 0x00BA, Script::Latin},
    {0x00C0, 0x00D6, Script::Latin},     {0x00D8, 0x00F6, Script::Latin},
    {0x00F8, 0x024F, Script::Latin},     {0x0250, 0x02AF, Script::Latin},
    {0x0300, 0x036F, Script::Inherited}, {0x0370, 0x03FF, Script::Greek},
    {0x0400, 0x052F, Script::Cyrillic},  {0x0591, 0x05C7, Script::Inherited},
    {0x05C8, 0x05FF, Script::Hebrew},    {0x0600, 0x064A, Script::Arabic},
    {0x064B, 0x065F, Script::Inherited}, {0x0660, 0x066F, Script::Arabic},
    {0x0670, 0x0670, Script::Inherited}, {0x0671, 0x06FF, Script::Arabic},
    {0x0750, 0x077F, Script::Arabic},    {0x08A0, 0x08FF, Script::Arabic},
    {0x0E00, 0x0E7F, Script::Thai},      {0x1100, 0x11FF, Script::Hangul},
    {0x1C80, 0x1C8F, Script::Cyrillic},  {0x1E00, 0x1EFF, Script::Latin},
    {0x1F00, 0x1FFF, Script::Greek},     {0x200C, 0x200D, Script::Inherited},
    {0x2C60, 0x2C7F, Script::Latin},     {0x2DE0, 0x2DFF, Script::Cyrillic},
    {0x2E80, 0x2FDF, Script::Han},       {0x3005, 0x3005, Script::Han},
    {0x3007, 0x3007, Script::Han},       {0x3021, 0x3029, Script::Han},
    {0x3038, 0x303B, Script::Han},       {0x3040, 0x309F, Script::Kana},
    {0x30A0, 0x30FF, Script::Kana},      {0x3130, 0x318F, Script::Hangul},
    {0x31F0, 0x31FF, Script::Kana},      {0x3400, 0x4DBF, Script::Han},
    {0x4E00, 0x9FFF, Script::Han},       {0xA640, 0xA69F, Script::Cyrillic},
    {0xA720, 0xA7FF, Script::Latin},     {0xA960, 0xA97F, Script::Hangul},
    {0xAC00, 0xD7FF, Script::Hangul},    {0xF900, 0xFAFF, Script::Han},
    {0xFB00, 0xFB06, Script::Latin},     {0xFB1D, 0xFB4F, Script::Hebrew},
    {0xFB50, 0xFDFF, Script::Arabic},    {0xFE00, 0xFE0F, Script::Inherited},
    {0xFE20, 0xFE2F, Script::Inherited}, {0xFE70, 0xFEFF, Script::Arabic},
    {0xFF21, 0xFF3A, Script::Latin},     {0xFF41, 0xFF5A, Script::Latin},
    {0xFF66, 0xFF9F, Script::Kana},      {0x20000, 0x3FFFF, Script::Han},
    {0xE0100, 0xE01EF, Script::Inherited},
};

} // namespace

Script ScriptOf(char32_t c) {
    // A shortcut for spaces, digits and much of ASCII punctuation, which lie below the first
    // range.
    if (c < 0x41) return Script::Common;
    // Finds the first range that starts after c; the one before it is the only range that can hold
    // c. For U+00D7 that search lands on 0x00D8, the step back gives 0x00C0 to 0x00D6, and c lies
    // past its end, so the answer is Common.
    auto it = std::upper_bound(std::begin(kRanges), std::end(kRanges), c,
                               [](char32_t v, const Range& r) { return v < r.first; });
    // Stepping back is valid only if some range starts at or before c.
    if (it == std::begin(kRanges)) return Script::Common;
    --it;
    return c <= it->last ? it->script : Script::Common;
}

// Combining marks answer false even inside the Hebrew and Arabic blocks, because the table lists
// them as Inherited: U+05B0 is one.
bool IsRightToLeftScript(Script s) { return s == Script::Arabic || s == Script::Hebrew; }

// Returns ISO 15924 codes as string literals, so the pointer stays valid for the whole run.
// Hiragana and katakana share one value and so one tag.
const char* ScriptTag(Script s) {
    switch (s) {
    case Script::Latin: return "Latn";
    case Script::Greek: return "Grek";
    case Script::Cyrillic: return "Cyrl";
    case Script::Arabic: return "Arab";
    case Script::Hebrew: return "Hebr";
    case Script::Thai: return "Thai";
    case Script::Han: return "Hani";
    case Script::Kana: return "Kana";
    case Script::Hangul: return "Hang";
    case Script::Inherited: return "Zinh";
    case Script::Common: break;
    }
    // Reached for Common, and for a value outside the enum.
    return "Zyyy";
}

// The match is exact and case-sensitive. An unknown name gives Common, and so do "Common" and
// "Inherited", which the list does not hold.
Script ScriptFromName(std::string_view name) {
    struct Named {
        std::string_view name;
        Script script;
    };
    static constexpr Named kNames[] = {
        {"Latin", Script::Latin}, {"Greek", Script::Greek}, {"Cyrillic", Script::Cyrillic},
        {"Arabic", Script::Arabic}, {"Hebrew", Script::Hebrew}, {"Thai", Script::Thai},
        {"Han", Script::Han}, {"Kana", Script::Kana}, {"Hangul", Script::Hangul},
    };
    for (const auto& n : kNames)
        if (n.name == name) return n.script;
    return Script::Common;
}

bool BreaksAnywhere(char32_t c) {
    // The script alone is not enough: the ideographic full stop U+3002 is Common in the table and
    // full-width A, U+FF21, is Latin, yet both must break. The last range ends at U+FF65 because
    // half-width kana from U+FF66 are already Kana. Hangul gives false, so Korean words are not
    // split between syllables.
    Script s = ScriptOf(c);
    // CJK punctuation (U+3000..U+303F) and full-width forms break like the ideographs around them.
    return s == Script::Han || s == Script::Kana || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF00 && c <= 0xFF65);
}

} // namespace platform
