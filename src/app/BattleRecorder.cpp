/*
 * Writes a battle to a journal frame by frame, and after an interrupted run plays that journal
 * back as input until the battle stands where it stopped. A found journal waits in lost_. The next
 * load of the battle scene moves it into replay_ once the starting state is back, or, if it was
 * not taken up and recording is not held, starts a new journal instead. A replayed frame goes
 * through NextReplayFrame, Record and AfterFrame in that order. When the entries run out,
 * AfterFrame lets the writer carry on in the same file.
 */
#include "app/BattleRecorder.h"

#include "app/BattleProbe.h"
#include "battle/TheConstDefine.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/storage/RescueCopies.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {
constexpr const char* kBattleScene = "Gameplay";

// The path has no extension because the lookup is handed the list of text extensions: world 2,
// level 7 gives Data/Levels/World_2/Level_7.
std::string LevelTemplatePath(int world, int level) {
    return "Data/Levels/World_" + std::to_string(world) + "/Level_" + std::to_string(level);
}
} // namespace

BattleRecorder::BattleRecorder(PersistentFolder& folder, KeyValueStore& prefs) : folder_(folder), prefs_(prefs) {}

std::string BattleRecorder::Path() const { return folder_.PathOf(kFileName); }

// An earlier find is dropped first, so every false return leaves lost_ empty.
bool BattleRecorder::FindLostBattle() {
    lost_.reset();
    const std::string path = Path();
    if (!SetAsideIfNotAFile(path)) return false;
    std::optional<std::string> text = ReadFile(path, 64u * 1024 * 1024);
    if (!text) return false;
    std::string problem;
    std::optional<BattleJournal> j = BattleJournal::Parse(*text, problem);
    // A journal that parses can still name a level without a template; clearing j sends it down
    // the same refusal path as a damaged one.
    if (j && !Resources::ResolveFile(LevelTemplatePath(j->start.world, j->start.level), Resources::kTextExtensions)) {
        j.reset();
        problem = "its level is not one this game ships";
    }
    if (!j) {
        // Kept for a person to look at; the game itself starts as if there had been no battle.
        const std::string aside = NextRescuePath(path);
        // The journal is deleted only after its copy was written, so a failed write never costs
        // the only copy.
        if (WriteFileAtomic(aside, *text)) {
            PruneRescueCopies(path);
            folder_.Delete(kFileName);
            Log::Warning("battle journal " + path + " is refused: " + problem + "; the whole file was kept as " + aside +
                         ", no battle is restored and the game starts normally");
        } else {
            Log::Warning("battle journal " + path + " is refused: " + problem +
                         "; it could not be copied aside, so it is left as it is and the game starts normally");
        }
        return false;
    }
    Log::Info("battle journal: world " + std::to_string(j->start.world) + " level " + std::to_string(j->start.level) +
              " was interrupted after " + std::to_string(j->FrameCount()) + " frames");
    lost_ = std::move(j);
    return true;
}

// Only arms the replay; OnSceneLoading starts it. The level indexes count from 0 and the journal
// from 1, so world 2, level 5 becomes 1 and 4.
void BattleRecorder::ResumeOnNextBattle() {
    if (!lost_) return;
    resumeNext_ = true;
    hold_ = false;
    TheIndexLevelManager::INDEX_WORKD = lost_->start.world - 1;
    TheIndexLevelManager::INDEX_LEVEL = lost_->start.level - 1;
    TheGameConfig::GAME_DIFFICULT = lost_->start.difficulty;
}

// Once a replay has begun lost_ is empty, so a late call returns early and leaves the replayed
// journal on disk.
void BattleRecorder::DiscardLostBattle() {
    if (!lost_) return;
    lost_.reset();
    resumeNext_ = false;
    folder_.Delete(kFileName);
    Log::Info("battle journal: the interrupted battle was given up");
}

// Has to run before the battle is built: a random number drawn or a coin spent earlier than this
// would be missing from the replay.
JournalStart BattleRecorder::CaptureStart() const {
    JournalStart s;
    s.world = TheIndexLevelManager::INDEX_WORKD + 1;
    s.level = TheIndexLevelManager::INDEX_LEVEL + 1;
    s.difficulty = TheGameConfig::GAME_DIFFICULT;
    s.timeScale = GameTime::TimeScale();
    s.random = Random::GetState();
    s.store = prefs_.Entries();
    return s;
}

void BattleRecorder::Restore(const JournalStart& s) {
    TheIndexLevelManager::INDEX_WORKD = s.world - 1;
    TheIndexLevelManager::INDEX_LEVEL = s.level - 1;
    TheGameConfig::GAME_DIFFICULT = s.difficulty;
    GameTime::SetTimeScale(s.timeScale);
    Random::SetState(s.random);
    // The store goes back to what the battle began with: what the battle spent is spent again.
    prefs_.DeleteAll();
    // The store was emptied first, so a key that appeared only during the lost battle does not
    // survive into the replay.
    for (const auto& [key, value] : s.store) prefs_.SetInt(key, value);
    prefs_.Save();
}

// The file is removed only if a battle was being journaled or replayed. A lost battle still
// waiting for an answer therefore keeps its journal while other scenes load.
void BattleRecorder::EndBattle() {
    if (inBattle_) writer_.Remove();
    inBattle_ = false;
    replay_.reset();
    battleFrame_ = 0;
}

void BattleRecorder::OnSceneLoading(const std::string& name) {
    // Whatever battle ran is over: left for another screen, or started again.
    EndBattle();
    if (name != kBattleScene) return;
    battleFrame_ = 0;
    if (resumeNext_ && lost_) {
        resumeNext_ = false;
        Restore(lost_->start);
        Replay r;
        r.journal = std::move(*lost_);
        lost_.reset();
        Log::Info("battle journal: replaying " + std::to_string(r.journal.FrameCount()) + " frames of world " +
                  std::to_string(r.journal.start.world) + " level " + std::to_string(r.journal.start.level));
        replay_ = std::move(r);
        inBattle_ = true;
        return;
    }
    // With recording held, inBattle_ stays false, so Record and AfterFrame pass over this battle.
    if (hold_) return;
    // An interrupted battle not taken up is replaced by this one; the log says which.
    if (lost_)
        Log::Info("battle journal: the interrupted battle of world " + std::to_string(lost_->start.world) + " level " +
                  std::to_string(lost_->start.level) + " was not taken up; this battle's journal replaces it");
    lost_.reset();
    if (writer_.Create(Path(), CaptureStart())) inBattle_ = true;
}

// Needs a running replay, as replay_ is used unchecked. Each call consumes the pauses that are due
// and then at most one frame.
void BattleRecorder::NextReplayFrame(RawInput& in, double& seconds) {
    Replay& r = *replay_;
    const std::vector<JournalEntry>& e = r.journal.entries;
    // The game's own pauses happen between frames, where they happened the first time.
    while (r.next < e.size() && e[r.next].kind == JournalEntry::Kind::Pause) {
        if (TheGameStatus::Instance && TheGameStatus::Instance->m_eGamestatus == Playing)
            TheGameStatus::Instance->TogglePause();
        ++r.next;
    }
    in = RawInput{};
    // Used when only pauses were left: the input is empty and the frame lasts as long as the
    // previous one, or 1/60 s if none was replayed yet.
    seconds = r.lastSeconds > 0 ? r.lastSeconds : 1.0 / 60.0;
    if (r.next >= e.size()) return;
    const JournalEntry& f = e[r.next++];
    seconds = f.seconds;
    r.lastSeconds = f.seconds;
    // An entry without flags keeps the last position: after a flagged frame at (400, 300), an
    // unflagged one still reports (400, 300).
    if (f.flags) {
        r.x = f.x;
        r.y = f.y;
    }
    BattleJournal::ApplyFlags(f, r.held, in);
    in.pointerX = r.x;
    in.pointerY = r.y;
}

// Clearing the flag here makes ReplayJustEnded last from AfterFrame to the next recorded frame.
// Replayed frames are counted but not written, since the journal already holds them.
void BattleRecorder::Record(double seconds, const RawInput& in) {
    replayJustEnded_ = false;
    if (!inBattle_) return;
    ++battleFrame_;
    if (!replay_) writer_.Frame(seconds, in);
}

// Call it after AfterFrame has ended the replay, because only then has the writer taken the file
// up again to receive the pause.
void BattleRecorder::PauseAfterReplay() {
    TheGameStatus* status = TheGameStatus::Instance;
    if (!status || status->m_eGamestatus != Playing) return; // a halted battle already stands still
    status->TogglePause();
    writer_.Pause();
}

void BattleRecorder::AfterFrame() {
    if (replay_) {
        Replay& r = *replay_;
        // Trailing pauses belong to the replay too.
        size_t left = r.next;
        while (left < r.journal.entries.size() && r.journal.entries[left].kind == JournalEntry::Kind::Pause) ++left;
        if (left < r.journal.entries.size()) return;
        // Copied out first, because r refers into replay_ and is dead after the reset.
        const size_t validBytes = r.journal.validBytes;
        const double lastSeconds = r.lastSeconds;
        const int frames = r.journal.FrameCount();
        replay_.reset();
        replayJustEnded_ = true;
        // The journal goes on from here, so a second kill loses no more than the first.
        writer_.Continue(Path(), validBytes, lastSeconds);
        Log::Info("battle journal: back at frame " + std::to_string(frames) + ", the battle waits paused");
        return;
    }
    if (inBattle_ && battleprobe::VictoryShown()) {
        // Won and paid: nothing left to bring back.
        writer_.Remove();
        inBattle_ = false;
    }
}
