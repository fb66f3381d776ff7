#pragma once
// A small look for decorations: spin an object a fixed amount every frame, or fade a picture out
// over a set time and switch it off.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/render/SpriteDrawer.h"

class ModuleAboutTranform : public platform::Component {
public:
    enum TYLE_TRANFORM { Rotation = 0, Move = 1, Color = 2 };

    TYLE_TRANFORM m_eTyleTranform = Rotation; // the template gives it
    // Rotation: degrees per frame. Color: fade length in seconds. The template gives it.
    float m_fSetSpeed = 0;
    float m_fSpeed = 0; // the turn per frame, or the seconds of fade left
    platform::Ref<platform::SceneObject> m_tranThis;
    platform::Ref<platform::SpriteDrawer> m_sptThis;
    platform::Color m_cColor = platform::Color::White();

    void Start() override;
    void Update() override;
};
