// The campaign player, through the game binary: from the splash, by taps, battle after battle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the game headless through a shell and returns its standard output line by line; standard
// error is discarded. The raw wait status goes into the out parameter, so callers decode it with
// WEXITSTATUS. If popen fails, the list is empty and status keeps what the caller put there.
std::vector<std::string> RunLines(const std::string& args, int& status) {
    std::string cmd = std::string(SIEGELINE_BINARY) + " --headless --autoplay --campaign --seed 1 " + args + " 2>/dev/null";
    std::vector<std::string> lines;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return lines;
    char buf[512];
    // fgets takes at most 511 characters a call, so a longer output line would arrive as several
    // entries.
    while (fgets(buf, sizeof buf, p)) {
        std::string l = buf;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        lines.push_back(l);
    }
    status = pclose(p);
    return lines;
}

// A file that cannot be opened reads as an empty text, so a missing save shows up as a failed
// search in the caller.
std::string ReadFile(const std::filesystem::path& pPath) {
    std::ifstream in(pPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Campaign, PlaysTheFirstLevelsInOrderAndCarriesOnWhereItStopped) {
    auto dir = std::filesystem::temp_directory_path() / ("siegeline-campaign-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would bring its progress along and
    // change which level is played first.
    std::filesystem::remove_all(dir);
    int status = -1;
    std::vector<std::string> lines = RunLines("--battles 2 --difficulty normal --save-dir '" + dir.string() + "'", status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(lines.size(), 3u);
    // rfind from position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(lines[0].rfind("result: win stars=", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("result: ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("campaign: battles=2 wins=", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" gems="), std::string::npos);

    // The difficulty was chosen on the screen and stored.
    EXPECT_NE(ReadFile(dir / "settings.kv").find("GameDiffcult=1"), std::string::npos);
    // The next run goes on with level 3: the first open level without stars.
    lines = RunLines("--battles 1 --save-dir '" + dir.string() + "'", status);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].rfind("result: win ", 0), 0u) << lines[0];
    const std::string progress = ReadFile(dir / "UserData_1.xml");
    size_t third = 0;
    // Each search starts one past the last hit, so three rounds stop at the third Star tag, the
    // one of level 3.
    for (int i = 0; i < 3; ++i) third = progress.find("<Star>", third + 1);
    ASSERT_NE(third, std::string::npos);
    // The eight characters take in the bracket after the digit, so the whole value has to be 0 to
    // match.
    EXPECT_NE(progress.compare(third, 8, "<Star>0<"), 0) << "level 3 was played and won";
    EXPECT_EQ(progress.compare(progress.find("<Star>", third + 1), 8, "<Star>0<"), 0) << "level 4 was not";
    std::filesystem::remove_all(dir);
}

TEST(Campaign, ALockedWorldEndsTheCampaignWithItsLine) {
    auto dir = std::filesystem::temp_directory_path() / ("siegeline-campaign-locked-" + std::to_string(::getpid()));
    int status = -1;
    std::vector<std::string> lines = RunLines("--world 3 --save-dir '" + dir.string() + "'", status);
    // No battle is fought, so the campaign line is the only output, with no result line before it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("campaign: battles=0 wins=0 stars=0 ", 0), 0u) << lines[0];
    std::filesystem::remove_all(dir);
}

TEST(Campaign, TurnsThePageToReachTheLevelItWants) {
    // Every level won but the third: level selection opens on the second page, where level 30 is,
    // and the player has to swipe back to the first page for level 3.
    auto dir = std::filesystem::temp_directory_path() / ("siegeline-campaign-page-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string text = "<World>";
    for (int level = 1; level <= 30; ++level)
        text += std::string("<Level><Difficult>") + (level == 3 ? "0" : "1") + "</Difficult><Star>" +
                (level == 3 ? "0" : "2") + "</Star></Level>";
    text += "</World>";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(dir / "UserData_1.xml") << text;
    int status = -1;
    std::vector<std::string> lines = RunLines("--battles 1 --save-dir '" + dir.string() + "'", status);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].rfind("result: win ", 0), 0u) << lines[0];
    const std::string progress = ReadFile(dir / "UserData_1.xml");
    size_t third = 0;
    for (int i = 0; i < 3; ++i) third = progress.find("<Star>", third + 1);
    ASSERT_NE(third, std::string::npos);
    EXPECT_NE(progress.compare(third, 8, "<Star>0<"), 0) << "level 3 was played and won";
    std::filesystem::remove_all(dir);
}
