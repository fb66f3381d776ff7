// A battle killed at any moment comes back, through the game binary, exactly where its journal ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "GameProcess.h"
#include "app/BattleJournal.h"
#include "platform/storage/AtomicFile.h"

namespace fs = std::filesystem;
using gameprocess::Game;
using gameprocess::RunGame;

namespace {

fs::path Scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("siegeline-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::vector<std::string> Battle(const fs::path& dir) {
    return {"--headless", "--autoplay", "--seed", "11", "--world", "1", "--level", "8", "--difficulty", "normal",
            "--save-dir", dir.string()};
}

std::string HashLine(const std::string& out) {
    size_t at = out.find("battle-hash ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST(ResumeGame, ABattleKilledAtSeveralMomentsResumesToTheSameState) {
    const fs::path root = Scratch("resume");
    const std::string out = (root / "out.txt").string();
    ASSERT_EQ(RunGame(Battle(root / "whole"), out).exitCode, 0);
    EXPECT_FALSE(fs::exists(root / "whole" / "battle.journal")) << "a finished battle keeps no journal";

    int compared = 0;
    // Killed once its journal has grown this far past the start of the battle: early, mid-wave, late.
    for (int grown : {40, 400, 1000, 1700, 2400}) {
        const fs::path dir = root / ("killed-" + std::to_string(grown));
        const fs::path journal = dir / "battle.journal";
        {
            Game g(Battle(dir), out);
            size_t start = 0;
            for (int wait = 0; wait < 20000; ++wait) {
                std::error_code ec;
                size_t size = fs::file_size(journal, ec);
                if (!ec && start == 0) start = size;
                if (!ec && size >= start + static_cast<size_t>(grown)) break;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            g.Kill();
        }
        std::optional<std::string> text = platform::ReadFile(journal.string());
        if (!text) continue; // killed before the battle began or after it ended
        std::string problem;
        std::optional<BattleJournal> j = BattleJournal::Parse(*text, problem);
        ASSERT_TRUE(j) << problem;
        const int frames = j->FrameCount();
        if (frames == 0) continue;

        const std::string n = std::to_string(frames);
        gameprocess::Result resumed =
            RunGame({"--headless", "--resume", "--hash-at", n, "--frames", "1", "--save-dir", dir.string()}, out);
        // From a fresh folder each time: two kills can end on the same frame, and a reference
        // battle played to its end leaves its win and coins behind for the next one.
        fs::remove_all(root / ("reference-" + n));
        std::vector<std::string> reference = Battle(root / ("reference-" + n));
        reference.insert(reference.end(), {"--hash-at", n});
        gameprocess::Result straight = RunGame(reference, out);
        EXPECT_NE(HashLine(straight.out), "") << straight.out;
        EXPECT_EQ(HashLine(resumed.out), HashLine(straight.out)) << "killed after " << n << " frames";
        ++compared;
        std::printf("killed after %d battle frames: resumed state %s\n", frames,
                    HashLine(resumed.out) == HashLine(straight.out) ? "matches" : "DIFFERS");

        // Resumed, played on a while and closed: the journal goes on, and a second replay passes
        // through the same state the first resumed run had.
        const std::string later = std::to_string(frames + 600);
        gameprocess::Result onward = RunGame({"--headless", "--resume", "--autoplay", "--frames", "700", "--hash-at",
                                              later, "--save-dir", dir.string()},
                                             out);
        gameprocess::Result again = RunGame(
            {"--headless", "--resume", "--hash-at", later, "--frames", "1", "--save-dir", dir.string()}, out);
        if (onward.out.find("result: ") == std::string::npos) { // the battle may have ended in those 700 frames
            EXPECT_NE(HashLine(onward.out), "") << onward.out;
            EXPECT_EQ(HashLine(again.out), HashLine(onward.out)) << "resumed twice, at frame " << later;
        }

        // And the resumed battle plays on to its end with the built-in player, its journal gone.
        gameprocess::Result finished = RunGame({"--headless", "--resume", "--autoplay", "--save-dir", dir.string()}, out);
        EXPECT_EQ(finished.out.rfind("result: ", 0), 0u) << finished.out;
        EXPECT_FALSE(fs::exists(dir / "battle.journal"));
    }
    EXPECT_GE(compared, 2) << "too few kills landed inside the battle";
    fs::remove_all(root);
}

// Through the real screens (menu, world and level selection) and a few won battles first: the
// battle the kill interrupts still comes back exactly.
TEST(ResumeGame, ACampaignKilledMidBattleResumesToTheSameState) {
    const fs::path root = Scratch("resume-campaign");
    const std::string out = (root / "out.txt").string();
    const fs::path dir = root / "killed";
    const std::vector<std::string> campaign{"--headless", "--autoplay", "--campaign", "--seed", "4", "--battles", "3"};
    {
        std::vector<std::string> args = campaign;
        args.insert(args.end(), {"--save-dir", dir.string()});
        Game g(args, out);
        // The third battle, some way in.
        for (int wait = 0; wait < 100000; ++wait) {
            std::optional<std::string> text = platform::ReadFile(out);
            std::optional<std::string> journal = platform::ReadFile((dir / "battle.journal").string());
            if (text && std::count(text->begin(), text->end(), '\n') >= 2 && journal && journal->size() > 900) break;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        g.Kill();
    }
    std::optional<std::string> text = platform::ReadFile((dir / "battle.journal").string());
    ASSERT_TRUE(text) << "the campaign ended before the kill";
    std::string problem;
    std::optional<BattleJournal> j = BattleJournal::Parse(*text, problem);
    ASSERT_TRUE(j) << problem;
    const std::string n = std::to_string(j->FrameCount());
    gameprocess::Result resumed =
        RunGame({"--headless", "--resume", "--hash-at", n, "--frames", "1", "--save-dir", dir.string()}, out);
    std::vector<std::string> reference = campaign;
    reference.insert(reference.end(), {"--hash-at", n, "--save-dir", (root / "reference").string()});
    gameprocess::Result straight = RunGame(reference, out);
    const std::string line = HashLine(resumed.out);
    ASSERT_NE(line, "") << resumed.out;
    EXPECT_NE(straight.out.find(line), std::string::npos) << line << " not among\n" << straight.out;
    fs::remove_all(root);
}

TEST(ResumeGame, AReplayEndsWithItsBattleAndPrintsTheSameResultLine) {
    const fs::path root = Scratch("replay-end");
    const std::string record = (root / "battle.rec").string();
    std::vector<std::string> played = Battle(root / "played");
    played.insert(played.end(), {"--record", record});
    gameprocess::Result first = RunGame(played, (root / "a.txt").string());
    ASSERT_EQ(first.out.rfind("result: ", 0), 0u) << first.out;
    // No --frames and no built-in player: the replay itself must know when the battle is over.
    gameprocess::Result replayed = RunGame({"--headless", "--seed", "11", "--world", "1", "--level", "8", "--difficulty",
                                            "normal", "--replay", record, "--save-dir", (root / "replayed").string()},
                                           (root / "b.txt").string());
    EXPECT_EQ(replayed.exitCode, 0);
    EXPECT_EQ(replayed.out, first.out);
    fs::remove_all(root);
}

TEST(ResumeGame, ADamagedJournalIsRefusedAndTheGameStartsNormally) {
    const fs::path dir = Scratch("badjournal");
    platform::WriteFileAtomic((dir / "battle.journal").string(), "siegeline-journal 1\nbattle world=1 lev\n");
    gameprocess::Result r = RunGame({"--headless", "--resume", "--frames", "5", "--save-dir", dir.string()},
                                (dir / "out.txt").string());
    EXPECT_EQ(r.exitCode, 0);
    std::optional<std::string> log = platform::ReadFile((dir / "siegeline.log").string());
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("battle journal " + (dir / "battle.journal").string() + " is refused"), std::string::npos);
    EXPECT_NE(log->find("no interrupted battle to resume"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "battle.journal.corrupt-1"));
    fs::remove_all(dir);
}

} // namespace
