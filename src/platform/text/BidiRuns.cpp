#include "platform/text/BidiRuns.h"

#include <algorithm>

#include <fribidi.h>

#include "platform/text/Utf8.h"

namespace platform {

namespace {

// A level run made only of digits and the separators between them; with a letter in it the
// number belongs to a left-to-right word and keeps its order whatever the caller asked.
bool IsNumberOnly(const std::vector<FriBidiCharType>& types, size_t from, size_t to) {
    bool anyDigit = false;
    for (size_t i = from; i < to; ++i) {
        FriBidiCharType t = types[i];
        if (FRIBIDI_IS_NUMBER(t)) anyDigit = true;
        else if (FRIBIDI_IS_LETTER(t) || FRIBIDI_IS_STRONG(t)) return false;
    }
    return anyDigit;
}

} // namespace

std::vector<BidiRun> LogicalBidiRuns(std::string_view paragraph, bool baseRtl, bool keepDigitsAsWritten) {
    std::vector<BidiRun> runs;
    auto cps = DecodeUtf8(paragraph);
    if (cps.empty()) return runs;

    const size_t n = cps.size();
    std::vector<FriBidiChar> chars(n);
    for (size_t i = 0; i < n; ++i) chars[i] = cps[i].value;
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    FriBidiParType dir = baseRtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n),
                                            &dir, levels.data()) == 0) {
        // FriBidi only fails on memory; the text still shows, in its logical order.
        std::fill(levels.begin(), levels.end(), static_cast<FriBidiLevel>(baseRtl ? 1 : 0));
    }
    const FriBidiLevel base = baseRtl ? 1 : 0;

    // Trailing white space takes the paragraph level, so it never floats to the wrong end.
    for (size_t i = n; i-- > 0;) {
        FriBidiCharType t = types[i];
        if (t == FRIBIDI_TYPE_WS || t == FRIBIDI_TYPE_BN || FRIBIDI_IS_ISOLATE(t) || FRIBIDI_IS_EXPLICIT(t))
            levels[i] = base;
        else
            break;
    }

    if (baseRtl && !keepDigitsAsWritten) {
        size_t i = 0;
        while (i < n) {
            size_t j = i;
            while (j < n && levels[j] == levels[i]) ++j;
            if (levels[i] == base + 1 && IsNumberOnly(types, i, j))
                for (size_t k = i; k < j; ++k) levels[k] = base;
            i = j;
        }
    }

    // Script of each character: neutral ones join the script before them (or after, at the start of
    // a level run), so "12" in Arabic is not cut from its word for nothing.
    std::vector<Script> scripts(n);
    for (size_t i = 0; i < n; ++i) scripts[i] = ScriptOf(cps[i].value);

    size_t i = 0;
    while (i < n) {
        size_t j = i;
        while (j < n && levels[j] == levels[i]) ++j;
        // [i, j) is one level run; cut it where the strong script changes.
        Script current = Script::Common;
        for (size_t k = i; k < j; ++k)
            if (scripts[k] != Script::Common && scripts[k] != Script::Inherited) { current = scripts[k]; break; }
        size_t runStart = i;
        for (size_t k = i; k <= j; ++k) {
            bool cut = k == j;
            if (!cut) {
                Script s = scripts[k];
                if (s != Script::Common && s != Script::Inherited && s != current) cut = true;
            }
            if (cut) {
                if (k > runStart) {
                    BidiRun run;
                    run.start = cps[runStart].offset;
                    size_t end = k < n ? cps[k].offset : paragraph.size();
                    run.text = std::string(paragraph.substr(run.start, end - run.start));
                    run.level = levels[i];
                    run.isRtl = (run.level % 2) == 1;
                    run.script = current;
                    runs.push_back(std::move(run));
                }
                runStart = k;
                if (k < j) current = scripts[k];
            }
        }
        i = j;
    }
    return runs;
}

std::vector<size_t> VisualOrder(const std::vector<uint8_t>& levels) {
    std::vector<size_t> order(levels.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (levels.empty()) return order;
    uint8_t highest = *std::max_element(levels.begin(), levels.end());
    uint8_t lowestOdd = 255;
    for (uint8_t l : levels)
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    if (lowestOdd == 255) return order;
    // From the highest level down to the lowest odd one, reverse every stretch at that level or above.
    for (int level = highest; level >= lowestOdd; --level) {
        size_t i = 0;
        while (i < order.size()) {
            if (levels[order[i]] >= level) {
                size_t j = i;
                while (j < order.size() && levels[order[j]] >= level) ++j;
                std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            } else {
                ++i;
            }
        }
    }
    return order;
}

std::vector<BidiRun> BidiRuns(std::string_view paragraph, bool baseRtl, bool keepDigitsAsWritten) {
    std::vector<BidiRun> logical = LogicalBidiRuns(paragraph, baseRtl, keepDigitsAsWritten);
    std::vector<uint8_t> levels;
    levels.reserve(logical.size());
    for (const auto& r : logical) levels.push_back(r.level);
    std::vector<BidiRun> visual;
    visual.reserve(logical.size());
    for (size_t idx : VisualOrder(levels)) visual.push_back(std::move(logical[idx]));
    return visual;
}

bool HasRightToLeft(std::string_view text) {
    // Everything right to left sits at U+0590 and above, whose lead bytes are 0xD6 or more: most
    // strings are answered without decoding.
    bool maybe = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xD6; });
    if (!maybe) return false;
    for (const auto& cp : DecodeUtf8(text)) {
        FriBidiCharType t = fribidi_get_bidi_type(cp.value);
        if (FRIBIDI_IS_RTL(t) && FRIBIDI_IS_STRONG(t)) return true;
    }
    return false;
}

} // namespace platform
