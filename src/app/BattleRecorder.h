#pragma once
// Keeps the journal of the battle being played, and plays a journal back after the app was
// killed. The app calls it around every frame; the engine tells it when a scene is about to be
// built, which is when a battle begins (the "Gameplay" scene) or ends (any other scene).
#include <optional>
#include <string>

#include "app/BattleJournal.h"
#include "app/JournalWriter.h"

namespace platform {
class KeyValueStore;
class PersistentFolder;
} // namespace platform

class BattleRecorder {
public:
    static constexpr char kFileName[] = "battle.journal";

    BattleRecorder(platform::PersistentFolder& folder, platform::KeyValueStore& prefs);

    // Looks for the journal of a battle the app lost. A damaged or foreign one is kept aside with
    // one line and forgotten; true when there is one to offer.
    bool FindLostBattle();
    const std::optional<BattleJournal>& LostBattle() const { return lost_; }
    // The next build of the battle scene replays the lost battle and leaves it paused.
    void ResumeOnNextBattle();
    // While the resume offer is open a battle scene starts no journal of its own.
    void HoldRecording(bool hold) { hold_ = hold; }
    // Forgets the lost battle and deletes its journal.
    void DiscardLostBattle();

    void OnSceneLoading(const std::string& name);

    bool Replaying() const { return replay_.has_value(); }
    // The journaled input and frame length of the next replayed frame.
    void NextReplayFrame(platform::RawInput& in, double& seconds);
    // The frame about to run, as it will run (after any built-in player has had its say).
    void Record(double seconds, const platform::RawInput& in);
    // After the frame: ends a replay (pausing the battle), removes the journal of a won battle.
    void AfterFrame();
    // The app goes to the background or quits: everything written so far reaches the disk.
    void Sync() { writer_.Sync(); }
    // The input comes from the built-in player: the journal gathers its lines (see JournalWriter).
    void SetPlayedByMachine(bool on) { writer_.SetGathering(on); }
    void Close() { writer_.Close(); }
    // The battle was played to its end (the built-in player has its result): its journal goes.
    void EndBattleNow() { EndBattle(); }

    bool InBattle() const { return inBattle_; }
    // Frames of this battle run so far (a replayed battle counts its replayed frames).
    int BattleFrame() const { return battleFrame_; }
    // True once, right after the last replayed frame (before the battle is paused).
    bool ReplayJustEnded() const { return replayJustEnded_; }
    // Leaves a running battle paused where the replay brought it (journaled, so a later replay
    // pauses at the same point).
    void PauseAfterReplay();

private:
    std::string Path() const;
    JournalStart CaptureStart() const;
    void Restore(const JournalStart& start);
    void EndBattle();

    platform::PersistentFolder& folder_;
    platform::KeyValueStore& prefs_;
    JournalWriter writer_;
    std::optional<BattleJournal> lost_;
    bool resumeNext_ = false;
    bool hold_ = false;
    bool inBattle_ = false;
    int battleFrame_ = 0;
    bool replayJustEnded_ = false;

    struct Replay {
        BattleJournal journal;
        size_t next = 0;
        bool held = false;
        float x = 0, y = 0;
        double lastSeconds = -1;
    };
    std::optional<Replay> replay_;
};
