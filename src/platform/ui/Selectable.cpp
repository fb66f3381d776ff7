/*
 * Tracks whether a control is usable and pressed, shows that by tinting an image, and turns a
 * press followed by a release over the control into Tapped. Changes of state go through
 * RefreshTint, which picks one colour from the flags, disabled before pressed.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace platform {

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    if (!on) isPressed_ = false;
    RefreshTint();
}

Image* Selectable::TargetImage() const {
    if (targetSet_) return target_.Get();
    return GameObject().GetComponent<Image>();
}

void Selectable::SetTargetImage(Image* image) {
    // Without this the old image would keep its last tint. A null image is remembered through
    // targetSet_, so it means no tinting rather than a return to the default Image.
    if (Image* old = TargetImage(); old && old != image) old->SetTint(Color::White());
    target_.Reset(image);
    targetSet_ = true;
    RefreshTint();
}

void Selectable::SetTints(Color normal, Color pressed, Color disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    RefreshTint();
}

void Selectable::OnDisable() {
    isPressed_ = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Image* image = TargetImage();
    if (!image) return;
    image->SetTint(!interactable_ ? disabled_ : isPressed_ ? pressed_ : normal_);
}

void Selectable::PointerPressed() {
    if (!interactable_) return;
    isPressed_ = true;
    RefreshTint();
}

void Selectable::PointerReleased(bool over) {
    bool wasPressed = isPressed_;
    isPressed_ = false;
    RefreshTint();
    // Comes last so that Tapped sees the released state. Disabling the control during the press
    // clears isPressed_, and the release is then no tap.
    if (wasPressed && over && interactable_ && IsActiveAndEnabled()) Tapped();
}

} // namespace platform
