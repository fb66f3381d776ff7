#include "effects/TheTimeLife.h"

#include "audio/TheAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "units/towers/ThePlayer.h"

// Restart on every switch-on, so an effect shown again at once gets its whole life.
void TheTimeLife::OnEnable() {
    m_fTime = m_fTimeLife;
    if (pThePlayer && TheAudio::Instance_So) TheAudio::Instance_So->SoldierShotLaser(0.5f);
}

void TheTimeLife::Start() { m_fTime = m_fTimeLife; }

void TheTimeLife::Update() {
    m_fTime -= platform::GameTime::DeltaTime();
    if (m_fTime > 0) return;
    platform::SceneObject& self = GameObject();
    if (m_eType == Actice) {
        self.SetActive(false);
    } else if (!self.IsDestroyPending()) {
        platform::Engine::Get().Destroy(&self);
    }
}
