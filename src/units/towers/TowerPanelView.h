#pragma once
// The looks of the battle's tower panel that the panel's own operations, the gem shop and the second
// tower panel all refresh: the level-up button's tint and the damage bar.
class Main_Gameplay;
class ThePlayer;

class TowerPanelView {
public:
    // A full damage bar stands for this much damage per shot.
    static constexpr float FULL_DAMAGE = 500.0f;

    // Grey (0.5, 0.5, 0.5, 1) once the tower has no level left to buy, white otherwise.
    static void TintLevelUp(Main_Gameplay& pBattle, bool pGrey);
    // The damage bar's fill = the tower's damage / FULL_DAMAGE.
    static void ShowDamage(Main_Gameplay& pBattle, const ThePlayer& pTower);
};
