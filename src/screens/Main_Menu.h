#pragma once
// The menu scene: it shows its loading line and stays at least m_fTimeWait seconds, and until the
// progress files are in place, before it opens world selection.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Label.h"

class Main_Menu : public platform::Component {
public:
    // ---- given by the scene ----
    float m_fTimeWait = 5.0f;
    platform::Ref<platform::Label> m_txtLoading; // a RichLabel in the scene

    void Start() override;
    void Update() override;

    // One step of the wait.
    void Loading();

private:
    bool m_bLeaving = false;
};
