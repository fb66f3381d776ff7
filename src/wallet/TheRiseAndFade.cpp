#include "wallet/TheRiseAndFade.h"

#include <vector>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

void TheRiseAndFade::Awake() { start_ = platform::RectTransform::Of(GameObject()).AnchoredPosition(); }

void TheRiseAndFade::OnEnable() {
    time_ = 0;
    Apply(0);
}

void TheRiseAndFade::OnDisable() {
    // Back to its resting place, so the next showing starts where the scene put it.
    platform::RectTransform::Of(GameObject()).SetAnchoredPosition(start_);
}

void TheRiseAndFade::Update() {
    time_ += platform::GameTime::UnscaledDeltaTime();
    if (m_fTimeLife <= 0 || time_ >= m_fTimeLife) {
        GameObject().SetActive(false);
        return;
    }
    Apply(time_ / m_fTimeLife);
}

void TheRiseAndFade::Apply(float pT) {
    platform::RectTransform::Of(GameObject()).SetAnchoredPosition({start_.x, start_.y + m_fRise * pT});
    // Fully readable for the first half, then gone by the end.
    const float alpha = pT < 0.5f ? 1.0f : 2.0f * (1.0f - pT);
    std::vector<platform::Graphic*> parts;
    GameObject().GetComponentsInChildren<platform::Graphic>(parts);
    for (platform::Graphic* g : parts) {
        platform::Color c = g->GetColor();
        c.a = alpha;
        g->SetColor(c);
    }
}
