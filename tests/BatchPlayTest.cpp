// Batch play through the game binary: one process plays every level and seed of the ranges, a
// line each, each battle exactly as a single run with that seed plays it; a world of levels a
// range never reaches is refused line by line with a failing exit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/BatchPlay.h"
#include "app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"

namespace {

struct GameRun {
    int status = -1;
    std::vector<std::string> lines;
};

GameRun Game(const std::string& args, const std::filesystem::path& saveDir) {
    const std::string cmd = std::string(SIEGELINE_BINARY) + " --headless --autoplay " + args + " --save-dir '" +
                            saveDir.string() + "' 2>/dev/null";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    r.status = pclose(p);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
    return r;
}

std::filesystem::path Fresh(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(BatchPlay, EachCombinationPlaysAsItsOwnRunWould) {
    const auto dir = Fresh("siegeline-batch");
    GameRun batch = Game("--world 2 --levels 4-5 --difficulty normal --seeds 3-4", dir / "batch");
    ASSERT_EQ(WEXITSTATUS(batch.status), 0);
    ASSERT_EQ(batch.lines.size(), 5u) << "four battles and the summary";

    int n = 0;
    for (int level : {4, 5})
        for (int seed : {3, 4}) {
            const std::string& line = batch.lines[n++];
            const std::string combination = " world=2 level=" + std::to_string(level) +
                                            " difficulty=normal seed=" + std::to_string(seed);
            ASSERT_GE(line.size(), combination.size());
            EXPECT_EQ(line.substr(line.size() - combination.size()), combination) << line;
            // The same battle alone, from a save folder of its own.
            GameRun single = Game("--world 2 --level " + std::to_string(level) + " --difficulty normal --seed " +
                                  std::to_string(seed),
                              dir / ("single-" + std::to_string(n)));
            ASSERT_EQ(single.lines.size(), 1u);
            EXPECT_EQ(single.lines[0] + combination, line);
        }
    EXPECT_EQ(batch.lines.back().rfind("batch: battles=4 wins=", 0), 0u) << batch.lines.back();
    EXPECT_NE(batch.lines.back().find(" max_rss_kb="), std::string::npos);
    std::filesystem::remove_all(dir);
}

// A level that is not there is no battle: one line for it, the others still played, and a run
// that could play nothing at all fails.
TEST(BatchPlay, LevelsThatAreNotThereAreRefused) {
    const auto dir = Fresh("siegeline-batch-refused");
    GameRun none = Game("--world 9 --levels 1-2", dir);
    EXPECT_EQ(WEXITSTATUS(none.status), 1);
    ASSERT_EQ(none.lines.size(), 3u);
    EXPECT_EQ(none.lines[0], "result: refused world=9 level=1 difficulty=easy seed=1");
    EXPECT_EQ(none.lines[1], "result: refused world=9 level=2 difficulty=easy seed=1");
    EXPECT_EQ(none.lines[2].rfind("batch: battles=0 wins=0 stars=0 refused=2", 0), 0u);

    GameRun single = Game("--world 9 --level 1 --seed 1", dir);
    EXPECT_EQ(WEXITSTATUS(single.status), 1) << "a battle that cannot open must not report success";
    EXPECT_TRUE(single.lines.empty());
    std::filesystem::remove_all(dir);
}

} // namespace

// What a batch saves is owed to the disk only until its next result line goes out; once the batch
// is over, saves are durable at once again. A folder whose owed flush fails is named.
TEST(BatchPlay, SavesAreDurableByEachResultLineAndAtOnceAfterTheBatch) {
    using namespace platform;
    Log::SetStderr(false);
    Log::StartCapture();
    FlushDeferredFolders(); // nothing owed from other tests
    const std::filesystem::path dir = Fresh("siegeline-batch-flush");
    std::filesystem::create_directories(dir);
    KeyValueStore prefs((dir / "settings.kv").string());
    CommandLine options;
    options.world = 1;
    options.levelsFrom = options.levelsTo = 1;
    {
        BatchPlay batch(options, prefs);
        prefs.SetInt("GemUser", 11);
        ASSERT_TRUE(prefs.Save());
        std::filesystem::remove_all(dir);
        Log::ClearCaptured();
        EXPECT_EQ(batch.Record("result: win stars=3"), "result: win stars=3 world=1 level=1 difficulty=easy seed=1");
        EXPECT_TRUE(Log::CapturedContains("could not flush the save folder " + dir.string())) << "flushed before the line";
        std::filesystem::create_directories(dir);
        Log::ClearCaptured();
    }
    EXPECT_TRUE(Log::Captured().empty()) << "the line's flush took all that was owed";
    prefs.SetInt("GemUser", 12);
    ASSERT_TRUE(prefs.Save());
    std::filesystem::remove_all(dir);
    FlushDeferredFolders();
    EXPECT_TRUE(Log::Captured().empty()) << "after the batch a save flushes its folder itself";
    Log::StopCapture();
    Log::SetStderr(true);
}
