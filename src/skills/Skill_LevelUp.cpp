/*
 * Raises a tower by one level when it enters this object's trigger area. Nothing records which
 * towers were raised, so each new entry counts again.
 */
#include "skills/Skill_LevelUp.h"

#include "battle/BattleTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/TriggerOther.h"
#include "units/towers/ThePlayer.h"

void Skill_LevelUp::OnTriggerEnter(const platform::TriggerOther& other) {
    platform::SceneObject& entering = other.GameObject();
    if (!entering.CompareTag("isPlayer")) return;
    ThePlayer* tower = entering.GetComponent<ThePlayer>();
    if (!tower) {
        platform::Log::Warning("Skill_LevelUp: " + entering.Name() + " is tagged isPlayer but carries no ThePlayer");
        return;
    }
    pThePlayer = tower;
    // A tower at Level_7 stays as it is and SetLevelForPlayer is not called.
    if (tower->m_eLevel < Level_7) {
        tower->m_eLevel = static_cast<LEVEL>(tower->m_eLevel + 1);
        // Called after the new level is stored, so that the tower can work from it.
        tower->SetLevelForPlayer();
    }
}
