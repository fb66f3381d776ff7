#pragma once
// The little "+ 12" that floats up from the gem counter: each time its object is switched on it
// starts again from its place, rises, fades out and switches itself off. It counts real time, so a
// gain paid on a paused screen still floats away.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TheRiseAndFade : public platform::Component {
public:
    float m_fTimeLife = 1.2f; // seconds of one showing; the scene gives it
    float m_fRise = 70;       // canvas pixels risen over one showing; the scene gives it

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    platform::Vec2 start_{};
    float time_ = 0;
    void Apply(float pT);
};
