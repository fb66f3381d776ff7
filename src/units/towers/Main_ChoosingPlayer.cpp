#include "units/towers/Main_ChoosingPlayer.h"

#include "battle/Main_Gameplay.h"
#include "battle/ThePriceConfig.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "units/towers/Screen_Shop.h"
#include "units/towers/ThePlayer.h"

using namespace platform;

namespace {

const StaticState::Registration reset([] { Main_ChoosingPlayer::Instance = nullptr; });

// The panel's tower, only while it stands: a sold tower is switched off and must not be sold again.
ThePlayer* StandingTower(const Ref<SceneObject>& pObject) {
    SceneObject* o = pObject.Get();
    if (!o || !o->ActiveInHierarchy()) return nullptr;
    return o->GetComponent<ThePlayer>();
}

} // namespace

void Main_ChoosingPlayer::Start() { Instance = this; }

void Main_ChoosingPlayer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Main_ChoosingPlayer::Bu_Back() { GameObject().SetActive(false); }

void Main_ChoosingPlayer::Bu_LevelUp(int pPrice) {
    ThePlayer* tower = StandingTower(m_objPlayer);
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!tower || !battle || tower->m_eLevel >= Level_7) return;
    if (battle->m_iCurrentCoin < pPrice) {
        // The shop raises the battle's selected tower: make that the one this panel shows, so
        // the gems buy the level the player asked for here.
        battle->m_thePlayerChoosingProperties = tower;
        Screen_Shop::OpenForUpgrade(ThePriceConfig::PRICE_GEM_TO_UP_EACH_LEVEL_EACH_OF_PLAYERS);
        return;
    }
    tower->m_eLevel = static_cast<LEVEL>(tower->m_eLevel + 1);
    tower->SetLevelForPlayer();
    battle->AddCoinAndShowOutText(-pPrice);
}

void Main_ChoosingPlayer::Bu_Sell() {
    ThePlayer* tower = StandingTower(m_objPlayer);
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!tower || !battle) return;
    battle->AddCoinAndShowOutText(tower->m_iPriceToSellMe);
    const Vec3 at(tower->GetTransform().Position().XY());
    if (m_objPlayerPos) Instantiate(*m_objPlayerPos, at, 0.0f);
    else Log::Warning("Main_ChoosingPlayer: the scene gives no m_objPlayerPos, the sold spot is not re-created");
    tower->GameObject().SetActive(false);
    GameObject().SetActive(false);
}
