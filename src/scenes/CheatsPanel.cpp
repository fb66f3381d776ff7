#include "scenes/CheatsPanel.h"

#include "localisation/Cheats.h"
#include "localisation/SwitchLanguageCheat.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"
#include "platform/render/Color.h"
#include "platform/ui/Canvas.h"
#include "scenes/SceneUi.h"

using namespace platform;
using namespace sceneui;

namespace {
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif
bool enabled = kDebugBuild;
const StaticState::Registration reset([] { enabled = kDebugBuild; });

// Over everything, popups included: a developer reaches for it in any state of a screen.
constexpr int ORDER_CHEATS = 100;
} // namespace

bool CheatsEnabled() { return enabled; }
void SetCheatsEnabled(bool pOn) { enabled = pOn; }

SceneObject* AddCheatsPanelToScene() {
    if (!enabled) return nullptr;
    SceneObject* canvas = Stretch("Canvas_Cheats", nullptr);
    canvas->AddComponent<Canvas>()->SetSortingOrder(ORDER_CHEATS);
    // The bottom right corner, low enough to stay clear of every screen's own buttons.
    SceneObject* panel = Rect("Cheats", canvas, {1, 0}, {-150, 36}, {280, 60});

    SceneObject* moneyObj = Rect("Button_Money", panel, {0, 0.5f}, {55, 0}, {110, 56});
    Button* money = AddButton(moneyObj, "UI/ButtonWide");
    AddImage(Rect("Icon", moneyObj, {0, 0.5f}, {24, 0}, {36, 36}), "UI/TopBarGem", false);
    AddLabel(Rect("Text", moneyObj, {0, 0.5f}, {70, 0}, {70, 44}), std::to_string(Cheats::CHEAT_GEMS), 26);

    SceneObject* languageObj = Rect("Button_Language", panel, {0, 0.5f}, {200, 0}, {160, 56});
    Button* language = AddButton(languageObj, "UI/ButtonWide");
    // The table's own name: a developer's label, the same in every language.
    RichLabel* name = AddWords(Stretch("Text", languageObj), "", 22);

    Engine& e = Engine::Get();
    e.BeginBuild(); // the buttons and the label are given before the components wake
    auto* cheats = panel->AddComponent<Cheats>();
    cheats->giveMoneyButton = money;
    auto* switcher = panel->AddComponent<SwitchLanguageCheat>();
    switcher->swithLanguageButton = language;
    switcher->currentLanguage = name;
    e.EndBuild();
    return canvas;
}
