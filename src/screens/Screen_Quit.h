#pragma once
// The exit question of the map screens: yes leaves the game, no closes the popup, and the like
// button opens the edition's page. While it is open it counts among the top bar's popups, so taps
// cannot reach the buttons behind it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

class TheBarTop;

class Screen_Quit : public platform::Component {
public:
    // ---- given by the scene ----
    platform::Ref<platform::Label> titleQuit;
    platform::Ref<platform::Label> yesText;
    platform::Ref<platform::Label> noText;
    platform::Ref<platform::Label> m_txtContent;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowPopup(platform::SceneObject* pPopup);
    void HidePopup(platform::SceneObject* pPopup);
    void Button_Quit();
    // Opens the edition's like page.
    void Button_LikeUs();
    static void OpenLikeLink(const std::string& pLink);

    // Only a web address leaves the game for the browser; anything else (empty, a file, a
    // command) is refused, so a damaged edition record cannot make the link do something else.
    static bool IsWebLink(const std::string& pLink);

private:
    platform::Ref<TheBarTop> registeredBar_;
};
