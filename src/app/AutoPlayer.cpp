#include "app/AutoPlayer.h"

#include "app/BattleProbe.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <cstdio>

#include "battle/Main_Gameplay.h"
#include "battle/PhysicsLayers.h"
#include "battle/TheGameStatus.h"
#include "battle/ThePriceConfig.h"
#include "levels/ThePrefabLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "skills/TheSkillManager.h"
#include "units/enemies/TheEnemy.h"
#include "units/towers/TheChoosingPlayer.h"
#include "units/towers/ThePlayer.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

// A person needs a moment between taps; so does the menu to open.
constexpr int kFramesBetweenLooks = 12;
constexpr int kLevelUpCoins = ThePriceConfig::PRICE_COIN_TO_UP_EACH_LEVEL_EACH_OF_PLAYERS;
constexpr double kGiveUpSeconds = 3600;

bool Shown(const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); }

Vec2 ScreenOf(Vec3 world) {
    Camera* cam = Camera::Main();
    return cam ? cam->WorldToScreen(world) : Vec2{960, 540};
}

void SampleRoad(const std::vector<Ref<SceneObject>>& road, std::vector<Vec2>& out) {
    for (size_t i = 1; i < road.size(); ++i) {
        if (!road[i - 1] || !road[i]) continue;
        Vec2 a = road[i - 1]->GetTransform().Position().XY(), b = road[i]->GetTransform().Position().XY();
        int n = std::max(1, static_cast<int>((b - a).Magnitude() / 0.25f));
        for (int k = 0; k < n; ++k) {
            Vec2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(n));
            // Only the part of the road a tower can defend: on the map, not under the strips.
            if (p.x > -9.6f && p.x < 9.6f && p.y > -5.4f && p.y < 5.4f) out.push_back(p);
        }
    }
}

int Coverage(Vec2 at, float range, const std::vector<Vec2>& samples) {
    int n = 0;
    for (Vec2 p : samples)
        if ((p - at).SqrMagnitude() <= range * range) ++n;
    return n;
}

// Damage per second once raised to the top: levels are cheap, so that is what a tower is worth.
// From the game's fixed figures, so worked out once: every look at the battle weighs each kind
// against each tower.
float TopDps(PLAYER_TYPE kind) {
    static const auto table = [] {
        std::array<float, 6> t{};
        for (int k = 0; k < 6; ++k) {
            const float delay = ThePlayer::DelayOf(static_cast<PLAYER_TYPE>(k));
            t[k] = delay > 0 ? static_cast<float>(ThePlayer::DamageOf(static_cast<PLAYER_TYPE>(k), Level_7)) / delay : 0;
        }
        return t;
    }();
    const int k = static_cast<int>(kind);
    return k >= 0 && k < 6 ? table[k] : 0.0f;
}

constexpr PLAYER_TYPE kKinds[] = {Soldier_1, Soldier_2, Soldier_3, Canon, CanonAirplane, Rocket};

// Each kind's price and top damage, and the strongest kind, from the game's fixed figures: a look
// weighs every kind on every free spot, so they are worked out once.
struct KindFigures {
    int price[6];
    float dps[6];
    PLAYER_TYPE strongest;
};
const KindFigures& Figures() {
    static const KindFigures figures = [] {
        KindFigures f{};
        for (PLAYER_TYPE k : kKinds) {
            f.price[static_cast<int>(k)] = ThePlayer::PriceOf(k);
            f.dps[static_cast<int>(k)] = TopDps(k);
        }
        f.strongest = CanonAirplane;
        for (PLAYER_TYPE k : kKinds)
            if (TopDps(k) > TopDps(f.strongest)) f.strongest = k;
        return f;
    }();
    return figures;
}

// Defence bought per coin on a spot: the road the tower reaches times what it deals there.
float Value(const KindFigures& figures, PLAYER_TYPE kind, int coverage) {
    const int k = static_cast<int>(kind);
    int cost = figures.price[k] + 6 * kLevelUpCoins;
    return cost > 0 ? static_cast<float>(coverage) * figures.dps[k] / static_cast<float>(cost) : 0;
}

// The tags the player looks for, made once rather than on every look.
const std::string kTagTower = "isPlayer";
const std::string kTagSpot = "isSoliderPos";
const std::string kTagEnemy = "isEnemy";
const std::string kTagHome = "isHome";

// A spot of open ground no widget covers: tapping it closes the menus, as a player would.
bool FindOpenGround(Vec2& screen) {
    for (float y = 3.8f; y > -2.8f; y -= 0.6f)
        for (float x = 8.8f; x > -6.4f; x -= 0.6f) {
            HitResult hit = PhysicsSystem::Get().HitTest({x, y}, LAYER_MASK_TAP);
            if (!hit || !hit.object->CompareTag("isBackground")) continue;
            Vec2 at = ScreenOf({x, y, 0});
            if (CanvasSystem::Get().IsPointerOverCanvas(at)) continue;
            screen = at;
            return true;
        }
    return false;
}

} // namespace

void AutoPlayer::Drive(RawInput& input) {
    // The battle's clock runs from its first frame, as a replay of the same battle counts it.
    if (startTime_ < 0 && Main_Gameplay::Instance && TheGameStatus::Instance) startTime_ = GameTime::Time();
    // The battle's length ends where it was decided, not where the player looked up from it.
    if (startTime_ >= 0 && decidedAt_ < 0 && TheGameStatus::Instance &&
        (TheGameStatus::Instance->m_eGamestatus == Winning || TheGameStatus::Instance->m_eGamestatus == Losing))
        decidedAt_ = GameTime::Time();
    input.pointerDown = input.pointerUp = false;
    input.backKeyDown = false;
    if (phase_ == Phase::Pressing) {
        input.pointerDown = true;
        input.pointerHeld = true;
        input.pointerX = tapAt_.x;
        input.pointerY = tapAt_.y;
        phase_ = Phase::Releasing;
        return;
    }
    if (phase_ == Phase::Releasing) {
        input.pointerUp = true;
        input.pointerHeld = false;
        input.pointerX = tapAt_.x;
        input.pointerY = tapAt_.y;
        phase_ = Phase::Idle;
        return;
    }
    input.pointerHeld = false;
    input.pointerX = tapAt_.x;
    input.pointerY = tapAt_.y;
    if (finished_ || --cooldown_ > 0) return;
    cooldown_ = kFramesBetweenLooks;
    Plan p = Think();
    if (p.tap) {
        tapAt_ = p.at;
        phase_ = Phase::Pressing;
    }
}

std::optional<Vec2> AutoPlayer::Advise() {
    if (finished_) return std::nullopt;
    Plan p = Think();
    if (!p.tap) return std::nullopt;
    return p.at;
}

AutoPlayer::Plan AutoPlayer::TapObject(const char* name) const {
    SceneObject* o = Engine::Get().Find(name);
    if (!o) return {};
    return {true, RectTransform::Of(*o).ScreenCenter()};
}

AutoPlayer::Plan AutoPlayer::CloseTutorial() const {
    Main_Gameplay* g = Main_Gameplay::Instance;
    if (!g || !Shown(g->m_objPopupTutorial)) return {};
    for (const char* name : {"Button_Close", "Button_Skip", "Button_Next"})
        if (SceneObject* b = g->m_objPopupTutorial->FindInDescendants(name)) return {true, RectTransform::Of(*b).ScreenCenter()};
    return {};
}

void AutoPlayer::Finish(bool won) {
    Main_Gameplay* g = Main_Gameplay::Instance;
    const double end = decidedAt_ >= 0 ? decidedAt_ : GameTime::Time();
    result_ = battleprobe::ResultLine(won, startTime_ >= 0 ? end - startTime_ : 0.0);
    won_ = won;
    stars_ = won && g ? g->GetStar() : 0;
    finished_ = true;
}

AutoPlayer::Plan AutoPlayer::Think() {
    Main_Gameplay* g = Main_Gameplay::Instance;
    TheGameStatus* status = TheGameStatus::Instance;
    if (!g || !status) return {};
    if (startTime_ < 0) startTime_ = GameTime::Time();

    GAME_STATUS state = status->m_eGamestatus;
    // A battle that neither side can finish (a broken level, a stuck screen) must not run forever.
    if (GameTime::Time() - startTime_ > kGiveUpSeconds && state != Winning && state != Losing) {
        Log::Warning("autoplay: no result after an hour of play; giving up");
        Finish(false);
        return {};
    }
    if (state == Winning || state == Losing) {
        // Let the result settle: a win shows its panel a second later, pays its gems with it and
        // has shown every star and the reward three seconds after that.
        if (decidedAt_ < 0) decidedAt_ = GameTime::Time();
        if (GameTime::Time() - decidedAt_ >= (state == Winning ? kWinSettleSeconds : kLossSettleSeconds))
            Finish(state == Winning);
        return {};
    }
    if (Plan p = CloseTutorial(); p.tap) return p;
    if (Shown(status->m_objPause) && state != Pausing) return TapObject("Button_Resume");
    if (state == Pausing) return TapObject("Button_Resume");

    if (roadSamples_.empty()) {
        for (auto* road : {&g->m_listRoad_1, &g->m_listRoad_2, &g->m_listRoad_3, &g->m_listRoad_4})
            SampleRoad(*road, roadSamples_);
        SampleRoad(g->m_listRoad_AirPlane, airSamples_);
        covers_.clear();
    }

    if (Plan p = BuildOrUpgrade(); p.tap) return p;

    // Start once the first defence stands; resume if the battle was halted.
    if (state == Loading || state == WaittingUser) {
        if (Button* start = status->m_buStartGame.Get())
            return {true, RectTransform::Of(start->GameObject()).ScreenCenter()};
    }
    return UseSkills();
}

AutoPlayer::Plan AutoPlayer::BuildOrUpgrade() {
    Main_Gameplay* g = Main_Gameplay::Instance;
    // A build in progress: the menu is open over the chosen spot; tap the card.
    if (pendingKind_ >= 0) {
        if (Shown(g->m_objGroupPlayer)) {
            std::vector<TheChoosingPlayer*> cards;
            g->m_objGroupPlayer->GetComponentsInChildren(cards);
            for (TheChoosingPlayer* c : cards)
                if (c->m_ePlayerType == pendingKind_) {
                    pendingKind_ = -1;
                    return {true, RectTransform::Of(c->GameObject()).ScreenCenter()};
                }
        }
        if (++pendingFrames_ < 4) return {};
        pendingKind_ = -1; // the menu did not open: look again
    }
    upgradePending_ = false;

    const int coins = g->m_iCurrentCoin;
    std::vector<ThePlayer*>& towers = towers_;
    towers.clear();
    Engine::Get().FindAllWithTag(kTagTower, found_);
    for (SceneObject* t : found_)
        if (ThePlayer* p = TowerOf(t)) towers.push_back(p);
    auto coverOf = [&](Vec2 at, PLAYER_TYPE k) { return CoverOf(at, k); };

    // The best affordable tower on the best free spot.
    SceneObject* bestSpot = nullptr;
    PLAYER_TYPE kind = Soldier_1;
    float best = 0;
    int bestCover = 0;
    const KindFigures& figures = Figures();
    Engine::Get().FindAllWithTag(kTagSpot, found_);
    for (SceneObject* spot : found_)
        for (PLAYER_TYPE k : kKinds) {
            if (figures.price[static_cast<int>(k)] > coins) continue;
            int cover = coverOf(spot->GetTransform().Position().XY(), k);
            float v = Value(figures, k, cover);
            if (cover >= 6 && v > best) {
                best = v;
                bestSpot = spot;
                kind = k;
                bestCover = cover;
            }
        }

    // The tower whose next level helps most: low levels first, well-placed ones before others.
    ThePlayer* upgrade = nullptr;
    int upgradeScore = -1;
    ThePlayer* weakest = nullptr;
    float weakestDps = 1e30f;
    for (ThePlayer* t : towers) {
        float dps = TopDps(t->m_ePlayerType);
        if (dps < weakestDps) {
            weakestDps = dps;
            weakest = t;
        }
        if (t->m_eLevel >= Level_7) continue;
        int cover = coverOf(t->GetTransform().Position().XY(), t->m_ePlayerType);
        int score = cover * (7 - static_cast<int>(t->m_eLevel));
        if (score > upgradeScore) {
            upgradeScore = score;
            upgrade = t;
        }
    }
    // Every spot taken and every tower at the top, coins to spare: swap the weakest for the best kind.
    const PLAYER_TYPE strongest = figures.strongest;
    bool swapWeakest = !bestSpot && !upgrade && weakest && g->m_iCurrentWave >= 0 &&
                       TopDps(weakest->m_ePlayerType) < TopDps(strongest) &&
                       coins >= ThePlayer::PriceOf(strongest) + 6 * kLevelUpCoins;

    const bool started = g->m_iCurrentWave >= 0;
    const bool menuOpen = Shown(g->m_objGroupPlayer);
    const bool panelOpen = Shown(g->m_objPopupProperties);
    Vec2 open;
    // New towers first while good spots remain; coins beyond that raise the towers already there.
    bool build = bestSpot && (towers.size() < 3 || !upgrade || upgradeScore < bestCover * 6);
    if (build) {
        if (panelOpen && FindOpenGround(open)) return {true, open}; // it may cover the spot
        pendingKind_ = kind;
        pendingFrames_ = 0;
        return {true, ScreenOf(bestSpot->GetTransform().Position())};
    }
    // Upgrades wait for the battle to start, so the first coins all go into towers.
    if (started && upgrade && coins >= kLevelUpCoins) {
        if (panelOpen && g->m_thePlayerChoosingProperties.Get() == upgrade) {
            if (SceneObject* b = g->m_objPopupProperties->FindInDescendants("Button_LevelUp"))
                return {true, RectTransform::Of(*b).ScreenCenter()};
        }
        if ((panelOpen || menuOpen) && FindOpenGround(open)) return {true, open};
        upgradePending_ = true;
        return {true, ScreenOf(upgrade->GetTransform().Position())};
    }
    if (swapWeakest) {
        if (panelOpen && g->m_thePlayerChoosingProperties.Get() == weakest) {
            if (SceneObject* b = g->m_objPopupProperties->FindInDescendants("Button_Sell"))
                return {true, RectTransform::Of(*b).ScreenCenter()};
        }
        if ((panelOpen || menuOpen) && FindOpenGround(open)) return {true, open};
        return {true, ScreenOf(weakest->GetTransform().Position())};
    }
    // Close what is left open so the start button and the skills are in reach.
    if ((menuOpen || panelOpen) && FindOpenGround(open)) return {true, open};
    return {};
}

int AutoPlayer::CoverOf(Vec2 at, PLAYER_TYPE kind) {
    // By hand: the browser build's standard library has no std::bit_cast.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    CoverKey key{bits(at.x), bits(at.y), static_cast<int>(kind)};
    auto [it, fresh] = covers_.try_emplace(key, 0);
    if (fresh) {
        const float range = ThePlayer::RangeOf(kind);
        it->second = Coverage(at, range, roadSamples_) + Coverage(at, range, airSamples_);
    }
    return it->second;
}

ThePlayer* AutoPlayer::TowerOf(SceneObject* object) {
    for (KnownTower& known : knownTowers_)
        if (known.seen == object && known.object.Get() == object) {
            if (ThePlayer* p = known.player.Get(); p && &p->GameObject() == object) return p;
            known.player = object->GetComponent<ThePlayer>();
            return known.player.Get();
        }
    ThePlayer* p = object->GetComponent<ThePlayer>();
    if (!p) return nullptr;
    // Sold and replaced towers leave entries that read empty; they make room for new ones.
    std::erase_if(knownTowers_, [](const KnownTower& k) { return !k.object; });
    knownTowers_.push_back({object, object, p});
    return p;
}

AutoPlayer::Plan AutoPlayer::UseSkills() {
    Main_Gameplay* g = Main_Gameplay::Instance;
    TheSkillManager* skills = TheSkillManager::Instance;
    TheCoinAndGem* store = TheCoinAndGem::Instance;
    if (!skills || !store || TheGameStatus::Instance->m_eGamestatus != Playing) return {};
    // Skills are the player's own stock: spend them only when the home is in danger.
    SceneObject* home = Engine::Get().FindWithTag(kTagHome);
    if (!home) return {};
    Vec2 homeAt = home->GetTransform().Position().XY();
    int near = 0;
    Engine::Get().FindAllWithTag(kTagEnemy, found_);
    for (SceneObject* e : found_)
        if ((e->GetTransform().Position().XY() - homeAt).SqrMagnitude() < 9.0f) ++near;
    auto ready = [](float left) { return left <= 0.0f; };
    auto tap = [](const Ref<Button>& b) -> Plan {
        if (!b || !b->GameObject().ActiveInHierarchy()) return {};
        return {true, RectTransform::Of(b->GameObject()).ScreenCenter()};
    };
    if (near >= 3 && store->SKILL_FREEZE > 0 && ready(skills->m_fTimeReset_Freeze)) return tap(skills->m_buSkill_Freeze);
    if (near >= 5 && g->m_iCurrentHeart < 20 && store->SKILL_DEFENSE > 0 && ready(skills->m_fTimeReset_Defense))
        return tap(skills->m_buSkill_HomeDefense);
    return {};
}
