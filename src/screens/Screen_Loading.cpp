#include "screens/Screen_Loading.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/ui/Image.h"

void Screen_Loading::Update() {
    m_fTime -= platform::GameTime::DeltaTime();
    if (m_fTime <= 0) platform::Engine::Get().Destroy(&GameObject());
    // A veil given more than a second stays fully black until its last second.
    if (platform::Image* veil = GameObject().GetComponent<platform::Image>())
        veil->SetColor(platform::Color{0, 0, 0, std::clamp(m_fTime, 0.0f, 1.0f)});
}
