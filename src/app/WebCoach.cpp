// The browser tests play a battle by touch: they ask here where the built-in player would tap
// next and tap there with an emulated finger, through the page's real input path. Only the web
// build has this; it reads the scene and never touches the input itself.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <memory>

#include "app/AutoPlayer.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {

std::unique_ptr<AutoPlayer> coach;
const Main_Gameplay* coachedBattle = nullptr;

} // namespace

// 0: nothing to tap now; 1: tap at out[0], out[1] (reference canvas pixels); 2: the battle is
// decided (siegeline_coach_result says how).
extern "C" EMSCRIPTEN_KEEPALIVE int siegeline_coach(float* out) {
    const Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) return 0;
    if (!coach || coachedBattle != battle) {
        coach = std::make_unique<AutoPlayer>();
        coachedBattle = battle;
    }
    if (coach->Finished()) return 2;
    // A person in a hurry plays at double speed.
    TheGameStatus* status = TheGameStatus::Instance;
    if (status && status->m_eGamestatus == Playing && platform::GameTime::TimeScale() < 1.5f) {
        if (platform::Button* fast = status->m_buFastSpeed.Get(); fast && fast->GameObject().ActiveInHierarchy()) {
            platform::Vec2 at = platform::RectTransform::Of(fast->GameObject()).ScreenCenter();
            out[0] = at.x;
            out[1] = at.y;
            return 1;
        }
    }
    std::optional<platform::Vec2> tap = coach->Advise();
    if (coach->Finished()) return 2;
    if (!tap) return 0;
    out[0] = tap->x;
    out[1] = tap->y;
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* siegeline_coach_result() {
    return coach ? coach->ResultLine().c_str() : "";
}
#endif
