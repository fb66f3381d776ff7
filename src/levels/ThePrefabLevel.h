#pragma once
// The assembler on a level template's root: it carries the level's parameters (roads, waves,
// enemy kinds, background) and, on its first run, grants the level's coins, sets the wave counter,
// loads the level's enemy templates, works out the road groups per wave and dresses the map.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/render/SpriteDrawer.h"

class ThePrefabLevel : public platform::Component {
public:
    // Per-level parameters, given by the level template.
    int m_iIIIINumOfRoad = 1;
    int m_iIIIINumOfWave = 4;
    bool m_bSoldier = false;
    bool m_bAirplane_1 = false;
    bool m_bAirplane_2 = false;
    bool m_bAirplane_3 = false;
    bool m_bAirplane_4 = false;
    bool m_bCar_1 = false;
    bool m_bCar_2 = false;
    bool m_bCar_3 = false;
    bool m_bCar_4 = false;
    bool m_bTank_1 = false;
    bool m_bTank_2 = false;
    bool m_bTank_3 = false;
    bool m_bTank_4 = false;
    bool m_bTank_5 = false;
    int m_iBackgroundIndex = 1;

    // Working state, built at first run.
    int m_iCurrentCoin = 40;
    std::vector<const platform::Template*> m_listEnemyOnThisLevel;
    std::vector<int> m_arrNumOfRoadOnWave;
    std::vector<bool> m_arrRoadFullCheck;
    platform::Ref<ThePrefabLevel> m_thePrefabLevel;
    platform::Ref<platform::SceneObject> m_tranThis;
    platform::Ref<platform::SpriteDrawer> m_spriteRenderer;

    // Clears the per-wave road marks; the wave spawner calls it before each wave.
    void ResetArrBoolCheckFullRoad();

    void Start() override;

    // Loads the enemy templates of every kind whose flag is set, in the fixed kind order.
    void Unit();
    // Fills m_arrRoadFullCheck and m_arrNumOfRoadOnWave from the road and wave counts.
    void ConfigWave();

    // Road groups of wave `pWave` (0-based) for a level of `pNumOfWave` waves on `pNumOfRoad` roads.
    static int RoadGroupsOfWave(int pWave, int pNumOfWave, int pNumOfRoad);

private:
    void DressMap();
};
