#pragma once
// The skill shop's choices, in the order of its drop-down list. Scoped: Freeze, Defense and
// Explosion are names the battle code already uses for other things.
enum class SkillType : int { Freeze = 0, Defense = 1, Explosion = 2, SkillA = 3 };

// The member's name as written above ("Defense"), or "" for a number outside the list.
inline const char* SkillTypeName(SkillType pSkill) {
    switch (pSkill) {
    case SkillType::Freeze: return "Freeze";
    case SkillType::Defense: return "Defense";
    case SkillType::Explosion: return "Explosion";
    case SkillType::SkillA: return "SkillA";
    }
    return "";
}
