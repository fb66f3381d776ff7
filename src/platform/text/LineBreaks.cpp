/*
 * Finds the places where a paragraph may wrap by looking at each pair of neighbouring characters.
 * Spaces allow a break after them, while Han, kana and full-width characters allow one on either
 * side unless the two tables forbid it. The order of the tests matters: the no-break rules come
 * before the space rule, and the space rule before the tables.
 */
#include "platform/text/LineBreaks.h"

#include <algorithm>
#include <iterator>

#include "platform/text/Script.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

bool IsBreakingSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool IsNoBreakSpace(char32_t c) { return c == 0x00A0 || c == 0x202F || c == 0x2007 || c == 0x2060; }

// Characters a line must not start with: closing punctuation, the prolonged sound mark, small kana.
constexpr char32_t kNoLineStart[] = {
    U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}',
    0x2019, 0x201D, 0x2026, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015,
    0x3017, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x309D,
    0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5,
    0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F,
    0xFF3D, 0xFF5D,
};
// Characters a line must not end with: opening brackets and quotes.
constexpr char32_t kNoLineEnd[] = {
    U'(', U'[', U'{', 0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016,
    0xFF08, 0xFF3B, 0xFF5B,
};

// binary_search gives wrong answers on unsorted data, so a character added out of order stops the
// build.
static_assert(std::is_sorted(std::begin(kNoLineStart), std::end(kNoLineStart)));
static_assert(std::is_sorted(std::begin(kNoLineEnd), std::end(kNoLineEnd)));

bool In(const char32_t* first, const char32_t* last, char32_t c) { return std::binary_search(first, last, c); }
bool NoLineStart(char32_t c) { return In(std::begin(kNoLineStart), std::end(kNoLineStart), c); }
bool NoLineEnd(char32_t c) { return In(std::begin(kNoLineEnd), std::end(kNoLineEnd), c); }

} // namespace

std::vector<size_t> LineBreakPoints(std::string_view paragraph) {
    std::vector<size_t> out;
    auto cps = DecodeUtf8(paragraph);
    // Written as i + 1 so that empty text does not wrap below zero. The end of the paragraph is
    // never reported as a break.
    for (size_t i = 0; i + 1 < cps.size(); ++i) {
        char32_t c = cps[i].value, next = cps[i + 1].value;
        size_t after = cps[i + 1].offset;
        // No break before a space, so a run of spaces stays on the line it follows: "a  b" gives
        // only offset 3, the start of b.
        if (IsBreakingSpace(next) || IsNoBreakSpace(c) || IsNoBreakSpace(next)) continue;
        if (IsBreakingSpace(c)) {
            out.push_back(after);
            continue;
        }
        // One such neighbour is enough, so a Latin letter next to an ideograph can be split from
        // it. A combining mark must stay with its base character.
        if (!(BreaksAnywhere(c) || BreaksAnywhere(next)) || ScriptOf(next) == Script::Inherited) continue;
        if (NoLineStart(next) || NoLineEnd(c)) continue;
        out.push_back(after);
    }
    return out;
}

} // namespace platform
