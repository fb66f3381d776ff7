// The built-in player, through the game binary exactly as a script would run it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A status of -1 with empty output means the process could not be started.
struct AutoplayRun {
    int status = -1;
    std::string out;
};

// The folder is single-quoted for the shell, so spaces in it survive but a quote would end it
// early. Stderr is discarded, leaving only the result text in out.
AutoplayRun Autoplay(int level, const std::string& difficulty, const std::string& saveDir) {
    std::string cmd = std::string(SIEGELINE_BINARY) + " --headless --autoplay --seed 1 --world 1 --level " +
                      std::to_string(level) + " --difficulty " + difficulty + " --save-dir '" + saveDir + "' 2>/dev/null";
    AutoplayRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    // Waits for the game to end and gives a wait status, so callers need WEXITSTATUS to get the
    // exit code.
    r.status = pclose(p);
    return r;
}

} // namespace

TEST(AutoPlay, WinsTheFirstTenthAndLastLevelOfWorldOneOnEasy) {
    auto dir = std::filesystem::temp_directory_path() / ("siegeline-autoplay-" + std::to_string(::getpid()));
    for (int level : {1, 10, 30}) {
        AutoplayRun r = Autoplay(level, "easy", dir.string());
        EXPECT_EQ(WEXITSTATUS(r.status), 0) << "level " << level;
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        EXPECT_EQ(r.out.rfind("result: win stars=", 0), 0u) << "level " << level << ": " << r.out;
        EXPECT_NE(r.out.find(" waves="), std::string::npos);
        EXPECT_NE(r.out.find(" sim_seconds="), std::string::npos);
    }
    // The wins were stored like any player's.
    EXPECT_TRUE(std::filesystem::exists(dir / "UserData_1.xml"));
    std::filesystem::remove_all(dir);
}

TEST(AutoPlay, TheSameSeedPlaysTheSameBattle) {
    auto dir = std::filesystem::temp_directory_path() / ("siegeline-replay-" + std::to_string(::getpid()));
    // Separate save folders keep the first run's stored progress from influencing the second.
    AutoplayRun a = Autoplay(12, "normal", (dir / "a").string());
    AutoplayRun b = Autoplay(12, "normal", (dir / "b").string());
    ASSERT_EQ(a.out.rfind("result: ", 0), 0u) << a.out;
    EXPECT_EQ(a.out, b.out) << "kills, hearts, coins and the simulated seconds must all agree";
    std::filesystem::remove_all(dir);
}
