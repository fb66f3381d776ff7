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
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.level, 30);
    EXPECT_EQ(o.difficulty, "hard");
    EXPECT_FALSE(o.sound);
}

TEST(CommandLine, TheCampaignTakesAWorldWithoutALevel) {
    ParseResult r = ParseCommandLine({"--autoplay", "--campaign", "--battles", "10", "--world", "2", "--difficulty", "normal"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->campaign);
    EXPECT_EQ(r.options->battles, 10);
    EXPECT_EQ(r.options->world, 2);
    EXPECT_EQ(r.options->level, 0);
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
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
                                                          {"--campaign"},
                                                          {"--autoplay", "--campaign", "--world", "1", "--level", "2"},
                                                          {"--autoplay", "--battles", "3"},
                                                          {"--autoplay", "--campaign", "--battles", "0"}}) {
        ParseResult r = ParseCommandLine(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, GameBinaryExitsTwoOnABadArgument) {
    std::string cmd = std::string(SIEGELINE_BINARY) + " --bogus 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("unknown option '--bogus'"), std::string::npos);
    EXPECT_NE(out.find("usage: siegeline"), std::string::npos);
}
