/*
 * Pages through the tutorial's pictures and captions. m_fIndex is the current page: the paging
 * methods change it, and ShowPage then sets the picture, the caption and the forward button from
 * it. Each opening starts again at the first page.
 */
#include "screens/Screen_Tutorial.h"

#include <algorithm>

#include "localisation/Localisation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "screens/ScreenSound.h"

using namespace platform;

int Screen_Tutorial::PageCount() const {
    // The captions make two pages; more pictures make more pages, fewer leave a page without one.
    return std::max<int>(PAGES, static_cast<int>(m_arrSpriteTutorial.size()));
}

void Screen_Tutorial::OnEnable() {
    m_fIndex = 0;
    GetTransform().SetAsLastSibling();
    ShowPage();
}

void Screen_Tutorial::OnDisable() {
    // Nothing is lost by dropping the handler here, since OnEnable calls ShowPage, which adds it
    // again.
    if (Button* b = nextButton.Get()) b->RemoveAllListeners();
}

void Screen_Tutorial::ShowPage() {
    if (Image* picture = m_imSprite.Get()) {
        if (m_fIndex < static_cast<int>(m_arrSpriteTutorial.size())) picture->SetSprite(m_arrSpriteTutorial[m_fIndex]);
        else Log::Warning("Screen_Tutorial: no picture for page " + std::to_string(m_fIndex + 1));
    }
    if (m_fIndex == 0) {
        if (Label* l = m_txtContent.Get()) l->SetText(Localisation::GetString("HOW TO GET OUR SOLDIERS"));
    } else if (m_fIndex == 1) {
        if (Label* l = m_txtContent.Get()) l->SetText(Localisation::GetString("HOW TO UPGRADE SOLDIERS !"));
    }
    // The forward button pages on, and closes on the last page.
    const bool last = m_fIndex == PageCount() - 1;
    if (Label* l = nextButtonText.Get()) l->SetText(Localisation::GetString(last ? "Close" : "Next"));
    if (Button* b = nextButton.Get()) {
        // Listeners add up, so the old one must go first; otherwise one press on the last page
        // would run both Button_Next and Button_Skip.
        b->RemoveAllListeners();
        Ref<Screen_Tutorial> self(this);
        if (last) {
            b->AddListener([self] {
                if (self) self->Button_Skip();
            });
        } else {
            b->AddListener([self] {
                if (self) self->Button_Next();
            });
        }
    }
}

void Screen_Tutorial::Button_Next() {
    ScreenClick();
    m_fIndex += 1;
    // ShowPage gives the last page Button_Skip instead, so this wrap matters only when Button_Next
    // is called in some other way.
    if (m_fIndex >= PageCount()) m_fIndex = 0;
    ShowPage();
}

void Screen_Tutorial::Button_Back() {
    ScreenClick();
    // Wraps the other way: with two pages, going back from index 0 leads to 1, and from 1 to 0.
    m_fIndex = m_fIndex <= 0 ? PageCount() - 1 : m_fIndex - 1;
    ShowPage();
}

void Screen_Tutorial::Button_Skip() {
    ScreenClick();
    GameObject().SetActive(false);
}
