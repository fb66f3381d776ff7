#pragma once
// What a tap on the canvas can work: buttons and dropdowns. The canvas system tells it when the
// pointer goes down on it and when it comes up; a tap counts only if it comes up over the same one.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"

namespace platform {

class Image;

class Selectable : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The image tinted for the pressed and disabled looks: by default the Image on the same object.
    Image* TargetImage() const;
    void SetTargetImage(Image* image);
    Color NormalTint() const { return normal_; }
    Color PressedTint() const { return pressed_; }
    Color DisabledTint() const { return disabled_; }
    void SetTints(Color normal, Color pressed, Color disabled);
    bool IsPressed() const { return isPressed_; }

    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;

    // Internal (canvas system).
    void PointerPressed();
    // `over`: the pointer came up over this one, which makes it a tap.
    void PointerReleased(bool over);

protected:
    virtual void Tapped() = 0;
    void RefreshTint();

private:
    Ref<Image> target_;
    bool targetSet_ = false;
    bool interactable_ = true;
    bool isPressed_ = false;
    Color normal_ = Color::White();
    Color pressed_ = Color::Rgba8(200, 200, 200);
    Color disabled_ = Color::Rgba8(200, 200, 200, 128);
};

} // namespace platform
