#pragma once
// The wheel of gems popup of the top bar: the wheel with its eight sectors, the pointer, the spin
// button with the price, and a close button. Hidden until the bar's wheel button shows it.
namespace platform {
class SceneObject;
}

// Builds the popup on a canvas of its own just under the top bar, so the gem counter and its
// gain and loss stay in view while the wheel turns. Returns the popup's root.
platform::SceneObject* AddWheelPopup();
