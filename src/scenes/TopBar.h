#pragma once
// The top bar of a screen: the gem counter with its icon and the floating gain/loss text, and the
// back, like, wheel, settings and quit buttons with the three popups they open (the wheel, the
// settings and the quit confirmation, hidden until asked for; their contents come with their own
// screens). The bar draws on a canvas of its own, above the screen's panels, so a gain paid on a
// result panel stays readable.
#include "wallet/BACK_SCENE.h"

class TheBarTop;

struct TopBarLayout {
    BACK_SCENE back = BACK_SCENE::None;
    // Whether the row of buttons is shown. The battle keeps only the counter: it has its own pause
    // button in the top right corner, and leaving a battle goes through the pause panel.
    bool buttons = true;
    bool wheel = true; // the wheel button and popup (only when buttons are shown)
    // The gem counter's centre as an offset from the top centre of the screen, canvas pixels.
    float gemX = 0;
    float gemY = -55;
};

TheBarTop* AddTopBarToScene(const TopBarLayout& pLayout);

namespace platform {
class Button;
}
// Makes the bar's gem counter a button with a small "+" badge (a shop behind the gems); the
// caller adds what the press does. Null when the bar has no counter.
platform::Button* MakeGemCounterButton(TheBarTop& pBar);
