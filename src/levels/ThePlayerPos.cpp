#include "levels/ThePlayerPos.h"

#include "battle/Main_Gameplay.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"

using namespace platform;

void ThePlayerPos::Start() {
    SceneObject& spot = GameObject();
    // The remaining steps still run on a hidden spot, so it is complete if it is ever shown again.
    if (GetTransform().Position().y < LOWEST_SPOT_Y) spot.SetActive(false);

    auto* box = spot.AddComponent<BoxCollider>();
    box->SetSize({2, 2});

    SpriteDrawer* drawer = spot.GetComponent<SpriteDrawer>();
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!drawer) {
        Log::Error("Build spot " + spot.Name() + " has no picture drawer");
        return;
    }
    if (!battle || battle->m_pSpriterPointToBuildPlayer == kNoPicture) {
        // Keep the picture the spot came with rather than blanking it.
        Log::Error("Build spot " + spot.Name() + ": the battle scene gives no build-spot picture");
        return;
    }
    drawer->SetPicture(battle->m_pSpriterPointToBuildPlayer);
}
