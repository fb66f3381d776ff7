#pragma once
// The black veil a screen opens under: it fades out over its last second and removes itself when
// its time is used up.
#include "platform/core/Component.h"

class Screen_Loading : public platform::Component {
public:
    // ---- given by the scene ----
    float m_fTime = 1.0f; // seconds left

    void Update() override;
};
