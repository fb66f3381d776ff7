/*
 * Sets up a small battle in the constructor, lets a test add towers and motionless enemies, and
 * restores logging at the end. Everything is created through the one engine instance, so towers
 * and enemies share a scene. A test then steps w to pass time and reads the outcome from the
 * returned pointers.
 */
#pragma once
// A bare battle for the tower and rocket tests: the state, the controller with the tower templates,
// and the effect store. No level, no waves.
#include "TestWorld.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "effects/ObjectPolling.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "scenes/EffectTemplates.h"
#include "scenes/TowerTemplates.h"
#include "units/enemies/TheEnemy.h"
#include "units/towers/ThePlayer.h"
#include "units/towers/TowerPlacement.h"

class Towers {
public:
    Towers() {
        platform::Log::SetStderr(false);
        platform::Log::StartCapture();
        RegisterEffectTemplates();
        RegisterTowerTemplates();
        platform::Engine& e = platform::Engine::Get();
        e.BeginBuild();
        auto* store = e.CreateObject("ObjectPolling")->AddComponent<ObjectPolling>();
        GiveEffectTemplates(*store);
        status = e.CreateObject("GameStatus")->AddComponent<TheGameStatus>();
        // Frames outside Playing do not count toward a tower's shot delay, so this is set before
        // the first step.
        status->m_eGamestatus = Playing;
        gameplay = e.CreateObject("Gameplay")->AddComponent<Main_Gameplay>();
        GiveTowerTemplates(*gameplay);
        e.EndBuild();
        w.Step();
    }
    ~Towers() {
        platform::Log::StopCapture();
        platform::Log::SetStderr(true);
    }

    ThePlayer* Build(PLAYER_TYPE kind, platform::Vec2 at = {}) {
        platform::SceneObject* spot = platform::Engine::Get().CreateObject("PlayerPos");
        spot->SetTag("isSoliderPos");
        spot->GetTransform().SetPosition(platform::Vec3(at));
        platform::SceneObject* tower = TowerPlacement::PlaceTowerOnSpot(spot, kind);
        // A refused placement gives null, which the caller has to check before using the tower.
        return tower ? tower->GetComponent<ThePlayer>() : nullptr;
    }
    // A unit that stands where it is put: its own steps are off, hits and kills still work.
    TheEnemy* Enemy(platform::Vec2 at, int heart = 100000, const char* tag = "isEnemy") {
        platform::SceneObject* o = platform::Engine::Get().CreateObject(tag);
        o->SetTag(tag);
        o->GetTransform().SetPosition(platform::Vec3(at));
        // The radius widens the reach: a unit at x = 1.6 already begins at 1.4.
        o->AddComponent<platform::CircleCollider>()->SetRadius(0.2f);
        auto* enemy = o->AddComponent<TheEnemy>();
        enemy->SetEnabled(false);
        enemy->m_iHeart = heart;
        return enemy;
    }
    int ActiveSparkles() const {
        int n = 0;
        // Empty slots are skipped; each active effect adds 1.
        for (const auto& s : ObjectPolling::Instance->m_arrEffLevelUp) n += s && s->ActiveSelf();
        return n;
    }

    // Built before the constructor body runs and destroyed after the destructor body.
    TestWorld w;
    TheGameStatus* status = nullptr;
    Main_Gameplay* gameplay = nullptr;
};
