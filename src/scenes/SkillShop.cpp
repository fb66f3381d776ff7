/*
 * Builds the skill shop panel as a tree of objects under the given canvas, then puts one SkillShop
 * component on its root and hands it the labels and the button it works with. Fixed captions are
 * gathered in a SceneTexts and translated in one pass at the end, while the list rows and the
 * price line are localised as they are made. Presses and choices reach the component through
 * listeners that hold Refs. The panel ends up inactive, and OpenSkillShop shows it after bringing
 * the balance up to date.
 */
#include "scenes/SkillShop.h"

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "localisation/Localisation.h"
#include "skills/SkillShop.h"
#include "scenes/SceneUi.h"

using namespace platform;
using namespace sceneui;

namespace {


template <class L = Label>
L* AddText(SceneObject* o, const std::string& text, float size, Color color) {
    L* l = o->AddComponent<L>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetColor(color);
    // The red channel alone decides: text with red above 0.5 gets an outline, darker text goes
    // without.
    l->SetOutline(color.r > 0.5f);
    return l;
}

} // namespace

SkillShop* AddSkillShopToScene(SceneObject* pCanvas) {
    SceneTexts texts;
    SceneObject* root = Stretch("Popup_SkillShop", pCanvas);
    // It covers the whole canvas and takes presses, so nothing behind the open panel can be
    // tapped.
    AddImage(Stretch("Shade", root), "", true)->SetColor(Color::Rgba8(0, 0, 0, 150));
    SceneObject* frame = Rect("Frame", root, {0.5f, 0.5f}, {0, 0}, {900, 660});
    AddImage(frame, "Skills/ShopFrame", true);
    texts.Add(Rect("Title", frame, {0.5f, 1}, {0, -70}, {700, 100}), "Skill shop", 64, kParchment);

    // The balance, top right of the parchment.
    SceneObject* balance = Rect("Balance", frame, {0.5f, 1}, {0, -185}, {260, 84});
    AddImage(balance, "Skills/ShopBalance", false);
    AddImage(Rect("Icon", balance, {0, 0.5f}, {44, 0}, {70, 70}), "UI/TopBarGem", false);
    auto* gems = AddText<RichLabel>(Rect("Text_Gem", balance, {0, 0.5f}, {160, 0}, {170, 70}), "0", 48, kParchment);

    // The four skills, in the order of the shop's choices.
    SceneObject* list = Rect("Dropdown_Skill", frame, {0.5f, 0.5f}, {0, 10}, {560, 96});
    AddImage(list, "Skills/ShopDropdown", true);
    AddWords(Rect("Caption", list, {0.5f, 0.5f}, {-30, 0}, {440, 80}), "", 46, kInk);
    auto* dropdown = list->AddComponent<Dropdown>();
    std::vector<std::string> skills;
    // The listener below passes on just the row's index, so this order ties a row to its skill.
    // Moving a key here without changing the shop's own order would select the wrong skill.
    for (const char* key : {"Freeze", "Home defence", "Coins x5", "Tower level-up"})
        skills.push_back(Localisation::GetString(key));
    dropdown->SetOptions(std::move(skills));
    dropdown->SetRowColors(Color::Rgba8(244, 228, 188), Color::Rgba8(217, 179, 108), kInk);

    AddWords(Rect("Text_Price", frame, {0.5f, 0.5f}, {0, -85}, {700, 64}),
             Localisation::GetStringWithValues("{0} gems for {1} uses", {std::to_string(SkillShop::PRICE_GEMS),
                                                                          std::to_string(SkillShop::USES_PER_PURCHASE)}),
             44, kInk);

    // The two buttons mirror each other around the centre: 300 wide at +170 and -170, they cover
    // 20 to 320 and -320 to -20, which leaves 40 between them.
    SceneObject* buyObj = Rect("Button_Buy", frame, {0.5f, 0}, {170, 105}, {300, 120});
    AddImage(buyObj, "Skills/ShopBuy", true);
    Button* buy = buyObj->AddComponent<Button>();
    texts.Add(Stretch("Text", buyObj), "Buy", 52, kParchment);

    SceneObject* backObj = Rect("Button_Back", frame, {0.5f, 0}, {-170, 105}, {300, 120});
    AddImage(backObj, "Skills/ShopBack", true);
    Button* back = backObj->AddComponent<Button>();
    // Written by the shop itself each time it opens.
    RichLabel* backText = AddWords(Stretch("Text", backObj), "", 52, kParchment);

    auto* shop = root->AddComponent<SkillShop>();
    shop->txtGemBalance = gems;
    shop->backText = backText;
    shop->btnBuySkill = buy;
    // Matches the first row of the list, so the shop has a valid choice before the player touches
    // the drop-down.
    shop->selectedSkill = SkillType::Freeze;

    Ref<SkillShop> shopRef(shop);
    // The Ref is tested on each call, so a change that arrives after the shop is gone does
    // nothing.
    dropdown->AddListener([shopRef](int pIndex) {
        if (shopRef) shopRef->OnSkillDropdownChanged(pIndex);
    });
    Ref<SceneObject> rootRef(root);
    back->AddListener([shopRef, rootRef] {
        if (shopRef) shopRef->HidePopup(rootRef.Get());
    });
    root->SetActive(false);
    texts.Translate(pCanvas);
    return shop;
}

// Does nothing for a null shop. The balance is written before the panel becomes active, or it
// could first appear with the "0" it was built with.
void OpenSkillShop(SkillShop* pShop) {
    if (!pShop) return;
    pShop->UpdateGemBalance();
    pShop->GameObject().SetActive(true);
}
