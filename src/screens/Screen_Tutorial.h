#pragma once
// The battle's two-page tutorial: a picture and a caption per page. The forward button pages on
// and, on the last page, becomes the close button; a back button pages back. It opens on its first
// page every time.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class Screen_Tutorial : public platform::Component {
public:
    static constexpr int PAGES = 2; // one caption each

    // ---- given by the scene ----
    platform::Ref<platform::Button> nextButton;
    std::vector<platform::PictureId> m_arrSpriteTutorial; // the page pictures, in order
    platform::Ref<platform::Image> m_imSprite;
    int m_fIndex = 0;
    platform::Ref<platform::Label> m_txtContent;
    platform::Ref<platform::Label> nextButtonText;

    void OnEnable() override;
    void OnDisable() override;

    void Button_Next();
    void Button_Back();
    void Button_Skip();

private:
    // The picture, the caption and the forward button's caption and action for page m_fIndex.
    void ShowPage();
    int PageCount() const;
};
