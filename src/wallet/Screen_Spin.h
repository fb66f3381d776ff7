#pragma once
// The wheel of gems, opened from the top bar. A spin costs PRICE_GEM_TO_SPIN_THE_WHEEL gems; the
// wheel turns fast, slows at a constant rate and stops at a random angle, which falls into one of
// eight 45-degree sectors: four pay gems, four wish good luck. The won sector lights up.
//
// A paid spin always pays out: the prize is stored the moment the wheel stops (the counter's
// animation follows a second later), and closing the popup mid-spin settles the spin at once,
// where the wheel would have stopped, instead of leaving it frozen for a visit that may not come.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

class Screen_Spin final : public platform::Component {
public:
    static constexpr int SECTORS = 8;
    static constexpr float SECTOR_DEGREES = 45;
    static constexpr float SLOW_DOWN = 0.3f; // speed value lost per second
    static constexpr float HIGHLIGHT_SCALE = 1.3f;
    static constexpr float PAY_DELAY = 1.0f;

    // ---- given by the scene ----
    platform::Ref<platform::Label> titleSpinText;
    platform::Ref<platform::SceneObject> m_objSpine; // the disc; its rotation decides the prize
    platform::Ref<platform::Label> m_txtTextOnButtonSpin;
    std::array<platform::Ref<platform::SceneObject>, SECTORS> m_arrTrack; // sector highlights, each with an image
    platform::Ref<platform::Label> m_txtButtonSpin; // kept for the layout; nothing writes it
    platform::Ref<platform::Label> m_txtTrack1, m_txtTrack2, m_txtTrack3, m_txtTrack4, m_txtTrack5, m_txtTrack6,
        m_txtTrack7, m_txtTrack8;

    float m_fTime = 0; // kept for the layout; nothing reads it
    bool m_bSpinning = false;
    float m_fAngle = 0;   // where the last spin stopped, 0 <= a < 360
    float m_pNewTime = 0; // speed value T
    float m_pSpine = 0;   // speed scale S

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ButtonSpin();
    void Bu_Back(platform::SceneObject* pPopup);
    void ResizeFont();
    void GetGift(float pAngle);
    void CallTrack(int n);
    void ResetTrack();
    platform::Routine IE_AddGem(int Gem);

    // The sector (1 to 8) of an angle in [0, 360), and what it pays (0 for good luck).
    static int SectorOf(float pAngle);
    static int GemsOfSector(int pSector);
    // Any angle, in degrees, brought into [0, 360): every stop lands in exactly one sector.
    static float NormaliseAngle(float pDegrees);

private:
    void Turn(float pDeltaTime);
    void Stop();
    void Settle();
    void ShowArrival();
    platform::Label* Caption(int pSector) const;
    int unshownGems_ = 0; // stored, not yet counted in by the top bar
    bool registered_ = false; // holds an entry in the top bar's popup list
};
