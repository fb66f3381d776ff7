#include "scenes/SkillBar.h"

#include <cmath>
#include <string>
#include <vector>

#include "effects/ModuleAboutTranform.h"
#include "effects/TheTimeLife.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "skills/TheSkillManager.h"
// --- topbar (helper "topbar") ---
#include "skills/Skill_HomeDefense.h"
#include "skills/Skill_LevelUp.h"
#include "scenes/SceneUi.h"
// --- end topbar ---

using namespace platform;
using namespace sceneui;

namespace {

// Drawing orders on the map.
constexpr int ORDER_BLAST = 40;
constexpr int ORDER_SHIELD = 44;
constexpr int ORDER_SPARKLE = 46;
constexpr int ORDER_ICE = 65; // over the units and their blasts, under the hearts-lost numbers

// The open map (right of the left strip, above the bottom strip), in map units.
constexpr float MAP_LEFT = -6.7f, MAP_RIGHT = 9.6f, MAP_BOTTOM = -3.0f, MAP_TOP = 5.4f;

// The bar's layout on the canvas.
constexpr float BUTTON_SIZE = 190;
constexpr float BUTTON_STEP = 230;
constexpr float BADGE_SIZE = 76;

SpriteDrawer* Picture(SceneObject& obj, const std::string& picture, int order) {
    auto* s = obj.AddComponent<SpriteDrawer>();
    s->SetPicture(picture);
    s->SetSortingOrder(order);
    return s;
}

struct SkillSlot {
    Button* button;
    Image* overlay;
};

// One skill: its face, the dark recharge overlay (radial, draining clockwise from the top, full at
// the start so the opening recharge runs), and the uses badge whose label the bar writes.
SkillSlot MakeSkill(SceneObject* bar, const char* name, const char* face, float x) {
    SceneObject* root = Rect(name, bar, {0.5f, 0.5f}, {x, 0}, {BUTTON_SIZE, BUTTON_SIZE});
    AddImage(root, face, true);
    Button* button = root->AddComponent<Button>();

    SceneObject* black = Rect("Black", root, {0.5f, 0.5f}, {0, 0}, {BUTTON_SIZE, BUTTON_SIZE});
    Image* overlay = AddImage(black, "Skills/Overlay", false);
    overlay->SetType(ImageType::Filled);
    overlay->SetFillMethod(FillMethod::Radial360);
    overlay->SetFillOrigin(2);
    overlay->SetFillClockwise(true);
    overlay->SetFillAmount(1);

    SceneObject* badge = Rect("Badge", root, {1, 1}, {-14, -14}, {BADGE_SIZE, BADGE_SIZE});
    AddImage(badge, "Skills/Badge", false);
    SceneObject* text = Engine::Get().CreateObject("Text", badge);
    RectTransform::Of(*text).SetStretch();
    auto* label = text->AddComponent<RichLabel>();
    label->SetText("+");
    label->SetFontSize(40);
    label->SetAlign(TextAlign::Center);
    label->SetOutline(true);
    return {button, overlay};
}

SceneObject* BuildHomeDefense(SceneObject* parent) {
    SceneObject* root = Engine::Get().CreateObject("SkillHomeDefense", parent);
    // The area that catches enemies near the home; the home's own area is about as wide.
    auto* area = root->AddComponent<CircleCollider>();
    area->SetRadius(2.6f);
    area->SetTrigger(true);

    SceneObject* shield = Engine::Get().CreateObject("Shield", root);
    Picture(*shield, "Skills/HomeShield", ORDER_SHIELD);
    auto* spin = shield->AddComponent<ModuleAboutTranform>();
    spin->m_eTyleTranform = ModuleAboutTranform::Rotation;
    spin->m_fSetSpeed = 1.5f;

    // Blasts on a ring around the home, in show order; each ends its own showing.
    std::vector<PictureId> frames;
    for (int i = 1; i <= 6; ++i) frames.push_back(PictureRegistry::Intern("Effects/GroundExplosion_" + std::to_string(i)));
    for (int i = 0; i < SKILL_HOME_DEFENSE_EXPLOSIONS; ++i) {
        SceneObject* blast = Engine::Get().CreateObject("Explosion_" + std::to_string(i + 1), root);
        const float angle = 0.785398f * static_cast<float>(i * 3 % SKILL_HOME_DEFENSE_EXPLOSIONS);
        const float radius = (i % 2 == 0) ? 1.7f : 1.1f;
        blast->GetTransform().SetLocalPosition({radius * std::cos(angle), radius * std::sin(angle), 0});
        auto* d = blast->AddComponent<SpriteDrawer>();
        d->SetPicture(frames.front());
        d->SetSortingOrder(ORDER_BLAST);
        blast->AddComponent<Animator>()->SetFrames(frames, 18.0f, false);
        auto* life = blast->AddComponent<TheTimeLife>();
        life->m_eType = TheTimeLife::Actice;
        life->m_fTimeLife = 0.4f;
        blast->SetActive(false);
    }
    // --- topbar (helper "topbar") ---
    // The show sets the blasts off in the order they were made.
    auto* show = root->AddComponent<Skill_HomeDefense>();
    for (int i = 0; i < SKILL_HOME_DEFENSE_EXPLOSIONS; ++i)
        show->m_arrExplosion.push_back(&root->GetTransform().Find("Explosion_" + std::to_string(i + 1))->GameObject());
    // --- end topbar ---
    // Hidden until the skill is used, so the skill counts as free until then.
    root->SetActive(false);
    return root;
}

SceneObject* BuildLevelUp(SceneObject* parent) {
    SceneObject* root = Engine::Get().CreateObject("SkillLevelUp", parent);
    // The whole open map: one use raises every tower once.
    root->GetTransform().SetPosition({(MAP_LEFT + MAP_RIGHT) / 2, (MAP_BOTTOM + MAP_TOP) / 2, 0});
    auto* area = root->AddComponent<BoxCollider>();
    area->SetSize({MAP_RIGHT - MAP_LEFT, MAP_TOP - MAP_BOTTOM});
    area->SetTrigger(true);
    auto* life = root->AddComponent<TheTimeLife>();
    life->m_eType = TheTimeLife::Actice;
    life->m_fTimeLife = 1.0f;
    // --- topbar (helper "topbar") ---
    root->AddComponent<Skill_LevelUp>();
    // --- end topbar ---

    SceneObject* wave = Engine::Get().CreateObject("Wave", root);
    Picture(*wave, "Skills/LevelUpWave", ORDER_SPARKLE);
    auto* spin = wave->AddComponent<ModuleAboutTranform>();
    spin->m_eTyleTranform = ModuleAboutTranform::Rotation;
    spin->m_fSetSpeed = 3.0f;

    root->SetActive(false);
    return root;
}

} // namespace

void RegisterSkillTemplates() {
    Templates::Register({SKILL_HOME_DEFENSE, "SkillHomeDefense", "Untagged", &BuildHomeDefense});
    Templates::Register({SKILL_LEVEL_UP, "SkillLevelUp", "Untagged", &BuildLevelUp});
}

TheSkillManager* AddSkillBarToScene(SceneObject* pBar) {
    Engine& e = Engine::Get();
    // The bar's own templates come with it; registering again only puts the same recipes back.
    RegisterSkillTemplates();

    // Frost over the open map while a freeze lasts; taps pass through to the map.
    SceneObject* ice = e.CreateObject("ScreenSkillIce");
    Picture(*ice, "Skills/IceOverlay", ORDER_ICE);
    ice->SetActive(false);

    const float first = -1.5f * BUTTON_STEP - 110;
    SkillSlot freeze = MakeSkill(pBar, "Skill_Freeze", "Skills/Freeze", first);
    SkillSlot defense = MakeSkill(pBar, "Skill_HomeDefense", "Skills/HomeDefense", first + BUTTON_STEP);
    SkillSlot coin = MakeSkill(pBar, "Skill_Explosion", "Skills/CoinX5", first + 2 * BUTTON_STEP);
    SkillSlot levelUp = MakeSkill(pBar, "Skill_LevelUp", "Skills/LevelUp", first + 3 * BUTTON_STEP);

    // The coin factor in force, to the right of the buttons.
    SceneObject* badge = Rect("TextCoin", pBar, {0.5f, 0.5f}, {first + 3 * BUTTON_STEP + 250, 0}, {200, 110});
    Image* coinBadge = AddImage(badge, "Skills/CoinFactor_1", false);

    SceneObject* holder = e.CreateObject("SkillManager");
    auto* bar = holder->AddComponent<TheSkillManager>();
    bar->m_buSkill_Freeze = freeze.button;
    bar->m_buSkill_HomeDefense = defense.button;
    bar->m_buSkill_Exploision = coin.button;
    bar->m_buSkill_A = levelUp.button;
    bar->m_imageBlackFreeze = freeze.overlay;
    bar->m_imageBlackDefense = defense.overlay;
    bar->m_imageBlackExplosion = coin.overlay;
    bar->m_imageBlackSkillA = levelUp.overlay;
    bar->m_preSkillHomeDefense = Templates::Find(SKILL_HOME_DEFENSE);
    bar->m_preSkillLevelUp = Templates::Find(SKILL_LEVEL_UP);
    bar->m_objScreenSkillIce = ice;
    bar->m_objSkillExplosion = badge;
    bar->m_imageTextCoin = coinBadge;
    bar->m_arrSpriteTextCoin = {PictureRegistry::Intern("Skills/CoinFactor_1"),
                                PictureRegistry::Intern("Skills/CoinFactor_5")};
    bar->m_fHeSo_Freeze = 1;
    bar->m_fSetTimeReset_Freeze = 10;
    bar->m_fSetTimeReset_SkillA = 10;
    bar->m_fSetTimeReset_Defense = 10;
    bar->m_fSetTimeReset_Explosion = 10;
    return bar;
}
