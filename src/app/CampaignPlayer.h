#pragma once
// The built-in player of --autoplay --campaign: it starts at the splash and goes through the game
// as a person would, by taps only. It waits for world selection, taps the chosen difficulty and
// world, turns the page of level selection when the level it wants is on the other page, taps
// that level, hands the battle to the battle player, and comes back for the next one. Every
// battle prints its result line; the end prints the campaign line.
//
// The work is a chain of steps, one function each; a step looks at the screen and either taps,
// waits, or moves on to the next step. A step that waits too long ends the campaign with a log
// line instead of hanging.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "platform/backend/Backend.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class TheGameStatus;

class CampaignPlayer {
public:
    struct Options {
        int battles = 0;        // 0: until every level of the world is won
        int world = 1;          // counted from 1
        int difficulty = -1;    // 0 easy, 1 normal, 2 hard; -1 keeps what the screen shows
    };

    explicit CampaignPlayer(Options pOptions);

    // Replaces this frame's pointer and back key with the player's own (window events stay).
    void Drive(platform::RawInput& input);
    // The next gesture the player would make, without making it, for a real finger to make
    // instead (the browser tests play from the splash by touch this way); nullopt: nothing now.
    struct Gesture {
        bool swipe = false;
        platform::Vec2 from, to; // a tap has both at the same place
    };
    std::optional<Gesture> Advise();
    bool Finished() const { return step_ == Step::Done; }
    // The lines printed since the last call: battle results, then the campaign line at the end.
    std::vector<std::string> TakeLines();

private:
    enum class Step {
        WaitForWorlds,    // splash and menu play out
        ChooseDifficulty, // tap the difficulty button
        ChooseWorld,      // tap the world button
        WaitForLevels,    // level selection opens and dresses its buttons
        ChooseLevel,      // pick the level, turn the page if needed, tap it
        PlayBattle,       // the battle player has the pointer
        AfterBattle,      // leave the finished battle for level selection
        Done,
    };
    struct Touch {
        bool down = false, held = false, up = false;
        platform::Vec2 at;
    };

    void Think();
    void WaitForWorlds();
    void ChooseDifficulty();
    void ChooseWorld();
    void WaitForLevels();
    void ChooseLevel();
    void PlayBattle();
    void AfterBattle();

    void GoTo(Step pStep);
    void Tap(platform::Vec2 pAt);
    void Swipe(platform::Vec2 pFrom, platform::Vec2 pTo);
    // The level to play next: the first open level without stars, else the one after the last
    // played; 0 when there is nothing left to play.
    int PickLevel() const;
    void EndCampaign(const std::string& pWhy);

    Options options_;
    Step step_ = Step::WaitForWorlds;
    double stepSince_ = 0;    // game time the current step began
    int idleFrames_ = 0;      // frames to let pass before the next look
    std::deque<Touch> touches_;
    std::unique_ptr<AutoPlayer> battle_;
    // The state machine of the battle just recorded: a different one means its restart has opened.
    platform::Ref<TheGameStatus> finishedBattle_;
    int lastLevel_ = 0;
    int lossesInARow_ = 0; // of the same level
    int battles_ = 0, wins_ = 0, stars_ = 0;
    double battleSeconds_ = 0;
    std::vector<std::string> lines_;
};
