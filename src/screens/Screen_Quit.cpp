/*
 * Runs the exit question of the map screens and the link to the edition's page. While enabled, the
 * popup stands in front of its siblings and is counted by the top bar; disabling it takes that
 * count back. The link comes from PlatformManager's record and passes through OpenLikeLink, which
 * hands it to the system only if IsWebLink accepts it.
 */
#include "screens/Screen_Quit.h"

#include <cctype>

#include "localisation/Localisation.h"
#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "screens/PlatformManager.h"
#include "screens/ScreenSound.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

void SetText(const Ref<Label>& pLabel, const std::string& pText) {
    if (Label* l = pLabel.Get()) l->SetText(pText);
}

// Only the text is lowered, so pPrefix must be given in lower case. A text that is too short fails
// at its end: "htt" against "http" stops at index 3. The cast matters because tolower is undefined
// for negative char values.
bool StartsWithNoCase(const std::string& pText, const char* pPrefix) {
    size_t i = 0;
    for (; pPrefix[i]; ++i)
        if (i >= pText.size() || std::tolower(static_cast<unsigned char>(pText[i])) != pPrefix[i]) return false;
    return true;
}

} // namespace

void Screen_Quit::Start() {
    SetText(yesText, Localisation::GetString("Yes"));
    SetText(noText, Localisation::GetString("No"));
    SetText(titleQuit, Localisation::GetString("Quit"));
    SetText(m_txtContent, Localisation::GetString("ExitConfirmation"));
}

void Screen_Quit::OnEnable() {
    GetTransform().SetAsLastSibling();
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->AddShowingPopup();
        // The bar that was counted up is remembered, so OnDisable counts down that same one even
        // if Instance has changed by then.
        registeredBar_ = Ref<TheBarTop>(bar);
    }
}

void Screen_Quit::OnDisable() {
    if (TheBarTop* bar = registeredBar_.Get()) bar->RemoveShowingPopup();
    // Emptied so that one registration is taken back only once, even if the next opening finds no
    // bar.
    registeredBar_ = {};
}

void Screen_Quit::ShowPopup(SceneObject* pPopup) {
    ScreenClick();
    if (pPopup) pPopup->SetActive(true);
}

void Screen_Quit::HidePopup(SceneObject* pPopup) {
    ScreenClick();
    if (pPopup) pPopup->SetActive(false);
}

void Screen_Quit::Button_Quit() {
    ScreenClick();
    Log::Info("quit confirmed");
    AppContext::Quit();
}

bool Screen_Quit::IsWebLink(const std::string& pLink) {
    if (!StartsWithNoCase(pLink, "http://") && !StartsWithNoCase(pLink, "https://")) return false;
    // Both accepted prefixes end with the first double slash, so host is 7 for http and 8 for
    // https. A bare https prefix is 8 characters long and is refused, as nothing follows it.
    const size_t host = pLink.find("//") + 2;
    if (host >= pLink.size()) return false;
    // No blanks or control characters: what is opened is exactly the address shown.
    for (unsigned char c : pLink)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void Screen_Quit::Button_LikeUs() {
    ScreenClick();
    OpenLikeLink(PlatformManager::MAIN_PLATFORM.strLinkLike);
}

void Screen_Quit::OpenLikeLink(const std::string& pLink) {
    // An edition without a page offers nothing to open.
    if (pLink.empty()) return;
    if (!IsWebLink(pLink)) {
        Log::Warning("Screen_Quit: the like link is not a web address, not opened: " + pLink);
        return;
    }
    AppContext::OpenUrl(pLink);
}
