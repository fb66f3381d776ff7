/*
 * Turns a build spot and a tower kind into a standing tower. The spot is checked first, then the
 * kind's template is looked up, and the spot is switched off once the copy exists. That
 * switched-off state is the one record kept here that a spot is taken.
 */
#include "units/towers/TowerPlacement.h"

#include <string>

#include "battle/Main_Gameplay.h"
#include "platform/core/Log.h"
#include "units/towers/ThePlayer.h"

using namespace platform;

const Template* TowerPlacement::TemplateOf(PLAYER_TYPE pKind) {
    const Main_Gameplay* g = Main_Gameplay::Instance;
    if (!g) return nullptr;
    switch (pKind) {
    case Soldier_1: return g->m_objPlayerSoldier_1;
    case Soldier_2: return g->m_objPlayerSoldier_2;
    case Soldier_3: return g->m_objPlayerSoldier_3;
    case Canon: return g->m_objPlayerCanon;
    case CanonAirplane: return g->m_PlayerCanonAirPlane;
    case Rocket: return g->m_PlayerRockKet;
    }
    return nullptr;
}

SceneObject* TowerPlacement::PlaceTowerOnSpot(SceneObject* pBuildSpot, PLAYER_TYPE pKind) {
    if (!pBuildSpot) {
        Log::Warning("TowerPlacement: no build spot given");
        return nullptr;
    }
    // A spot that is switched off already carries a tower; a second one would stand on top of it.
    if (!pBuildSpot->ActiveInHierarchy()) {
        Log::Warning("TowerPlacement: build spot " + pBuildSpot->Name() + " is not free");
        return nullptr;
    }
    const Template* t = TemplateOf(pKind);
    if (!t) {
        // NameOf gives "" for a kind outside the six, and the log then shows its number instead.
        // The temporary string behind c_str() lives until the whole statement ends, so the pointer
        // stays valid.
        Log::Warning(std::string("TowerPlacement: the battle has no tower template for ") +
                     (*ThePlayer::NameOf(pKind) ? ThePlayer::NameOf(pKind)
                                                : std::to_string(static_cast<int>(pKind)).c_str()));
        return nullptr;
    }
    SceneObject* tower = Instantiate(*t, Vec3(pBuildSpot->GetTransform().Position().XY()), 0.0f);
    if (tower) pBuildSpot->SetActive(false);
    return tower;
}
