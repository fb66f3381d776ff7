/*
 * Runs a prize wheel paid for in gems. ButtonSpin takes the price and sets a random countdown and
 * speed, Update feeds each frame to Turn, and when the countdown runs out Stop reads the wheel's
 * angle and GetGift turns it into a sector and its gems. A win goes to the stored balance at once,
 * while unshownGems_ keeps the part the top bar has yet to show. IE_AddGem shows it after a delay,
 * or OnDisable does when the popup closes first, after playing out a spin still under way.
 */
#include "wallet/Screen_Spin.h"

#include <cmath>
#include <string>

#include "audio/TheAudio.h"
#include "battle/ThePriceConfig.h"
#include "localisation/Localisation.h"
#include "localisation/TranslateKey.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using platform::Log;

namespace {
const platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr int kPrice = ThePriceConfig::PRICE_GEM_TO_SPIN_THE_WHEEL;
// Sector 1 to 8: its gems (0 = good luck).
constexpr int kGems[Screen_Spin::SECTORS] = {2, 0, 10, 15, 50, 0, 0, 0};
// Closing mid-spin plays the rest of the spin out at this frame time.
constexpr float kSettleStep = 1.0f / 60.0f;

std::string SectorCaption(int pGems) {
    return pGems > 0 ? std::to_string(pGems) + " " + Localisation::GetString(TranslateKey::Gems)
                     : Localisation::GetString(TranslateKey::GoodLuck);
}
} // namespace

// Maps an angle into 0 up to but not including 360, e.g. 725 to 5 and -30 to 330. Infinity and NaN
// become 0, since fmod has no usable answer for them.
float Screen_Spin::NormaliseAngle(float pDegrees) {
    if (!std::isfinite(pDegrees)) return 0;
    float a = std::fmod(pDegrees, 360.0f);
    if (a < 0) a += 360.0f;
    // A hair below zero comes back as 360 in single precision, which is no sector at all.
    if (a >= 360.0f) a = 0;
    return a;
}

int Screen_Spin::SectorOf(float pAngle) {
    const int sector = static_cast<int>(NormaliseAngle(pAngle) / SECTOR_DEGREES) + 1;
    // Guards against a quotient that reaches the end of the last sector, which would otherwise
    // index past the prize table.
    return sector > SECTORS ? SECTORS : sector;
}

int Screen_Spin::GemsOfSector(int pSector) { return pSector >= 1 && pSector <= SECTORS ? kGems[pSector - 1] : 0; }

// Does not check its argument: pSector must be 1 to SECTORS, as in ResizeFont's loop, or the array
// is read out of bounds.
platform::Label* Screen_Spin::Caption(int pSector) const {
    const platform::Ref<platform::Label>* captions[SECTORS] = {&m_txtTrack1, &m_txtTrack2, &m_txtTrack3, &m_txtTrack4,
                                                               &m_txtTrack5, &m_txtTrack6, &m_txtTrack7, &m_txtTrack8};
    return captions[pSector - 1]->Get();
}

void Screen_Spin::Start() {
    const std::string where = "Screen_Spin on " + GameObject().Name() + ": the scene gives no ";
    if (!m_objSpine) Log::Warning(where + "m_objSpine");
    for (int i = 0; i < SECTORS; ++i)
        if (!m_arrTrack[i]) Log::Warning(where + "m_arrTrack[" + std::to_string(i) + "]");
    ResizeFont();
}

void Screen_Spin::ResizeFont() {
    if (platform::Label* title = titleSpinText.Get()) title->SetText(Localisation::GetString(TranslateKey::SpinTheWheel));
    for (int sector = 1; sector <= SECTORS; ++sector)
        if (platform::Label* caption = Caption(sector)) caption->SetText(SectorCaption(GemsOfSector(sector)));
}

void Screen_Spin::OnEnable() {
    if (platform::Label* caption = m_txtTextOnButtonSpin.Get())
        caption->SetText(Localisation::GetString(TranslateKey::SpinWith) + " " + std::to_string(kPrice));
    if (platform::SceneObject* wheel = m_objSpine.Get())
        wheel->GetTransform().SetLocalRotation(static_cast<float>(platform::Random::Range(0, 360)));
    GetTransform().SetAsLastSibling();
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->AddShowingPopup();
        registered_ = true;
    }
}

// The order matters: Settle may win gems and add them to unshownGems_, and ShowArrival then shows
// them together with any win still waiting for its delay.
void Screen_Spin::OnDisable() {
    if (m_bSpinning) Settle();
    ShowArrival();
    // Only the entry this popup put there: a second close, or a bar that came after, takes none.
    if (TheBarTop* bar = TheBarTop::Instance; bar && registered_) bar->RemoveShowingPopup();
    registered_ = false;
}

void Screen_Spin::Update() {
    if (m_bSpinning) Turn(platform::GameTime::DeltaTime());
}

// m_pNewTime is both the countdown and a factor of the speed, which is why the wheel slows as it
// runs out. With 3 left and m_pSpine at 2, this call turns the wheel back by 6 degrees; with 1
// left, by 2.
void Screen_Spin::Turn(float pDeltaTime) {
    m_pNewTime -= SLOW_DOWN * pDeltaTime;
    if (platform::SceneObject* wheel = m_objSpine.Get()) {
        platform::Transform& t = wheel->GetTransform();
        // Kept within one turn as it goes, so the drawn wheel and the prize read the same angle.
        t.SetLocalRotation(NormaliseAngle(t.LocalRotation() - m_pNewTime * m_pSpine));
    }
    // Checked after the wheel has moved, so Stop reads the angle that stays on screen.
    if (m_pNewTime <= 0) Stop();
}

void Screen_Spin::Stop() {
    m_bSpinning = false;
    platform::SceneObject* wheel = m_objSpine.Get();
    m_fAngle = NormaliseAngle(wheel ? wheel->GetTransform().LocalRotation() : 0);
    GetGift(m_fAngle);
}

void Screen_Spin::Settle() {
    // The rest of the spin exactly as the frames would have turned it, so the prize is the one
    // the wheel was heading for.
    int guard = 0;
    while (m_bSpinning && guard++ < 1'000'000) Turn(kSettleStep);
    // Reached with the spin still on only if the guard ran out; stopping here still gives a paid
    // spin its result.
    if (m_bSpinning) Stop();
}

// Ignored during a spin, so one spin cannot be charged twice. The click sounds before the balance
// check, so it is heard even when the gems fall short; a balance equal to the price is enough.
void Screen_Spin::ButtonSpin() {
    if (m_bSpinning) return;
    if (TheAudio* sound = TheAudio::Instance_So) sound->Click(1.0f);
    if (TheCoinAndGem::StoredGems() < kPrice) return;
    TheCoinAndGem::CreditGems(-kPrice);
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->ShowGem();
        bar->TurnOnAnimationText(kPrice, false);
    }
    // Clears the last win's highlight, because CallTrack greys the losing tracks but does not
    // shrink an enlarged one.
    ResetTrack();
    m_pNewTime = platform::Random::Range(2.0f, 5.0f);
    m_pSpine = platform::Random::Range(2.0f, 4.0f);
    m_bSpinning = true;
}

void Screen_Spin::Bu_Back(platform::SceneObject* pPopup) {
    if (pPopup) pPopup->SetActive(false);
}

void Screen_Spin::GetGift(float pAngle) {
    // Written as a negated range so that NaN, which fails both comparisons, is turned away too.
    if (!(pAngle >= 0 && pAngle < 360)) return;
    const int sector = SectorOf(pAngle);
    Log::Info("Gift " + std::to_string(sector));
    CallTrack(sector - 1);
    const int gems = GemsOfSector(sector);
    if (gems <= 0) return;
    // Stored now: the delayed step only shows it.
    TheCoinAndGem::CreditGems(gems);
    // Added rather than assigned, because a new spin does not wait for the previous win to be
    // shown.
    unshownGems_ += gems;
    // While the popup is closing no routine is started; OnDisable shows the gems itself right
    // after Settle.
    if (GameObject().ActiveInHierarchy()) StartRoutine(IE_AddGem(gems));
}

void Screen_Spin::CallTrack(int n) {
    for (int i = 0; i < SECTORS; ++i) {
        platform::SceneObject* track = m_arrTrack[i].Get();
        if (!track) continue;
        auto* image = track->GetComponent<platform::Image>();
        if (i == n) {
            track->GetTransform().SetLocalScale({HIGHLIGHT_SCALE, HIGHLIGHT_SCALE, 1});
            if (image) image->SetColor(platform::Color::White());
        } else if (image) {
            image->SetColor(kGrey);
        }
    }
}

void Screen_Spin::ResetTrack() {
    for (const auto& ref : m_arrTrack) {
        platform::SceneObject* track = ref.Get();
        if (!track) continue;
        track->GetTransform().SetLocalScale({1, 1, 1});
        if (auto* image = track->GetComponent<platform::Image>()) image->SetColor(platform::Color::White());
    }
}

// Takes just its own win out of the total: with 10 and 50 waiting, the step for 10 leaves 50 for
// the other.
platform::Routine Screen_Spin::IE_AddGem(int Gem) {
    co_await platform::Wait(PAY_DELAY);
    if (unshownGems_ < Gem) co_return; // already shown when the popup closed
    unshownGems_ -= Gem;
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->ShowGem();
        bar->TurnOnAnimationText(Gem, true);
    }
}

// Shows all waiting wins as one sum, e.g. 10 and 50 as 60. Clearing the total first makes a
// repeated call do nothing; without a top bar only the display is lost, as the gems are already
// stored.
void Screen_Spin::ShowArrival() {
    if (unshownGems_ == 0) return;
    const int gems = unshownGems_;
    unshownGems_ = 0;
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->ShowGem();
        bar->TurnOnAnimationText(gems, true);
    }
}
