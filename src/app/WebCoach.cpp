// The browser tests play a battle by touch: they ask here where the built-in player would tap
// next and tap there with an emulated finger, through the page's real input path. Only the web
// build has this; it reads the scene and never touches the input itself.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/CampaignPlayer.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "levels/ThePrefabLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {

std::unique_ptr<AutoPlayer> coach;
const Main_Gameplay* coachedBattle = nullptr;
// From the splash: the campaign player goes through the screens and plays one battle.
std::unique_ptr<CampaignPlayer> campaign;
std::string campaignResult;

// A person in a hurry plays at double speed: the fast button once the waves come.
bool FastSpeedTap(float* out) {
    TheGameStatus* status = TheGameStatus::Instance;
    if (!Main_Gameplay::Instance || !status || status->m_eGamestatus != Playing ||
        platform::GameTime::TimeScale() >= 1.5f)
        return false;
    platform::Button* fast = status->m_buFastSpeed.Get();
    if (!fast || !fast->GameObject().ActiveInHierarchy()) return false;
    platform::Vec2 at = platform::RectTransform::Of(fast->GameObject()).ScreenCenter();
    out[0] = at.x;
    out[1] = at.y;
    return true;
}

int CampaignAdvice(float* out) {
    for (const std::string& line : campaign->TakeLines())
        if (line.rfind("result:", 0) == 0) campaignResult = line;
    if (campaign->Finished()) return 2;
    if (FastSpeedTap(out)) return 1;
    std::optional<CampaignPlayer::Gesture> g = campaign->Advise();
    for (const std::string& line : campaign->TakeLines())
        if (line.rfind("result:", 0) == 0) campaignResult = line;
    if (campaign->Finished()) return 2;
    if (!g) return 0;
    out[0] = g->from.x;
    out[1] = g->from.y;
    out[2] = g->to.x;
    out[3] = g->to.y;
    return g->swipe ? 3 : 1;
}

} // namespace

// The next gestures come from the campaign player (from the splash, easy, World 1, one battle)
// instead of the battle player.
extern "C" EMSCRIPTEN_KEEPALIVE void siegeline_coach_campaign() {
    CampaignPlayer::Options options;
    options.battles = 1;
    options.world = 1;
    options.difficulty = 0;
    campaign = std::make_unique<CampaignPlayer>(options);
    campaignResult.clear();
}

// 0: nothing to tap now; 1: tap at out[0], out[1] (reference canvas pixels); 3: swipe from there
// to out[2], out[3]; 2: the battle is decided (siegeline_coach_result says how).
extern "C" EMSCRIPTEN_KEEPALIVE int siegeline_coach(float* out) {
    if (campaign) return CampaignAdvice(out);
    const Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) return 0;
    if (!coach || coachedBattle != battle) {
        coach = std::make_unique<AutoPlayer>();
        coachedBattle = battle;
    }
    if (coach->Finished()) return 2;
    if (FastSpeedTap(out)) return 1;
    std::optional<platform::Vec2> tap = coach->Advise();
    if (coach->Finished()) return 2;
    if (!tap) return 0;
    out[0] = tap->x;
    out[1] = tap->y;
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* siegeline_coach_result() {
    if (campaign) return campaignResult.c_str();
    return coach ? coach->ResultLine().c_str() : "";
}

// What a player sees, for the tests to check: "scene=Gameplay scenes=Boot,Gameplay state=2
// towerMenu=0 pause=0 coins=140 hearts=30 wave=1/4 timeScale=1".
extern "C" EMSCRIPTEN_KEEPALIVE const char* siegeline_coach_state() {
    static std::string text;
    platform::Engine& engine = platform::Engine::Get();
    text = "scene=" + engine.ActiveSceneName() + " scenes=";
    std::vector<std::string> names = engine.SceneNames();
    for (size_t i = 0; i < names.size(); ++i) text += (i ? "," : "") + names[i];
    const Main_Gameplay* g = Main_Gameplay::Instance;
    const TheGameStatus* status = TheGameStatus::Instance;
    auto shown = [](const platform::Ref<platform::SceneObject>& o) { return o && o->ActiveInHierarchy(); };
    if (status) text += " state=" + std::to_string(static_cast<int>(status->m_eGamestatus));
    if (g) {
        int waves = g->m_thePrefabLevel ? g->m_thePrefabLevel->m_iIIIINumOfWave : 0;
        text += " towerMenu=" + std::string(shown(g->m_objGroupPlayer) ? "1" : "0") +
                " coins=" + std::to_string(g->m_iCurrentCoin) + " hearts=" + std::to_string(g->m_iCurrentHeart) +
                " wave=" + std::to_string(std::min(g->m_iCurrentWave + 1, waves)) + "/" + std::to_string(waves);
    }
    if (status) text += " pause=" + std::string(shown(status->m_objPause) ? "1" : "0");
    char scale[32];
    std::snprintf(scale, sizeof scale, " timeScale=%g", platform::GameTime::TimeScale());
    text += scale;
    return text.c_str();
}
#endif
