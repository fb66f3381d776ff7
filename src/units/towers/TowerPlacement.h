#pragma once
// Builds a tower on a build spot the way the tower menu does once the player has paid: a copy of
// the kind's template from the battle controller, placed on the spot, and the spot switched off.
// No input reaches it; it is the hook for tests, simulations and the tower menu to come. It takes
// no coins.
#include "battle/BattleTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

class TowerPlacement {
public:
    // The battle controller's template for the kind, or null (no controller, kind outside the six,
    // or a template the scene did not give).
    static const platform::Template* TemplateOf(PLAYER_TYPE pKind);

    // The new tower, or null with a log line when the spot is missing or already built on, or the
    // kind has no template.
    static platform::SceneObject* PlaceTowerOnSpot(platform::SceneObject* pBuildSpot, PLAYER_TYPE pKind);
};
