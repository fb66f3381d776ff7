#pragma once
// A life timer for effect objects, shot objects and short-lived menus: every showing lasts
// m_fTimeLife seconds of game time, then the object either switches itself off (free for the
// effect store, and its next switch-on restarts the life) or is destroyed.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class ThePlayer; // units/towers/

class TheTimeLife : public platform::Component {
public:
    enum TYPE { Destroy = 0, Actice = 1 };

    TYPE m_eType = Destroy;  // the template gives it
    float m_fTimeLife = 0;   // the template gives it
    float m_fTime = 0;       // seconds of this showing left
    // Set on a tower's laser beam: the beam then sounds each time it is switched on.
    platform::Ref<ThePlayer> pThePlayer;

    void OnEnable() override;
    void Start() override;
    void Update() override;
};
