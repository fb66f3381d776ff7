#pragma once
// The bidirectional step of text layout, and nothing else: which stretches of a paragraph read
// right to left and in what order they appear on screen. Shaping and fonts come after.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Script.h"

namespace platform {

struct BidiRun {
    std::string text;   // the run's characters in logical (reading) order
    size_t start = 0;   // byte offset of the run in the paragraph
    bool isRtl = false; // shape and lay out right to left
    Script script = Script::Common; // the run's writing system, for the shaper
    uint8_t level = 0;  // resolved embedding level (odd = right to left)
};

// One paragraph (no line breaks) split into runs of one level and one script, in logical order.
// With a right-to-left base and keepDigitsAsWritten false, a number standing on its own is taken
// as part of the right-to-left text, so its digits come out reversed with it.
std::vector<BidiRun> LogicalBidiRuns(std::string_view paragraph, bool baseRtl, bool keepDigitsAsWritten = true);

// Visual order (left to right on screen) of items with these embedding levels: the indices into
// `levels`, by the reordering rule of the bidi algorithm. Works for whole runs as well as for the
// pieces a line was cut into.
std::vector<size_t> VisualOrder(const std::vector<uint8_t>& levels);

// LogicalBidiRuns put in visual order: what to draw from left to right.
std::vector<BidiRun> BidiRuns(std::string_view paragraph, bool baseRtl, bool keepDigitsAsWritten = true);

// True when the text holds any right-to-left character, so left-to-right text can skip the step.
bool HasRightToLeft(std::string_view text);

} // namespace platform
