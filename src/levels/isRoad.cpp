/*
 * Sorts a road's waypoints into one of the battle controller's five road lists. Start only
 * appends, so two roads that select the same list end up joined in it, in the order they run.
 */
#include "levels/isRoad.h"

#include <vector>

#include "battle/Main_Gameplay.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using namespace platform;

void isRoad::Awake() { m_tranThis.Reset(&GameObject()); }

void isRoad::Start() {
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) {
        Log::Error("Road " + GameObject().Name() + ": no battle controller to hand its waypoints to");
        return;
    }
    const std::string& name = GameObject().Name();
    // Any other name feeds the first road, so a stray road object still leads somewhere.
    std::vector<Ref<SceneObject>>* list = &battle->m_listRoad_1;
    if (name == "Road_2") list = &battle->m_listRoad_2;
    else if (name == "Road_3") list = &battle->m_listRoad_3;
    else if (name == "Road_4") list = &battle->m_listRoad_4;
    else if (name == "Road_Air") list = &battle->m_listRoad_AirPlane;

    // Children are added by index, so their order under the road becomes the order in the list. A
    // road without children adds nothing.
    const Transform& t = GameObject().GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) list->emplace_back(&t.GetChild(i)->GameObject());
}
