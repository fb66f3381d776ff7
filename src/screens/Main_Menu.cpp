#include "screens/Main_Menu.h"

#include "battle/TheConstDefine.h"
#include "levels/InitDataToSDAndroid.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"

void Main_Menu::Start() {
    if (platform::Label* l = m_txtLoading.Get()) l->SetText(Localisation::GetString("Loading ..."));
    platform::GameTime::SetKeepScreenOn(true);
}

void Main_Menu::Update() { Loading(); }

void Main_Menu::Loading() {
    m_fTimeWait -= platform::GameTime::DeltaTime();
    if (m_bLeaving || m_fTimeWait > 0) return;
    const InitDataToSDAndroid* copier = InitDataToSDAndroid::Instance;
    if (!copier || !copier->m_bLoadDataDone) return; // the progress files are not ready yet
    // Asked once: the load happens at the end of this frame.
    m_bLeaving = true;
    platform::Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_WORLD_SELECTION);
}
