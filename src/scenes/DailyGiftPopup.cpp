/*
 * Builds the gift popup on its own canvas: a shade, a framed title, three boxes and a message
 * board under one root. The boxes, board and reward text are handed to the screen component. The
 * caller gets the root switched off and has to switch it on to show the popup.
 */
#include "scenes/DailyGiftPopup.h"

#include "localisation/TranslateKey.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneUi.h"
#include "wallet/Screen_DailyGift.h"

using namespace platform;
using namespace sceneui;

namespace {
constexpr int ORDER_GIFT = 10; // under the top bar (11)
}

DailyGiftPopup AddDailyGiftPopup() {
    SceneObject* canvas = Stretch("Canvas_DailyGift", nullptr);
    canvas->AddComponent<Canvas>()->SetSortingOrder(ORDER_GIFT);

    SceneObject* root = Stretch("Popup_DailyGift", canvas);
    AddImage(Stretch("Shade", root), "", true)->SetColor(Color::Rgba8(0, 0, 0, 150));
    SceneObject* frame = Rect("Frame", root, {0.5f, 0.5f}, {0, -40}, {1160, 760});
    AddImage(frame, "UI/PanelFrame", true);
    RichLabel* title = AddWords(Rect("Title", frame, {0.5f, 1}, {0, -100}, {900, 110}), TranslateKey::DailyReward, 68);

    Button* boxes[3];
    for (int i = 0; i < 3; ++i) {
        // Centres lie 330 apart around the frame's middle: x is -330, 0 and 330, which leaves 80
        // between boxes 250 wide.
        SceneObject* box = Rect("Button_Gift" + std::to_string(i + 1), frame, {0.5f, 0.5f}, {-330.0f + 330.0f * i, 20},
                                {250, 250});
        boxes[i] = AddButton(box, "UI/GiftBox");
    }

    // The message: under the boxes, on a board of its own.
    SceneObject* mess = Rect("Message", frame, {0.5f, 0}, {0, 140}, {760, 150});
    AddImage(mess, "UI/BoardWave", false);
    RichLabel* reward = AddWords(Stretch("Text", mess), "", 60);

    auto* screen = root->AddComponent<Screen_DailyGift>();
    screen->M_bButton1 = boxes[0];
    screen->M_bButton2 = boxes[1];
    screen->M_bButton3 = boxes[2];
    screen->m_objMess = mess;
    screen->rewardText = reward;
    screen->m_bAllowGetGift = true;
    // The board has its own switch, so showing the root brings up the boxes without the message.
    mess->SetActive(false);
    root->SetActive(false);
    return {root, screen, title};
}
