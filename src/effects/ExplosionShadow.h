#pragma once
// Fades an explosion's picture to nothing, darker and more transparent together, then switches
// the object off with its clock wound back for the next showing.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteDrawer.h"

class ExplosionShadow : public platform::Component {
public:
    float m_fTime = 3;     // seconds of fade left; its value on the template is the fade length
    float m_fSetTime = 0;  // the fade length, taken from m_fTime on the first run
    platform::Ref<platform::SpriteDrawer> m_spriteRenderer;
    platform::Ref<platform::SceneObject> m_objThis;

    void Start() override;
    void Update() override;
};
