#pragma once
// The offer, at start-up, to go back into a battle the app lost (killed by the phone, closed
// mid-wave). Two buttons: carry on where it stopped, or give it up. The app reads the answer.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"

class ResumeOffer final : public platform::Component {
public:
    enum class Choice { None, Resume, GiveUp };

    static inline ResumeOffer* Instance = nullptr;

    // Given by the popup's recipe.
    platform::Ref<platform::Button> m_buResume;
    platform::Ref<platform::Button> m_buGiveUp;
    platform::Ref<platform::RichLabel> m_txtTitle;
    platform::Ref<platform::RichLabel> m_txtMessage;
    platform::Ref<platform::RichLabel> m_txtResume;
    platform::Ref<platform::RichLabel> m_txtGiveUp;
    int m_iWorld = 1; // counted from 1
    int m_iLevel = 1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetButton(platform::Button* pButton);
    void ResizeText();

    // The player's answer, handed out once; None while the offer is open.
    static Choice TakeChoice();

private:
    static inline Choice choice_ = Choice::None;
};
