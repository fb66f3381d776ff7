/*
 * Writes the opening text of a battle's journal and reads a whole journal back into a start state
 * and a flat list of frames and pauses. HeaderText and Parse mirror each other: field order,
 * number formats and the bytes under the checksum must change in both together. Parse works
 * through one shrinking view of the text, first the checked header, then the entry lines, and
 * notes how far the text was well formed. FlagsOf and ApplyFlags turn a frame's input into bits
 * and back.
 */
#include "app/BattleJournal.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/storage/Crc32.h"
#include "platform/storage/KeyValueStore.h"

using platform::RawInput;

namespace {

constexpr std::string_view kHeader = "siegeline-journal 1";
constexpr std::string_view kStoreHeader = "siegeline-store ";
// A frame longer than this is no frame the app ever passes on; a journal that says so is damaged.
constexpr double kLongestFrame = 10.0;

// Cuts the first line off the front of text. Without a line break it returns all that is left,
// empties text and sets complete to false.
std::string_view NextLine(std::string_view& text, bool& complete) {
    size_t end = text.find('\n');
    complete = end != std::string_view::npos;
    std::string_view line = text.substr(0, complete ? end : text.size());
    text.remove_prefix(complete ? end + 1 : text.size());
    return line;
}

// The whole text must be the number: from_chars takes no leading space or plus sign, and the end
// check refuses "3x". On failure out keeps its old value.
bool ParseInt(std::string_view s, int lo, int hi, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseU64(std::string_view s, int base, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "nan" and "inf"; comparing out with itself refuses the first, the
    // bounds refuse the second. Here out may have been written even when the result is false.
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && out == out && out > -1e7f && out < 1e7f;
}

// "key=value" fields of the battle line, in a fixed order.
bool Field(std::string_view& rest, std::string_view name, std::string_view& value) {
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    // The '=' must follow at once, so a longer key that merely begins with this name is refused.
    // From " world=1 level=3" the value is "1" and " level=3" remains for the next call.
    if (!rest.starts_with(name) || rest.size() <= name.size() || rest[name.size()] != '=') return false;
    rest.remove_prefix(name.size() + 1);
    size_t end = rest.find(' ');
    value = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return true;
}

std::string BeginLine(std::string_view header) {
    char line[32];
    std::snprintf(line, sizeof line, "begin %08x\n", static_cast<unsigned>(platform::Crc32(header)));
    return line;
}

} // namespace

int BattleJournal::FrameCount() const {
    int n = 0;
    for (const JournalEntry& e : entries) n += e.kind == JournalEntry::Kind::Frame;
    return n;
}

std::string BattleJournal::HeaderText(const JournalStart& s) {
    char battle[256];
    // Nine significant digits are enough to read the same float back, so the replay runs at
    // exactly the recorded time scale.
    std::snprintf(battle, sizeof battle,
                  "battle world=%d level=%d difficulty=%d timescale=%.9g seed=%" PRIu64 " random=%016" PRIx64
                  ",%016" PRIx64 "\n",
                  s.world, s.level, s.difficulty, static_cast<double>(s.timeScale), s.random.seed, s.random.s0,
                  s.random.s1);
    // The checksum covers the header line, the battle line and the store's text, which Parse
    // hashes again byte for byte.
    std::string header = std::string(kHeader) + "\n" + battle + platform::KeyValueStore::Serialize(s.store);
    return header + BeginLine(header);
}

std::optional<BattleJournal> BattleJournal::Parse(std::string_view text, std::string& problem) {
    const std::string_view all = text;
    bool complete = false;
    if (NextLine(text, complete) != kHeader || !complete) {
        problem = all.starts_with("siegeline-journal ") ? "unsupported journal version" : "not a battle journal";
        return std::nullopt;
    }
    BattleJournal j;
    std::string_view battle = NextLine(text, complete);
    if (!complete || !battle.starts_with("battle ")) {
        problem = "the battle line is missing";
        return std::nullopt;
    }
    battle.remove_prefix(6);
    std::string_view v;
    std::string_view random;
    // The fields are read in the order HeaderText writes them, and anything left over after the
    // last one makes the line malformed.
    if (!Field(battle, "world", v) || !ParseInt(v, 1, 99, j.start.world) || !Field(battle, "level", v) ||
        !ParseInt(v, 1, 99, j.start.level) || !Field(battle, "difficulty", v) ||
        !ParseInt(v, 0, 2, j.start.difficulty) || !Field(battle, "timescale", v) ||
        !ParseFloat(v, j.start.timeScale) || j.start.timeScale < 0 || j.start.timeScale > 100 ||
        !Field(battle, "seed", v) || !ParseU64(v, 10, j.start.random.seed) || !Field(battle, "random", random) ||
        !battle.empty()) {
        problem = "the battle line is malformed";
        return std::nullopt;
    }
    size_t comma = random.find(',');
    if (comma == std::string_view::npos || !ParseU64(random.substr(0, comma), 16, j.start.random.s0) ||
        !ParseU64(random.substr(comma + 1), 16, j.start.random.s1)) {
        problem = "the random state is malformed";
        return std::nullopt;
    }

    // The store's own text runs up to and including its checksum line.
    const size_t storeBegin = all.size() - text.size();
    if (!text.starts_with(kStoreHeader)) {
        problem = "the store's values are missing";
        return std::nullopt;
    }
    for (;;) {
        std::string_view line = NextLine(text, complete);
        if (!complete) {
            problem = "the journal is cut short before its first frame";
            return std::nullopt;
        }
        if (line.starts_with("crc32 ")) break;
    }
    const size_t storeEnd = all.size() - text.size();
    std::string storeProblem;
    // Only the store's own lines are passed on, from its header through its checksum line.
    if (!platform::KeyValueStore::Parse(all.substr(storeBegin, storeEnd - storeBegin), j.start.store, storeProblem)) {
        problem = "the store's values are damaged (" + storeProblem + ")";
        return std::nullopt;
    }
    const std::string_view header = all.substr(0, storeEnd);
    std::string_view begin = NextLine(text, complete);
    // NextLine dropped the line break that BeginLine includes, so it is put back before comparing.
    // This check also protects the battle line, which lies outside the store's text.
    if (!complete || std::string(begin) + "\n" != BeginLine(header)) {
        problem = "the start of the battle does not match its checksum";
        return std::nullopt;
    }

    // Negative until the first "d" line, so a frame that comes before any length counts as damage.
    // A length holds for all later frames until another "d" line, also across a pause.
    double seconds = -1;
    // Starts at the number of the begin line. With five header lines that is 6, and the first
    // entry line is reported as 7.
    int lineNumber = static_cast<int>(std::count(header.begin(), header.end(), '\n')) + 1;
    j.validBytes = all.size() - text.size();
    while (!text.empty()) {
        ++lineNumber;
        std::string_view line = NextLine(text, complete);
        if (!complete) break; // cut by the kill mid-line: everything before it stands
        auto damaged = [&] {
            problem = "line " + std::to_string(lineNumber) + " is damaged";
            return std::nullopt;
        };
        if (line.starts_with("d ")) {
            std::string hex(line.substr(2));
            char* end = nullptr;
            // strtod reads the hex form exactly: 0x1.1111111111111p-6 is a sixtieth of a second.
            // The negated range test below refuses NaN as well.
            double d = std::strtod(hex.c_str(), &end);
            if (hex.empty() || end != hex.c_str() + hex.size() || !(d >= 0 && d <= kLongestFrame)) return damaged();
            seconds = d;
        } else if (line.starts_with("f ")) {
            int count = 0;
            if (seconds < 0 || !ParseInt(line.substr(2), 1, 1 << 24, count)) return damaged();
            // Checked before the loop expands the count, so a damaged number cannot fill the
            // memory; "f 30" becomes thirty separate entries.
            if (j.entries.size() + static_cast<size_t>(count) > (1u << 26)) return damaged();
            for (int i = 0; i < count; ++i) j.entries.push_back({JournalEntry::Kind::Frame, seconds, 0, 0, 0});
        } else if (line.starts_with("i ")) {
            std::string_view rest = line.substr(2);
            size_t a = rest.find(' ');
            // With no first space b becomes npos too, so the one test of b below covers both
            // missing separators.
            size_t b = a == std::string_view::npos ? a : rest.find(' ', a + 1);
            int flags = 0;
            JournalEntry e{JournalEntry::Kind::Frame, seconds, 0, 0, 0};
            // Flags run from 1 to 31, the five bits with at least one set; a frame without input
            // belongs in an "f" line.
            if (seconds < 0 || b == std::string_view::npos || !ParseInt(rest.substr(0, a), 1, 31, flags) ||
                !ParseFloat(rest.substr(a + 1, b - a - 1), e.x) || !ParseFloat(rest.substr(b + 1), e.y))
                return damaged();
            e.flags = static_cast<uint8_t>(flags);
            j.entries.push_back(e);
        } else if (line == "p") {
            j.entries.push_back({JournalEntry::Kind::Pause, 0, 0, 0, 0});
        } else {
            return damaged();
        }
        // Reached only after a whole, accepted line, so a cut last line stays outside validBytes.
        j.validBytes = all.size() - text.size();
    }
    return j;
}

uint8_t BattleJournal::FlagsOf(const RawInput& in) {
    return static_cast<uint8_t>((in.pointerDown ? kDown : 0) | (in.pointerUp ? kUp : 0) | (in.backKeyDown ? kBack : 0) |
                                (in.focusLost ? kFocusLost : 0) | (in.focusGained ? kFocusGained : 0));
}

// Call it for every frame in order, those without input too, since held carries over between them.
// The pointer's position is not set here; x and y stay in the entry for the caller.
void BattleJournal::ApplyFlags(const JournalEntry& e, bool& held, RawInput& in) {
    in.pointerDown = (e.flags & kDown) != 0;
    in.pointerUp = (e.flags & kUp) != 0;
    in.backKeyDown = (e.flags & kBack) != 0;
    in.focusLost = (e.flags & kFocusLost) != 0;
    in.focusGained = (e.flags & kFocusGained) != 0;
    if (in.pointerDown) held = true;
    if (in.pointerUp) held = false;
    // A press and release within one frame (flags 3) leaves held false for the next frame, yet
    // this frame still reports the pointer as held.
    in.pointerHeld = held || in.pointerDown;
}
