// The battle journal: what it keeps, what it refuses, and when a battle's journal goes away.
#include "app/BattleJournal.h"
#include "app/BattleRecorder.h"
#include "app/JournalWriter.h"

#include "StorageTestFolder.h"
#include "battle/TheGameConfig.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/storage/Resources.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// The start shared by the tests here. One store key holds a space-free name with '=' and a line
// break in it, and its value is negative, so a header that wrote keys raw would not read back. The
// damage cases search the header text for world=2, GemUser=17 and random=0123; change these values
// and those searches must change too.
JournalStart SomeStart() {
    JournalStart s;
    s.world = 2;
    s.level = 7;
    s.difficulty = 2;
    s.timeScale = 1;
    s.random = {42, 0x0123456789abcdefull, 0xfedcba9876543210ull};
    s.store = {{"GemUser", 17}, {"Skill=Odd\nKey", -3}};
    return s;
}

// One half of a tap: the pointer goes down or comes up in this frame, not both. A whole tap takes
// two frames, first with true, then with false.
RawInput Tap(bool down, float x, float y) {
    RawInput in;
    in.pointerDown = down;
    in.pointerUp = !down;
    in.pointerX = x;
    in.pointerY = y;
    return in;
}

class BattleJournalTest : public ::testing::Test {
protected:
    void SetUp() override { Log::StartCapture(); }
    void TearDown() override { Log::StopCapture(); }
    std::string Path() const { return folder_ / "battle.journal"; }
    storage_test::TestFolder folder_;
};

TEST_F(BattleJournalTest, WhatIsWrittenReadsBackExactly) {
    JournalWriter w;
    ASSERT_TRUE(w.Create(Path(), SomeStart()));
    const double odd = 0.0171234567891234; // a desktop frame: every bit of it must come back
    // These fill entries 0 to 74. The tap takes 75 and 76, the pause 77, the back key 78 and the
    // last plain frame 79. That makes 80 entries but 79 frames, as a pause is an entry and not a
    // frame.
    for (int i = 0; i < 75; ++i) w.Frame(1.0 / 60.0, RawInput{});
    w.Frame(odd, Tap(true, 1234.56789f, 0.1f));
    w.Frame(odd, Tap(false, 1234.56789f, 0.1f));
    w.Pause();
    RawInput back;
    back.backKeyDown = true;
    back.focusLost = true;
    w.Frame(1.0 / 60.0, back);
    w.Frame(1.0 / 60.0, RawInput{});
    w.Close();

    std::string problem;
    std::optional<BattleJournal> j = BattleJournal::Parse(folder_.Read("battle.journal"), problem);
    ASSERT_TRUE(j) << problem;
    EXPECT_EQ(j->start.world, 2);
    EXPECT_EQ(j->start.level, 7);
    EXPECT_EQ(j->start.difficulty, 2);
    EXPECT_EQ(j->start.random.s0, 0x0123456789abcdefull);
    EXPECT_EQ(j->start.random.s1, 0xfedcba9876543210ull);
    EXPECT_EQ(j->start.store, SomeStart().store);
    EXPECT_EQ(j->FrameCount(), 79);
    ASSERT_EQ(j->entries.size(), 80u);
    // Compared without a tolerance on purpose: a frame length that came back only nearly the same
    // would let a replayed battle drift from the one played.
    EXPECT_EQ(j->entries[74].seconds, 1.0 / 60.0);
    EXPECT_EQ(j->entries[75].seconds, odd);
    EXPECT_EQ(j->entries[75].flags, kDown);
    EXPECT_EQ(j->entries[75].x, 1234.56789f);
    EXPECT_EQ(j->entries[76].flags, kUp);
    EXPECT_EQ(j->entries[77].kind, JournalEntry::Kind::Pause);
    EXPECT_EQ(j->entries[78].flags, kBack | kFocusLost);
    // The valid part reaches to the end of the file, so no byte that the writer put there was left
    // over by the parser.
    EXPECT_EQ(j->validBytes, folder_.Read("battle.journal").size());
}

TEST_F(BattleJournalTest, DamagedOrForeignJournalsAreRefusedWithAReason) {
    // The smallest sound journal: a header, a frame length of 1/60 second written in hexadecimal
    // so that no bit is lost, and a run of three frames of that length.
    const std::string good = BattleJournal::HeaderText(SomeStart()) + "d 0x1.1111111111111p-6\nf 3\n";
    // Swaps the first place where the text occurs. The text must be there: otherwise find gives
    // npos and replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each case spoils one thing, and its last field is a piece of the reason that Parse must
    // give. The changed values keep their length and stay well-formed, so only a checksum can tell
    // them from the real ones.
    const struct {
        const char* what;
        std::string text;
        const char* problem;
    } cases[] = {
        {"empty", "", "not a battle journal"},
        {"another program's file", "<xml/>\n", "not a battle journal"},
        {"a later version", replaced("journal 1", "journal 2"), "unsupported journal version"},
        {"world out of range", replaced("world=2", "world=0"), "battle line is malformed"},
        {"a changed store value", replaced("GemUser=17", "GemUser=99"), "store's values are damaged"},
        {"a changed random state", replaced("random=0123", "random=1123"), "does not match its checksum"},
        {"cut inside the header", good.substr(0, good.find("crc32")), "cut short"},
        {"garbage among the frames", good + "zz 1\nf 1\n", "line"},
        {"a frame count that is no number", good + "f lots\n", "line"},
        {"a tap before any frame length", BattleJournal::HeaderText(SomeStart()) + "i 1 5 5\n", "line"},
        {"an endless frame", good + "d 0x1p+20\n", "line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a reason left by the case before cannot satisfy the check.
        std::string problem;
        EXPECT_FALSE(BattleJournal::Parse(c.text, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // A kill in the middle of a line: the frames before it stand, and writing goes on after them.
    std::string problem;
    std::optional<BattleJournal> cut = BattleJournal::Parse(good + "i 1 96", problem);
    ASSERT_TRUE(cut) << problem;
    EXPECT_EQ(cut->FrameCount(), 3);
    // The valid length stops before the unfinished "i 1 96", which has no line end.
    EXPECT_EQ(cut->validBytes, good.size());
    folder_.Write("battle.journal", good + "i 1 96");
    JournalWriter w;
    // Writing goes on from the valid length, not from the end of the file; otherwise the new text
    // would be joined to the unfinished line. The three old frames and the new one give the 4
    // expected below.
    ASSERT_TRUE(w.Continue(Path(), cut->validBytes, 1.0 / 60.0));
    w.Frame(1.0 / 60.0, Tap(true, 5, 6));
    w.Close();
    std::optional<BattleJournal> more = BattleJournal::Parse(folder_.Read("battle.journal"), problem);
    ASSERT_TRUE(more) << problem;
    EXPECT_EQ(more->FrameCount(), 4);
}

TEST_F(BattleJournalTest, TheBuiltInPlayersJournalGathersItsLinesAndEndsTheSame) {
    // Plays frames from up to, but not including, to, with a press at 7, 47, 87 and so on and the
    // release one frame later. The frame length changes at 500, so the journal holds runs broken
    // by taps and by a new length. The numbering carries over between calls, which makes both
    // writers get the same input.
    auto play = [&](JournalWriter& w, int from, int to) {
        for (int i = from; i < to; ++i) {
            RawInput in;
            if (i % 40 == 7) in = Tap(true, static_cast<float>(i), 2.5f);
            if (i % 40 == 8) in = Tap(false, static_cast<float>(i), 2.5f);
            w.Frame(i < 500 ? 1.0 / 60.0 : 0.02, in);
        }
    };
    // Written without gathering, this journal is the reference that the gathered one must equal
    // byte for byte.
    JournalWriter plain;
    ASSERT_TRUE(plain.Create(Path(), SomeStart()));
    play(plain, 0, 1000);
    plain.Pause();
    play(plain, 1000, 1010);
    plain.Close();
    const std::string expected = folder_.Read("battle.journal");

    JournalWriter w;
    w.SetGathering(true);
    ASSERT_TRUE(w.Create(Path(), SomeStart()));
    play(w, 0, 1000);
    // Going to the background brings what was gathered onto the disk, whole lines only.
    w.Sync();
    std::string problem;
    std::optional<BattleJournal> mid = BattleJournal::Parse(folder_.Read("battle.journal"), problem);
    ASSERT_TRUE(mid) << problem;
    EXPECT_EQ(mid->validBytes, folder_.Read("battle.journal").size());
    // The last tap ends at frame 968, so frames 969 to 999 are 31 plain ones with nothing after
    // them to close the run. Sync has to write them out as well for the count to reach 1000.
    EXPECT_EQ(mid->FrameCount(), 1000);
    w.Pause();
    play(w, 1000, 1010);
    w.Close();
    EXPECT_EQ(folder_.Read("battle.journal"), expected);
    // The header went in as a save does, by a temporary file renamed over; none is left behind.
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"battle.journal"});
}

class BattleRecorderTest : public BattleJournalTest {
protected:
    void SetUp() override {
        BattleJournalTest::SetUp();
        // The level indexes are static and outlive a test, so they are reset before and after each
        // one.
        StaticState::ResetAll();
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    }
    void TearDown() override {
        StaticState::ResetAll();
        BattleJournalTest::TearDown();
    }
    // Looks at the same directory as folder_, which exists by now because base class members are
    // built first. The recorder is built from the two members above it, so this order of
    // declaration must stay.
    PersistentFolder folder{folder_.Path().string()};
    KeyValueStore prefs{folder_ / "settings.kv"};
    BattleRecorder recorder{folder, prefs};
};

// Finished, abandoned or restarted: no journal is left to offer a battle that is over.
TEST_F(BattleRecorderTest, EveryBattleHasItsOwnJournalUntilItEnds) {
    // Both indexes count from 0 while the journal counts from 1: index 4 is read back as level 5.
    TheIndexLevelManager::INDEX_WORKD = 0;
    TheIndexLevelManager::INDEX_LEVEL = 4;
    prefs.SetInt("GemUser", 33);
    recorder.OnSceneLoading("Gameplay");
    EXPECT_TRUE(recorder.InBattle());
    for (int i = 0; i < 40; ++i) recorder.Record(1.0 / 60.0, RawInput{});
    // The battle is still being recorded; Sync brings its frames into the file so that it can be
    // read here.
    recorder.Sync();
    std::string problem;
    std::optional<BattleJournal> j = BattleJournal::Parse(folder_.Read("battle.journal"), problem);
    ASSERT_TRUE(j) << problem;
    EXPECT_EQ(j->start.level, 5);
    EXPECT_EQ(j->start.store.at("GemUser"), 33);
    EXPECT_EQ(j->FrameCount(), 40);

    recorder.OnSceneLoading("Gameplay"); // restarted
    j = BattleJournal::Parse(folder_.Read("battle.journal"), problem);
    ASSERT_TRUE(j) << problem;
    EXPECT_EQ(j->FrameCount(), 0);

    recorder.OnSceneLoading("LevelSelection"); // abandoned
    EXPECT_FALSE(recorder.InBattle());
    EXPECT_FALSE(std::filesystem::exists(Path()));

    recorder.OnSceneLoading("Gameplay");
    recorder.EndBattleNow(); // played to its end
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(BattleRecorderTest, ALostBattleIsOfferedAndAnOfferNotTakenUpKeepsItsJournal) {
    JournalWriter w;
    JournalStart s = SomeStart();
    // A level that ships, unlike the one in the test below, so the journal can be offered.
    s.world = 1;
    s.level = 3;
    ASSERT_TRUE(w.Create(Path(), s));
    w.Frame(1.0 / 60.0, RawInput{});
    w.Close();
    const std::string text = folder_.Read("battle.journal");

    ASSERT_TRUE(recorder.FindLostBattle());
    EXPECT_EQ(recorder.LostBattle()->start.level, 3);
    // Must come before the scene loads: without it, loading Gameplay starts a new journal in place
    // of the old one, as the restart in the test above shows.
    recorder.HoldRecording(true);
    recorder.OnSceneLoading("Gameplay"); // the first scene, under the offer
    EXPECT_EQ(folder_.Read("battle.journal"), text);
    recorder.DiscardLostBattle();
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(BattleRecorderTest, ADamagedOrForeignJournalIsKeptAsideWithOneLine) {
    JournalStart foreign = SomeStart();
    foreign.world = 1;
    foreign.level = 99; // no such level ships
    // The first text breaks off inside the header and cannot be parsed. The second is a
    // well-formed header whose level does not exist, so it is turned down only after parsing.
    for (const std::string& text : {std::string("siegeline-journal 1\nbattle wo"), BattleJournal::HeaderText(foreign)}) {
        folder_.Write("battle.journal", text);
        // Cleared on each pass, so the count of one line below belongs to this journal alone.
        Log::ClearCaptured();
        EXPECT_FALSE(recorder.FindLostBattle());
        EXPECT_FALSE(recorder.LostBattle());
        int lines = 0;
        for (const std::string& line : Log::Captured()) lines += line.find("battle journal") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(Log::CapturedContains("the game starts normally"));
        EXPECT_FALSE(std::filesystem::exists(Path()));
    }
    // The second journal gets the next number and leaves the one kept before it as it was.
    EXPECT_EQ(folder_.Read("battle.journal.corrupt-1"), "siegeline-journal 1\nbattle wo");
    EXPECT_EQ(folder_.Read("battle.journal.corrupt-2"), BattleJournal::HeaderText(foreign));
}

} // namespace
