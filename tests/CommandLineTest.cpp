/*
 * Tests ParseCommandLine on argument lists given directly, then the game binary once through a
 * shell. A parse yields either options or an error text, so tests of good input assert the options
 * first and print the error if they are absent. Together the cases pin down which options need
 * each other and which exclude each other.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/CommandLine.h"

TEST(CommandLine, AcceptsTheDocumentedOptions) {
    ParseResult r = ParseCommandLine({"--fullscreen", "--size", "800x600", "--seed", "42", "--headless", "--frames",
                                      "10", "--world", "1", "--level", "30", "--difficulty", "hard", "--autoplay",
                                      "--lang", "Arabic", "--save-dir", "saves", "--nosound"});
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& o = *r.options;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    // The seed is an optional value of its own and is dereferenced here; it is present because the
    // list above passes one.
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.level, 30);
    EXPECT_EQ(o.difficulty, "hard");
    EXPECT_FALSE(o.sound);
}

TEST(CommandLine, AcceptsBatchRanges) {
    ParseResult r = ParseCommandLine({"--autoplay", "--world", "3", "--levels", "2-30", "--seeds", "1-5"});
    ASSERT_TRUE(r.options) << r.error;
    // A range is split into a from and a to field, and a single number fills both, as the 7
    // further down shows.
    EXPECT_EQ(r.options->levelsFrom, 2);
    EXPECT_EQ(r.options->levelsTo, 30);
    EXPECT_EQ(r.options->seedsFrom, 1u);
    EXPECT_EQ(r.options->seedsTo, 5u);
    // One level, or one level with many seeds, are ranges too.
    r = ParseCommandLine({"--autoplay", "--world", "3", "--levels", "7"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->levelsFrom, 7);
    EXPECT_EQ(r.options->levelsTo, 7);
    r = ParseCommandLine({"--autoplay", "--world", "3", "--level", "7", "--seeds", "4-9"});
    ASSERT_TRUE(r.options) << r.error;
    // A batch can consist of one level with many seeds: a seed range goes with a plain level as
    // well as with a level range.
    EXPECT_TRUE(r.options->seedRange);
}

TEST(CommandLine, TheCampaignTakesAWorldWithoutALevel) {
    ParseResult r = ParseCommandLine({"--autoplay", "--campaign", "--battles", "10", "--world", "2", "--difficulty", "normal"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->campaign);
    EXPECT_EQ(r.options->battles, 10);
    EXPECT_EQ(r.options->world, 2);
    // Outside the campaign a world without a level is refused, as the rejection list below shows.
    // Here it is accepted and the level stays 0, meaning none was given.
    EXPECT_EQ(r.options->level, 0);
}

TEST(CommandLine, ResumeAndTheRunLineOfTheLog) {
    ParseResult r = ParseCommandLine({"--resume", "--autoplay", "--save-dir", "my saves", "--hash-at", "120"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->resume);
    EXPECT_EQ(r.options->hashAtFrame, 120);
    // As given, with the one argument that has a space quoted, for the log's first line.
    EXPECT_EQ(r.options->arguments, "--resume --autoplay --save-dir 'my saves' --hash-at 120");
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
    // The entries cover unknown options, missing or malformed values, numbers out of range such as
    // level 31 or battles 0, reversed ranges, options lacking a partner, and pairs that exclude
    // each other. Ranges and the campaign need autoplay, level ranges also need a world, and
    // battles needs the campaign. A new rule for combining options should get its entry here.
    for (auto args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                          {"--size", "wide"},
                                                          {"--size", "10x10"},
                                                          {"--frames", "-3"},
                                                          {"--frames"},
                                                          {"--seed", "12abc"},
                                                          {"--level", "31", "--world", "1"},
                                                          {"--world", "1"},
                                                          {"--difficulty", "insane"},
                                                          {"--record", "a", "--replay", "b"},
                                                          {"--autoplay", "--world", "2", "--levels", "5-3"},
                                                          {"--autoplay", "--world", "2", "--levels", "0-3"},
                                                          {"--autoplay", "--world", "2", "--levels", "1-31"},
                                                          {"--autoplay", "--levels", "1-3"},
                                                          {"--world", "2", "--levels", "1-3"},
                                                          {"--autoplay", "--world", "2", "--level", "1", "--levels", "1-3"},
                                                          {"--autoplay", "--world", "2", "--levels", "1-3", "--seeds", "x-2"},
                                                          {"--autoplay", "--world", "2", "--levels", "1-3", "--seeds", "1-2",
                                                           "--seed", "4"},
                                                          {"--autoplay", "--seeds", "1-2"},
                                                          {"--autoplay", "--world", "2", "--levels", "1-3", "--record", "f"},
                                                          {"--campaign"},
                                                          {"--autoplay", "--campaign", "--world", "1", "--level", "2"},
                                                          {"--autoplay", "--battles", "3"},
                                                          {"--autoplay", "--campaign", "--battles", "0"},
                                                          {"--resume", "--replay", "f"},
                                                          {"--hash-at", "0"}}) {
        ParseResult r = ParseCommandLine(args);
        // Only the first argument is printed on failure, and many entries start with the same one,
        // so the message alone may not tell which entry failed.
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
        // The error has to fit on one line, so it must not contain a line break, not even at its
        // end.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, GameBinaryExitsTwoOnABadArgument) {
    // Standard error is merged into the pipe, so the message is found whichever stream the game
    // writes it to.
    std::string cmd = std::string(SIEGELINE_BINARY) + " --bogus 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for the game to end and returns the raw wait status, from which WEXITSTATUS
    // takes the exit code. It comes after the loop has read the output to its end.
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // The message must name the offending option, and the usage text has to come along with it.
    EXPECT_NE(out.find("unknown option '--bogus'"), std::string::npos);
    EXPECT_NE(out.find("usage: siegeline"), std::string::npos);
}
