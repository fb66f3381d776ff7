/*
 * Fills in the popup's texts and turns a button press into a stored choice, which TakeChoice hands
 * to the caller. The choice is static, so it can still be read after SetButton has asked for the
 * popup's destruction. Awake clears it, so an answer nobody took does not pass for the answer to
 * the next offer.
 */
#include "screens/ResumeOffer.h"

#include "audio/TheAudio.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"

using namespace platform;

namespace {
const StaticState::Registration reset([] { ResumeOffer::Instance = nullptr; });

constexpr char KEY_TITLE[] = "Unfinished battle";
constexpr char KEY_MESSAGE[] = "ResumeBattleText";
constexpr char KEY_RESUME[] = "Resume";
constexpr char KEY_GIVE_UP[] = "Give up";

void Say(const Ref<RichLabel>& label, const std::string& text) {
    if (RichLabel* l = label.Get()) l->SetText(text);
}
} // namespace

void ResumeOffer::Awake() {
    Instance = this;
    choice_ = Choice::None;
}

void ResumeOffer::Start() {
    if (!m_buResume || !m_buGiveUp) Log::Warning("ResumeOffer: the popup gives no resume or give-up button");
    if (Button* b = m_buResume.Get()) b->AddListener([this, b] { SetButton(b); });
    if (Button* b = m_buGiveUp.Get()) b->AddListener([this, b] { SetButton(b); });
    ResizeText();
}

void ResumeOffer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ResumeOffer::ResizeText() {
    Say(m_txtTitle, Localisation::GetString(KEY_TITLE));
    // The message takes the world first and the level second. Both must be set before Start, or
    // the text shows their defaults of 1.
    Say(m_txtMessage, Localisation::GetStringWithValues(KEY_MESSAGE, {std::to_string(m_iWorld), std::to_string(m_iLevel)}));
    Say(m_txtResume, Localisation::GetString(KEY_RESUME));
    Say(m_txtGiveUp, Localisation::GetString(KEY_GIVE_UP));
}

void ResumeOffer::SetButton(Button* pButton) {
    if (TheAudio::Instance_So) TheAudio::Instance_So->Click(1);
    if (pButton == m_buResume.Get())
        choice_ = Choice::Resume;
    else if (pButton == m_buGiveUp.Get())
        choice_ = Choice::GiveUp;
    else
        return;
    // Destroying the root takes the whole popup away, even when this component sits on an object
    // deeper inside it.
    Engine::Get().Destroy(&GameObject().GetTransform().Root().GameObject());
}

// The choice is copied before it is cleared: after a press on resume, the first call returns
// Resume and the second None.
ResumeOffer::Choice ResumeOffer::TakeChoice() {
    Choice c = choice_;
    choice_ = Choice::None;
    return c;
}
