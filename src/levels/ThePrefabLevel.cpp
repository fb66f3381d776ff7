/*
 * Sets up a level when its object first runs. Start takes the starting coins from the wave count
 * and registers the level with the battle controller, then collects the enemy templates, plans the
 * road groups of each wave and dresses the map. The results stay in public fields for other code
 * to read. A missing controller, template or picture is logged and the remaining steps still run.
 */
#include "levels/ThePrefabLevel.h"

#include <string>
#include <utility>

#include "battle/Main_Gameplay.h"
#include "battle/TheGameConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

using namespace platform;

// Keeps the size that ConfigWave gave the list, one mark per road. Before ConfigWave has run the
// list is empty and nothing happens.
void ThePrefabLevel::ResetArrBoolCheckFullRoad() {
    for (size_t i = 0; i < m_arrRoadFullCheck.size(); ++i) m_arrRoadFullCheck[i] = false;
}

void ThePrefabLevel::Start() {
    // Replaces the field's initial 40, so the level's coins follow from its number of waves.
    m_iCurrentCoin = m_iIIIINumOfWave * TheGameConfig::COIN_PER_WAVE;
    m_thePrefabLevel.Reset(this);
    m_tranThis.Reset(&GameObject());

    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (battle) {
        // The controller learns of this level before the coins are added, so anything it does in
        // that call can already reach the level.
        battle->m_thePrefabLevel = this;
        battle->AddCoinAndShowOutText(m_iCurrentCoin);
        if (battle->m_txtWave)
            battle->m_txtWave->SetText("1 / " + std::to_string(m_iIIIINumOfWave));
        else
            Log::Error("Level " + GameObject().Name() + ": the battle scene gives no wave counter label");
    } else {
        // Without a controller the level can still be dressed and checked, but nobody gets coins.
        Log::Error("Level " + GameObject().Name() + ": no battle controller in the scene");
    }

    Unit();
    ConfigWave();
    DressMap();
}

void ThePrefabLevel::Unit() {
    const std::pair<bool, const char*> kinds[] = {
        {m_bSoldier, "Prefabs/Em/Soldier"},       {m_bAirplane_1, "Prefabs/Em/Airplane_1"},
        {m_bAirplane_2, "Prefabs/Em/Airplane_2"}, {m_bAirplane_3, "Prefabs/Em/Airplane_3"},
        {m_bAirplane_4, "Prefabs/Em/Airplane_4"}, {m_bCar_1, "Prefabs/Em/Car_1"},
        {m_bCar_2, "Prefabs/Em/Car_2"},           {m_bCar_3, "Prefabs/Em/Car_3"},
        {m_bCar_4, "Prefabs/Em/Car_4"},           {m_bTank_1, "Prefabs/Em/Tank_1"},
        {m_bTank_2, "Prefabs/Em/Tank_2"},         {m_bTank_3, "Prefabs/Em/Tank_3"},
        {m_bTank_4, "Prefabs/Em/Tank_4"},         {m_bTank_5, "Prefabs/Em/Tank_5"},
    };
    // Cleared first, so that a second call does not list each kind twice.
    m_listEnemyOnThisLevel.clear();
    for (const auto& [used, path] : kinds) {
        if (!used) continue;
        // A missing template stays out of the list: the spawner would otherwise pick a null kind.
        if (const Template* t = Templates::Find(path))
            m_listEnemyOnThisLevel.push_back(t);
        else
            Log::Error("Level " + GameObject().Name() + ": enemy template " + path + " is missing");
    }
    if (m_listEnemyOnThisLevel.empty())
        Log::Error("Level " + GameObject().Name() + ": no enemy kind, the waves will be empty");
}

// The first wave gets one group whatever the road count. Later waves get 0 when the count is
// outside 1 to 4.
int ThePrefabLevel::RoadGroupsOfWave(int pWave, int pNumOfWave, int pNumOfRoad) {
    if (pWave == 0) return 1;
    // Bounds truncate N x fraction computed in single precision, as the tuning was made with.
    auto bound = [pNumOfWave](float fraction) { return static_cast<int>(static_cast<float>(pNumOfWave) * fraction); };
    // Waves are split into equal shares, each opening one more road. With 7 waves on 4 roads the
    // bounds 1.75, 3.5 and 5.25 truncate to 1, 3 and 5: wave 0 gets one group, waves 1 and 2 two,
    // waves 3 and 4 three, waves 5 and 6 four.
    switch (pNumOfRoad) {
    case 1: return 1;
    case 2: return pWave < bound(0.5f) ? 1 : 2;
    case 3: return pWave < bound(0.3f) ? 1 : pWave < bound(0.6f) ? 2 : 3;
    case 4: return pWave < bound(0.25f) ? 1 : pWave < bound(0.5f) ? 2 : pWave < bound(0.75f) ? 3 : 4;
    default: return 0;
    }
}

void ThePrefabLevel::ConfigWave() {
    // Zero or negative counts give empty lists. Cast directly, a negative count would become a
    // huge size.
    m_arrRoadFullCheck.assign(m_iIIIINumOfRoad > 0 ? static_cast<size_t>(m_iIIIINumOfRoad) : 0, false);
    m_arrNumOfRoadOnWave.assign(m_iIIIINumOfWave > 0 ? static_cast<size_t>(m_iIIIINumOfWave) : 0, 0);
    for (int i = 0; i < static_cast<int>(m_arrNumOfRoadOnWave.size()); ++i)
        m_arrNumOfRoadOnWave[i] = RoadGroupsOfWave(i, m_iIIIINumOfWave, m_iIIIINumOfRoad);
}

void ThePrefabLevel::DressMap() {
    Engine& engine = Engine::Get();
    const std::string index = std::to_string(m_iBackgroundIndex);

    // Background, Path and Home are looked up among the level's own children, Land and Sky through
    // the engine.
    SceneObject* background = GameObject().FindChild("Background");
    SpriteDrawer* drawer = background ? background->GetComponent<SpriteDrawer>() : nullptr;
    // Done before the null check, so without a drawer the reference is cleared too.
    m_spriteRenderer.Reset(drawer);
    if (drawer) {
        drawer->SetPicture("BG/" + index);
        drawer->SetColor(Color::White());
        // The path below gets -1, which keeps the two layers in a fixed order.
        drawer->SetSortingOrder(-2);
        background->GetTransform().SetLocalScale({1.7f, 1.43f, 0.1f});
    } else {
        Log::Error("Level " + GameObject().Name() + ": no \"Background\" child with a picture drawer");
    }

    if (SceneObject* path = GameObject().FindChild("Path"))
        if (auto* pathDrawer = path->GetComponent<SpriteDrawer>()) pathDrawer->SetSortingOrder(-1);

    SceneObject* land = engine.Find("Land");
    if (Image* image = land ? land->GetComponent<Image>() : nullptr)
        image->SetSprite("BG/Land_" + index);
    else
        Log::Error("Level " + GameObject().Name() + ": the battle scene has no \"Land\" image");

    // Drawn even without a sky, so the random sequence of a replay does not depend on the scene.
    const int r = Random::Range(0, 10);
    // A draw of 6 or more hides the sky; 0 to 5 leaves it as it is.
    if (r >= 6)
        if (SceneObject* sky = engine.Find("Sky")) sky->SetActive(false);

    if (SceneObject* home = GameObject().FindChild("Home")) home->GetTransform().SetLocalScale({1, 1, 1});
}
