// The game killed at random moments, a few hundred times, over one save folder: while it starts,
// while it saves, in the middle of battles and while it replays a lost battle. After every kill
// every file must read, and no level once won may have lost its win.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "app/BattleJournal.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/XmlDocument.h"
#include "platform/storage/XmlNode.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 300;

// Every save file as the game would read it; a failure names the file and the reason.
void ExpectEveryFileReads(const fs::path& dir, std::set<int>& won, int kill) {
    SCOPED_TRACE("after kill " + std::to_string(kill));
    if (std::optional<std::string> kv = platform::ReadFile((dir / "settings.kv").string())) {
        std::map<std::string, int> values;
        std::string problem;
        EXPECT_TRUE(platform::KeyValueStore::Parse(*kv, values, problem)) << "settings.kv: " << problem;
    }
    for (int w = 1; w <= 6; ++w) {
        const std::string name = "UserData_" + std::to_string(w) + ".xml";
        std::optional<std::string> text = platform::ReadFile((dir / name).string());
        if (!text) continue; // not written yet: the first start was killed before it
        platform::XmlDocument doc;
        ASSERT_TRUE(doc.Parse(*text)) << name;
        platform::XmlNode root = doc.Root();
        ASSERT_EQ(root.ChildCount(), 30) << name;
        if (w != 1) continue;
        for (int level = 0; level < 30; ++level) {
            const std::string stars = root.Child(level).Child(1).InnerText();
            ASSERT_TRUE(stars.size() == 1 && stars[0] >= '0' && stars[0] <= '3') << name << " level " << level + 1;
            if (stars != "0") won.insert(level);
            else
                EXPECT_FALSE(won.count(level)) << "the win of level " << level + 1 << " was lost";
        }
    }
    if (std::optional<std::string> journal = platform::ReadFile((dir / "battle.journal").string())) {
        std::string problem;
        EXPECT_TRUE(BattleJournal::Parse(*journal, problem)) << "battle.journal: " << problem;
    }
}

TEST(KillTest, KilledAtRandomMomentsTheSavesAlwaysReadAndNoWinIsLost) {
    platform::Log::SetStderr(false);
    const fs::path dir = fs::temp_directory_path() / ("siegeline-kill-" + std::to_string(::getpid()));
    const std::string out = dir.string() + ".out";
    fs::remove_all(dir);
    std::mt19937 random(20261225);

    // A whole battle here, start-up included, sets the range of the kill times.
    auto battle = [&](int seed, int level, const char* difficulty) {
        return std::vector<std::string>{"--headless", "--resume", "--autoplay", "--seed", std::to_string(seed),
                                        "--world", "1", "--level", std::to_string(level), "--difficulty",
                                        difficulty, "--save-dir", dir.string()};
    };
    ASSERT_EQ(gameprocess::RunGame(battle(1, 1, "easy"), out).exitCode, 0); // the first start makes the files
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(gameprocess::RunGame(battle(1, 2, "easy"), out).exitCode, 0);
    // The window follows the machine: a loaded one (a parallel build, the sanitizers) runs slower.
    double whole = std::max(0.02, gameprocess::SecondsSince(t0));

    std::set<int> won;
    int killedInFlight = 0, finishedFirst = 0;
    const char* difficulties[] = {"easy", "normal", "hard"};
    for (int kill = 0; kill < kKills; ++kill) {
        const int level = static_cast<int>(random() % 30) + 1;
        // Now and then a longer one, so battles get won and the kill lands in the saves of the win.
        std::uniform_real_distribution<double> when(0.0, whole * (kill % 5 == 4 ? 3.0 : 1.3));
        {
            const auto started = std::chrono::steady_clock::now();
            gameprocess::Game g(battle(kill + 2, level, difficulties[random() % 3]), out);
            ASSERT_TRUE(g.Started());
            g.EndsWithin(when(random));
            g.Kill();
            gameprocess::Result r = g.Wait();
            if (r.exitCode == -1) {
                ++killedInFlight;
            } else {
                ++finishedFirst;
                whole = std::max(0.02, 0.7 * whole + 0.3 * gameprocess::SecondsSince(started) * 0.8);
            }
        }
        ExpectEveryFileReads(dir, won, kill);
        if (HasFatalFailure()) break;
    }

    // One quiet start after all that: it clears what the kills left half-written.
    ASSERT_EQ(gameprocess::RunGame({"--headless", "--frames", "2", "--save-dir", dir.string()}, out).exitCode, 0);
    ExpectEveryFileReads(dir, won, kKills);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    std::printf("kill test: %d runs, %d killed in flight, %d ended before their kill; %zu levels won and kept\n", kKills,
                killedInFlight, finishedFirst, won.size());
    EXPECT_GT(killedInFlight, kKills / 3) << "too few kills landed while the game ran";
    fs::remove_all(dir);
    fs::remove(out);
}

} // namespace
