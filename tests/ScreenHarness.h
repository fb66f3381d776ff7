#pragma once
// The battle scene opened through the real game (assets, templates, the boot scene with its audio
// players), with the helpers the screen tests share: taps on named widgets, the end of a battle
// forced at will, and stand-ins for the map scenes the battle's buttons lead to.
#include <string>

#include "BattleHarness.h"
#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "wallet/TheCoinAndGem.h"

class ScreenHarness : public BattleHarness {
public:
    // A battle of world 1 (level 2 by default: the first greets with the tutorial), or the map
    // scene named `scene`.
    explicit ScreenHarness(const std::string& name, int level = 2, const std::string& scene = "") : BattleHarness(name) {
        GameLaunch launch;
        launch.world = 1;
        launch.level = level;
        launch.scene = scene;
        launch.language = "English";
        opened_ = Open(launch);
        // Where the result and pause panels lead, unless the real map scenes are registered.
        for (const char* scene : {"LevelSelection", "WorldSelection", "Menu"})
            if (!platform::Engine::Get().HasScene(scene)) platform::Engine::Get().RegisterScene(scene, [] {});
    }
    bool Opened() const { return opened_; }

    // Taps the middle of the first active object named `name` below `root` (or anywhere).
    bool Tap(const std::string& name, platform::SceneObject* root = nullptr) {
        platform::SceneObject* o = root ? root->FindInDescendants(name) : platform::Engine::Get().Find(name);
        if (!o || !o->ActiveInHierarchy()) return false;
        platform::Vec2 c = platform::RectTransform::Of(*o).ScreenCenter();
        TapScreen(c.x, c.y);
        World().Step(2);
        return true;
    }

    // The battle ends as the wave step or the loss check would end it.
    void EndBattle(GAME_STATUS pHow) {
        TheGameStatus* status = TheGameStatus::Instance;
        status->m_eGamestatus = pHow;
        status->SetGameStatus();
    }

    int StoredGems() { return Prefs().GetInt("GemUser", 0); }
    void SetGems(int pGems) {
        Prefs().SetInt("GemUser", pGems);
        if (TheCoinAndGem::Instance) TheCoinAndGem::Instance->GEM_USER = pGems;
    }

    // One-shot sounds whose file name holds `clip` since the last clear.
    int Sounds(const std::string& clip) {
        int n = 0;
        for (const platform::AudioEvent& ev : World().Backend().AudioEvents())
            if (ev.kind == platform::AudioEvent::Kind::OneShot && ev.file.find(clip) != std::string::npos) ++n;
        return n;
    }

private:
    bool opened_ = false;
};
