/*
 * Turns the argument list into a set of options or a single error message. One pass reads the
 * options from left to right and checks each value on its own. Rules about combinations wait until
 * the loop is over, so the order of the options does not matter to them. The first problem found
 * ends the parse, and when an option is repeated its last value counts.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {

// Accepts only text that is a number from end to end: "12x", " 12", "+12" and an empty string all
// fail, as does a number too large for long long. On failure out keeps its old value.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "A-B" or a single "A", both within lo..hi and A <= B.
bool ParseRange(const std::string& s, long long lo, long long hi, long long& from, long long& to) {
    // Splits at the first dash: "3-7" gives 3 and 7, while "7-3" fails the order check. "-5" fails
    // because nothing stands before the dash, and "1-2-3" because "2-3" is not a number. A failed
    // call may already have set from.
    const size_t dash = s.find('-');
    if (dash == std::string::npos) {
        if (!ParseInt(s, lo, hi, from)) return false;
        to = from;
        return true;
    }
    return ParseInt(s.substr(0, dash), lo, hi, from) && ParseInt(s.substr(dash + 1), lo, hi, to) && from <= to;
}

} // namespace

const char* UsageText() {
    return "usage: siegeline [--windowed | --fullscreen] [--size WxH] [--lang NAME] [--save-dir DIR] [--seed N]\n"
           "                 [--headless] [--frames N] [--screenshot FILE.png] [--scene NAME]\n"
           "                 [--world W --level L] [--difficulty easy|normal|hard]\n"
           "                 [--autoplay] [--record FILE] [--replay FILE] [--resume] [--nosound] [--cheats]\n"
           "                 [--autoplay --campaign [--battles N] [--world W] [--difficulty D]]\n"
           "                 [--autoplay --world W --levels A-B [--seeds S1-S2]]\n"
           "                 [-h | --help] [-v | --version]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine o;
    // A failed parse carries a message and no options, so a caller cannot go on with a half-filled
    // set.
    auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value so that the loop does not read it as an option. The next argument
        // is taken as it is, even when it begins with a dash; false means the list has ended.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "-v" || a == "--version") {
            o.version = true;
        } else if (a == "-w" || a == "--windowed") {
            o.fullscreen = false;
        } else if (a == "-f" || a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--campaign") {
            o.campaign = true;
        } else if (a == "--battles") {
            // The upper bound keeps the cast to int exact, and the lower bound lets the checks
            // after the loop take any number above 0 as a sign that the option was given.
            if (!value(v) || !ParseInt(v, 1, 100000, n)) return fail("--battles wants a positive whole number");
            o.battles = static_cast<int>(n);
        } else if (a == "--resume") {
            o.resume = true;
        } else if (a == "--hash-at") {
            if (!value(v) || !ParseInt(v, 1, 1000000000, n)) return fail("--hash-at wants a battle frame number from 1");
            o.hashAtFrame = static_cast<int>(n);
        } else if (a == "--nosound") {
            o.sound = false;
        } else if (a == "--cheats") {
            o.cheats = true;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs a value such as 1280x720");
            // "1280x720" splits into 1280 and 720. A second x, as in "1280x720x2", ends up in the
            // height and makes it fail.
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 160, 16384, w) ||
                !ParseInt(v.substr(x + 1), 90, 16384, h))
                return fail("--size wants WIDTHxHEIGHT (at least 160x90), not '" + v + "'");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--lang") {
            if (!value(o.language) || o.language.empty()) return fail("--lang needs a language name");
        } else if (a == "--save-dir") {
            if (!value(o.saveDir) || o.saveDir.empty()) return fail("--save-dir needs a folder");
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            // Read as unsigned 64-bit because the whole range is allowed, which the signed
            // ParseInt could not hold. A minus sign is refused.
            uint64_t s = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (ec != std::errc() || p != v.data() + v.size()) return fail("--seed wants a whole number, not '" + v + "'");
            o.seed = s;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, 1, 1000000000, n)) return fail("--frames wants a positive whole number");
            o.frames = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        } else if (a == "--world") {
            if (!value(v) || !ParseInt(v, 1, 99, n)) return fail("--world wants a world number from 1");
            o.world = static_cast<int>(n);
        } else if (a == "--level") {
            if (!value(v) || !ParseInt(v, 1, 30, n)) return fail("--level wants a level number from 1 to 30");
            o.level = static_cast<int>(n);
        } else if (a == "--levels") {
            long long from = 0, to = 0;
            if (!value(v) || !ParseRange(v, 1, 30, from, to))
                return fail("--levels wants a range of level numbers such as 1-30");
            o.levelsFrom = static_cast<int>(from);
            o.levelsTo = static_cast<int>(to);
        } else if (a == "--seeds") {
            // The difference is one less than the number of seeds: 0-999999 is exactly a million
            // and passes, while 0-1000000 is refused.
            long long from = 0, to = 0;
            // Kept below 2^53 so a seed survives any tool that reads the result lines as numbers.
            if (!value(v) || !ParseRange(v, 0, (1LL << 53), from, to) || to - from >= 1000000)
                return fail("--seeds wants a range of seeds such as 1-5 (at most a million)");
            o.seedsFrom = static_cast<uint64_t>(from);
            o.seedsTo = static_cast<uint64_t>(to);
            // Seed 0 is valid, so a separate flag, not a value above 0, records that a range was
            // given.
            o.seedRange = true;
        } else if (a == "--difficulty") {
            if (!value(v) || (v != "easy" && v != "normal" && v != "hard"))
                return fail("--difficulty wants easy, normal or hard");
            o.difficulty = v;
        } else if (a == "--record") {
            if (!value(o.recordFile) || o.recordFile.empty()) return fail("--record needs a file name");
        } else if (a == "--replay") {
            if (!value(o.replayFile) || o.replayFile.empty()) return fail("--replay needs a file name");
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // Only the first matching branch runs. The rule that world and level go together is thus
    // reached only without --campaign and --levels, both of which may use --world alone.
    if (o.campaign) {
        if (!o.autoplay) return fail("--campaign goes with --autoplay");
        if (o.level > 0) return fail("--campaign chooses its levels itself; leave out --level");
        if (!o.scene.empty()) return fail("--campaign starts at the splash; leave out --scene");
    } else if (o.battles > 0) {
        return fail("--battles goes with --autoplay --campaign");
    } else if (o.levelsFrom > 0) {
        if (o.level > 0) return fail("--level and --levels cannot be used together");
        if (o.world == 0) return fail("--levels needs --world");
        if (!o.autoplay) return fail("--levels plays with the built-in player: add --autoplay");
    } else if ((o.world > 0) != (o.level > 0)) {
        return fail("--world and --level go together");
    }
    if (o.seedRange) {
        if (o.seed) return fail("--seed and --seeds cannot be used together");
        // Testing the level is enough here: outside a campaign, a level without a world has
        // already been refused above.
        if (o.levelsFrom == 0 && o.level == 0) return fail("--seeds needs --world with --level or --levels");
        if (!o.autoplay) return fail("--seeds plays with the built-in player: add --autoplay");
    }
    // Also stops --campaign together with --levels, a pair the campaign branch above lets through.
    if ((o.levelsFrom > 0 || o.seedRange) && (o.campaign || o.resume || !o.recordFile.empty() || !o.replayFile.empty()))
        return fail("batch play cannot be a campaign, resumed, recorded or replayed");
    if (o.resume && !o.replayFile.empty()) return fail("--resume and --replay cannot be used together");
    // Joins the arguments back into one line: --save-dir followed by my saves becomes --save-dir
    // 'my saves'. An empty argument is written as a pair of quotes so that it stays visible.
    for (const std::string& a : args) {
        // Quoted only where a space would make the line ambiguous.
        bool plain = !a.empty() && a.find_first_of(" \t\"'") == std::string::npos;
        o.arguments += (o.arguments.empty() ? "" : " ") + (plain ? a : "'" + a + "'");
    }
    if (!o.recordFile.empty() && !o.replayFile.empty()) return fail("--record and --replay cannot be used together");
    // Success is options with an empty message.
    return {o, {}};
}
