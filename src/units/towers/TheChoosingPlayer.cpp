/*
 * Runs one card of the tower menu, from price label to finished tower. Init looks the price up by
 * kind, Update greys the card while the coins fall short, and Buy checks the coins before handing
 * over to Bu_ChooseThisPlayer, which builds. That method takes no payment itself: Buy charges
 * coins and the gem shop charges gems, both only when it returns true. The chosen build spot, the
 * menu and the marker are shared through Main_Gameplay, and a successful build clears or hides all
 * three.
 */
#include "units/towers/TheChoosingPlayer.h"

#include <string>

#include "battle/Main_Gameplay.h"
#include "battle/TheGameConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Label.h"
#include "units/towers/ThePlayer.h"
#include "units/towers/TowerPlacement.h"

using namespace platform;

namespace {

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// NameOf gives an empty string for a kind outside the six, so the log falls back to the number: a
// kind of value 9 reads "9".
std::string KindName(PLAYER_TYPE pKind) {
    const char* name = ThePlayer::NameOf(pKind);
    return *name ? std::string(name) : std::to_string(static_cast<int>(pKind));
}

} // namespace

int TheChoosingPlayer::PriceOfKind(PLAYER_TYPE pKind) {
    switch (pKind) {
    case Soldier_1: return TheGameConfig::PRICE_PLAYER_OF_SOLIDER_1;
    case Soldier_2: return TheGameConfig::PRICE_PLAYER_OF_SOLIDER_2;
    case Soldier_3: return TheGameConfig::PRICE_PLAYER_OF_SOLIDER_3;
    case Canon: return TheGameConfig::PRICE_PLAYER_OF_CANON;
    case CanonAirplane: return TheGameConfig::PRICE_PLAYER_OF_CANONARIPLANE;
    case Rocket: return TheGameConfig::PRICE_PLAYER_OF_ROCKET;
    }
    return -1;
}

void TheChoosingPlayer::Start() {
    if (!m_imaCard) Log::Warning("TheChoosingPlayer: the scene gives no m_imaCard on " + GameObject().Name());
    Init();
}

void TheChoosingPlayer::Init() {
    const int price = PriceOfKind(m_ePlayerType);
    // A price of -1 leaves m_iPrice as it was, and the label below then shows that kept value.
    if (price >= 0) {
        m_iPrice = price;
        Log::Info("Initialized " + KindName(m_ePlayerType) + " with price: " + std::to_string(m_iPrice));
    }
    if (Label* label = GameObject().GetComponentInChildren<Label>(true))
        label->SetText(std::to_string(m_iPrice) + " $");
}

void TheChoosingPlayer::Update() {
    // The card shows at a glance whether the coins reach it; the tap itself decides in Buy.
    const Main_Gameplay* battle = Main_Gameplay::Instance;
    // Coins equal to the price are enough: 50 coins against a price of 50 leave the card white.
    greyed_ = battle && battle->m_iCurrentCoin < m_iPrice;
    // The colour is written only on a change, so a card that is affordable from the start keeps
    // the scene's own colour until it has been greyed once.
    if (greyed_ == greyShown_) return;
    greyShown_ = greyed_;
    if (Image* face = m_imaCard.Get()) face->SetColor(greyed_ ? kGrey : Color::White());
}

void TheChoosingPlayer::OnDisable() {
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) return;
    SceneObject* marker = battle->m_objCircle.Get();
    // Clearing the flag makes this happen once, even when several cards are switched off together.
    if (marker && battle->m_bShowHanger) {
        battle->m_bShowHanger = false;
        marker->SetActive(false);
    }
}

void TheChoosingPlayer::Buy() {
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) return;
    if (battle->m_iCurrentCoin < m_iPrice) {
        Log::Info("Not enough coins to buy: " + KindName(m_ePlayerType));
        return;
    }
    Log::Info("Buying player: " + KindName(m_ePlayerType));
    // Coins go only for a tower that stands: a card without a spot or template must not eat them.
    if (Bu_ChooseThisPlayer()) battle->AddCoinAndShowOutText(-m_iPrice);
}

bool TheChoosingPlayer::Bu_ChooseThisPlayer() {
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) return false;
    Log::Info("Choosing player: " + KindName(m_ePlayerType));

    SceneObject* spot = battle->m_objPlaceToBuildPlayer.Get();
    // A spot already built on this frame is still there until the frame ends: never build twice.
    if (!spot || spot->IsDestroyPending()) {
        Log::Warning("TheChoosingPlayer: no free build spot is selected, nothing is built");
        return false;
    }
    const Template* tower = TowerPlacement::TemplateOf(m_ePlayerType);
    if (!tower) {
        // Keep the spot: without a tower on it, destroying it would lose the place for good.
        Log::Warning("TheChoosingPlayer: the battle has no tower template for " + KindName(m_ePlayerType));
        return false;
    }
    // The spot is destroyed only after the tower exists, so a failed Instantiate leaves it free
    // for another try.
    SceneObject* built = Instantiate(*tower, Vec3(spot->GetTransform().Position().XY()), 0.0f);
    if (!built) return false;
    Log::Info("Instantiated " + KindName(m_ePlayerType));

    Engine::Get().Destroy(spot);
    // Cleared at once, so a second call finds no spot and returns false.
    battle->m_objPlaceToBuildPlayer = nullptr;
    if (SceneObject* menu = battle->m_objGroupPlayer.Get()) menu->SetActive(false);
    if (SceneObject* marker = battle->m_objCircle.Get()) marker->SetActive(false);
    return true;
}
