// The save folder as two copies of the game and a crash see it, through the game binary.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/FolderLock.h"
#include "platform/storage/XmlDocument.h"
#include "platform/storage/XmlNode.h"

namespace {

namespace fs = std::filesystem;

// One run of the game binary, from launch to collected results. Start opens the pipe and returns
// at once, so a test can have two runs alive together; out, err and the wait status are filled
// only by Finish, which must therefore come before any check on them.
struct GameRun {
    FILE* pipe = nullptr;
    std::string out, err, errFile;
    int status = -1;
};

void Start(GameRun& r, const std::string& args, const fs::path& errFile) {
    r.errFile = errFile.string();
    // popen carries only standard output, so standard error goes to a file of its own and the two
    // can be checked apart.
    std::string cmd = std::string(SIEGELINE_BINARY) + " " + args + " 2>'" + r.errFile + "'";
    r.pipe = popen(cmd.c_str(), "r");
}

void Finish(GameRun& r) {
    char buf[512];
    while (r.pipe && fgets(buf, sizeof buf, r.pipe)) r.out += buf;
    // pclose waits for the run to end, which also means the error file is complete when it is read
    // below. The value is a wait status, so callers unpack it with WEXITSTATUS; -1 means the pipe
    // never opened.
    r.status = r.pipe ? pclose(r.pipe) : -1;
    std::ifstream in(r.errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int> StarsOfWorldOne(const fs::path& dir) {
    std::ifstream in(dir / "UserData_1.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::XmlDocument doc;
    std::vector<int> stars;
    if (!doc.Parse(text)) return stars;
    platform::XmlNode root = doc.Root();
    // The star count is the second child of each level node, after the difficulty. Text that does
    // not parse gives an empty list, which the caller's size check turns into a failure.
    for (int i = 0; i < root.ChildCount(); ++i) stars.push_back(std::atoi(root.Child(i).Child(1).InnerText().c_str()));
    return stars;
}

TEST(SaveFolder, TwoCopiesOnOneFolderNeverLoseAWin) {
    const fs::path dir = fs::temp_directory_path() / ("siegeline-twocopies-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    int refused = 0;
    std::vector<int> won; // level indices some run reported won
    for (int pair = 0; pair < 50; ++pair) {
        GameRun a, b;
        // Each pair plays two neighbouring levels, so the copies never compete for the same entry:
        // pair 0 plays 1 and 2, pair 14 plays 29 and 30, and pair 15 starts over at 1 and 2 with a
        // new seed.
        const int levelA = (pair % 15) * 2 + 1, levelB = levelA + 1;
        auto args = [&](int level) {
            return "--headless --autoplay --seed " + std::to_string(pair) + " --world 1 --level " +
                   std::to_string(level) + " --difficulty easy --save-dir '" + dir.string() + "'";
        };
        // Both runs start before either is waited for; finishing the first one here would remove
        // the overlap under test. The error files lie beside the save folder, not in it.
        Start(a, args(levelA), dir.string() + ".a.err");
        Start(b, args(levelB), dir.string() + ".b.err");
        Finish(a);
        Finish(b);
        for (GameRun* r : {&a, &b}) {
            const int level = r == &a ? levelA : levelB;
            // Exit code 3 is the refusal. Either copy may get it, depending on which reaches the
            // folder first.
            if (WEXITSTATUS(r->status) == 3) {
                ++refused;
                EXPECT_TRUE(r->out.empty());
                EXPECT_NE(r->err.find("is already using the save folder"), std::string::npos) << r->err;
                continue;
            }
            ASSERT_EQ(WEXITSTATUS(r->status), 0) << r->err;
            // Only output that begins with the win line counts, stored as a zero-based index to
            // match the star list.
            if (r->out.rfind("result: win", 0) == 0) won.push_back(level - 1);
        }
        const std::vector<int> stars = StarsOfWorldOne(dir);
        ASSERT_EQ(stars.size(), 30u);
        // All wins so far are checked again after every pair, so a save that overwrites an older
        // win with stale progress is caught at the pair that did it.
        for (int level : won) EXPECT_GT(stars[static_cast<size_t>(level)], 0) << "the win of level " << level + 1 << " was lost";
    }
    std::printf("two copies on one folder: 50 pairs, %d second copies refused, %zu wins all kept\n", refused, won.size());
    // Without at least one refusal the runs merely took turns, and the kept wins would prove
    // nothing about sharing.
    EXPECT_GT(refused, 0) << "the two copies never overlapped; the lock was not exercised";
    EXPECT_FALSE(won.empty());
    fs::remove_all(dir);
    fs::remove(dir.string() + ".a.err");
    fs::remove(dir.string() + ".b.err");
}

TEST(SaveFolder, ASecondCopyTouchesNothingInTheFolder) {
    const fs::path dir = fs::temp_directory_path() / ("siegeline-refused-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    GameRun first;
    // A short run fills the folder first, so the snapshots have real files to compare.
    Start(first, "--headless --frames 3 --save-dir '" + dir.string() + "'", dir.string() + ".err");
    Finish(first);
    ASSERT_EQ(WEXITSTATUS(first.status), 0);
    auto snapshot = [&] {
        std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            // The write time is kept with the bytes, so rewriting a file with identical content
            // also counts as touching it.
            files[e.path().filename().string()] = {
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                fs::last_write_time(e.path())};
        }
        return files;
    };
    // The test process itself holds the lock, which is why the refusal must name this process's
    // id. It is taken before the first snapshot, so whatever locking does to the folder is not
    // blamed on the second copy.
    platform::FolderLock holder; // the first copy, still playing
    ASSERT_EQ(holder.Acquire(dir.string()), platform::FolderLock::Result::Acquired);
    const auto before = snapshot();
    GameRun second;
    Start(second, "--headless --autoplay --world 1 --level 1 --save-dir '" + dir.string() + "'", dir.string() + ".err");
    Finish(second);
    EXPECT_EQ(WEXITSTATUS(second.status), 3);
    EXPECT_NE(second.err.find("(process " + std::to_string(::getpid()) + ") is already using the save folder"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << "one clear line: " << second.err;
    EXPECT_EQ(snapshot(), before);
    fs::remove_all(dir);
    fs::remove(dir.string() + ".err");
}

TEST(SaveFolder, TheLogBeginsWithTheRunLineAndKeepsThePreviousRun) {
    const fs::path dir = fs::temp_directory_path() / ("siegeline-logline-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The runs use seeds 40 and 41, which tell their logs apart: the second must own the current
    // log and the first the one ending in .1.
    for (int run = 0; run < 2; ++run) {
        GameRun r;
        Start(r, "--headless --frames 3 --seed " + std::to_string(40 + run) + " --save-dir '" + dir.string() + "'",
              dir.string() + ".err");
        Finish(r);
        ASSERT_EQ(WEXITSTATUS(r.status), 0);
    }
    auto firstLine = [](const fs::path& file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    };
    const std::string now = firstLine(dir / "siegeline.log");
    EXPECT_NE(now.find(" siegeline " SIEGELINE_VERSION " seed=41 options: --headless --frames 3 --seed 41"),
              std::string::npos)
        << now;
    // Position 0 is required, not just a match somewhere: the line opens with its level tag and
    // then the year's first digits.
    EXPECT_EQ(now.find("[info] 20"), 0u) << "the time comes first: " << now;
    EXPECT_NE(firstLine(dir / "siegeline.log.1").find("seed=40"), std::string::npos);
    fs::remove_all(dir);
    fs::remove(dir.string() + ".err");
}

} // namespace
