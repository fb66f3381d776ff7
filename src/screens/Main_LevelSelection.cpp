/*
 * Runs the two-page level map. Awake loads the current world's stars, chooses the opening page and
 * fills the labels; Update then turns a press and release on the map into a page change. On
 * opening the camera is placed directly, while a swipe only gives TheCamera a target and raises
 * its move flag. The rules for stars and open levels are static functions over a list passed in,
 * so they need no live controller.
 */
#include "screens/Main_LevelSelection.h"

#include <cmath>
#include <string>

#include "audio/TheAudio.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/CurrentWorldProgress.h"
#include "localisation/Localisation.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteDrawer.h"
#include "screens/PlatformManager.h"
#include "screens/TheCamera.h"
#include "wallet/TheBarTop.h"

using namespace platform;

// These are references to the lists in CurrentWorldProgress, not copies: a write through either
// name is seen through the other.
std::vector<int>& Main_LevelSelection::m_ListStart = CurrentWorldProgress::m_ListStart;
std::vector<int>& Main_LevelSelection::m_ListLabelDiffcuft = CurrentWorldProgress::m_ListLabelDiffcuft;

namespace {
const StaticState::Registration reset([] { Main_LevelSelection::Instance = nullptr; });

constexpr Color kDotShown{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr Color kDotOther{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float SCALE_SHOWN = 0.25f;
constexpr float SCALE_OTHER = 0.2f;

// A null pScale leaves the dot's size alone and changes its colour only.
void Dress(const Ref<SceneObject>& pDot, Color pColor, const float* pScale) {
    SceneObject* dot = pDot.Get();
    if (!dot) return;
    if (SpriteDrawer* d = dot->GetComponent<SpriteDrawer>()) d->SetColor(pColor);
    if (pScale) dot->GetTransform().SetLocalScale({*pScale, *pScale, 1});
}

// Depth is left out, so a camera z that differs from the page's does not count as being away from
// it.
float PlaneDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// With no main camera both ends of a swipe read as the origin, so the distance is 0 and no page
// turns.
Vec2 PointerOnMap() {
    Camera* cam = Camera::Main();
    return cam ? cam->ScreenToWorld(Input::PointerPosition()).XY() : Vec2{};
}

bool PopupOpen() { return TheBarTop::Instance && TheBarTop::Instance->CheckShowingPopup(); }
} // namespace

// A damaged entry counts as no stars rather than being clamped: 5 gives 0, not 3.
int Main_LevelSelection::StarOf(const std::vector<int>& pList, int pIndex) {
    if (pIndex < 0 || pIndex >= static_cast<int>(pList.size())) return 0;
    const int v = pList[static_cast<size_t>(pIndex)];
    return v >= 0 && v <= 3 ? v : 0;
}

bool Main_LevelSelection::IsLevelOpen(const std::vector<int>& pStars, int pLevel) {
    if (pLevel < 1 || pLevel > static_cast<int>(pStars.size())) return false;
    if (pLevel == 1) return true;
    // Levels count from 1 and the list from 0. For level 16 this reads entry 15, its own stars,
    // and entry 14, those of level 15, so one star on level 15 opens it.
    return StarOf(pStars, pLevel - 1) > 0 || StarOf(pStars, pLevel - 2) > 0;
}

bool Main_LevelSelection::StartsOnSecondPage(const std::vector<int>& pStars) {
    // Tests levels 16 to 30. A shorter list is fine, since IsLevelOpen answers false past its end.
    for (int level = LEVELS_PER_PAGE + 1; level <= 2 * LEVELS_PER_PAGE; ++level)
        if (IsLevelOpen(pStars, level)) return true;
    return false;
}

void Main_LevelSelection::Awake() {
    GameTime::SetKeepScreenOn(true);
    Dress(m_objDot1, kDotShown, nullptr);
    Dress(m_objDot2, kDotOther, nullptr);
    Instance = this;

    const int world = TheIndexLevelManager::INDEX_WORKD;
    // Must come before the page choice and the star total, which both read the list this call
    // loads.
    CurrentWorldProgress::LoadWorld(world);

    SceneObject* camera = m_objCamera.Get();
    if (!camera) Log::Error("Main_LevelSelection: the scene gives no camera");
    // The page with the newest open level: a player coming back from level 17 finds it in view.
    if (StartsOnSecondPage(m_ListStart)) {
        if (camera) camera->GetTransform().SetPosition(m_vCam2);
        ShowPage(2);
    } else if (camera) {
        // ShowPage is not called on this path: the first page keeps the dot colours set at the top
        // of Awake and the sizes the scene gave.
        camera->GetTransform().SetPosition(m_vCam1);
    }

    if (Label* l = m_txtNameWorld.Get()) l->SetFontSize(static_cast<float>(kReferenceWidth / 30));
    if (Label* l = m_txtTotalStart.Get()) l->SetFontSize(static_cast<float>(kReferenceWidth / 40));
    if (Label* l = m_txtNameWorldBattle.Get()) {
        const std::string key = PlatformManager::NameKeyOfWorld(world);
        l->SetText(key.empty() ? std::to_string(world + 1) : Localisation::GetString(key));
    }
    int total = 0;
    for (int i = 0; i < static_cast<int>(m_ListStart.size()); ++i) total += StarOf(m_ListStart, i);
    if (Label* l = m_txtTotalStar.Get())
        l->SetText(Localisation::GetString("Current Stars:") + " " + std::to_string(total) + " / " +
                   std::to_string(MAX_STARS) + ".");
    if (TheAudio* sound = TheAudio::Instance_So) sound->Stop_SoundExtral();
}

void Main_LevelSelection::OnDestroy() {
    // Clears the pointer only if it is still this controller's, so a successor that has already
    // run Awake stays published.
    if (Instance == this) Instance = nullptr;
}

void Main_LevelSelection::ShowPage(int pPage) {
    Dress(m_objDot1, pPage == 1 ? kDotShown : kDotOther, pPage == 1 ? &SCALE_SHOWN : &SCALE_OTHER);
    Dress(m_objDot2, pPage == 2 ? kDotShown : kDotOther, pPage == 2 ? &SCALE_SHOWN : &SCALE_OTHER);
}

void Main_LevelSelection::Update() {
    // A popup of the top bar covers the pages: what the finger does there is for the popup.
    if (PopupOpen()) {
        // Forgets a press made before the popup opened, so its release after the popup closes
        // cannot turn the page.
        m_bPressSeen = false;
        return;
    }
    if (Input::PointerDown()) {
        m_vMouseDown = PointerOnMap();
        m_bPressSeen = true;
    }
    if (!Input::PointerUp()) return;
    // A release whose press went to a button of the canvas is not a swipe of the pages.
    if (!m_bPressSeen) return;
    m_bPressSeen = false;
    m_vMouseUp = PointerOnMap();
    const float dx = m_vMouseUp.x - m_vMouseDown.x;
    SceneObject* camera = m_objCamera.Get();
    TheCamera* glide = camera ? camera->GetComponent<TheCamera>() : nullptr;
    if (!glide) return;
    const Vec3 at = camera->GetTransform().Position();
    // The page turns only when the camera is within one unit of the opposite page, so a swipe in
    // mid-glide is ignored. A press at x 2 released at x 5 gives dx 3, a move to the right, which
    // brings page one back from page two.
    if (dx > SWIPE_DISTANCE && PlaneDistance(at, m_vCam2) < 1.0f) {
        glide->m_vNewPosion = m_vCam1;
        glide->m_bMove = true;
        ShowPage(1);
        if (TheAudio* sound = TheAudio::Instance_So) sound->MoveBoardSingle(1.0f);
    }
    if (dx < -SWIPE_DISTANCE && PlaneDistance(at, m_vCam1) < 1.0f) {
        glide->m_vNewPosion = m_vCam2;
        glide->m_bMove = true;
        ShowPage(2);
        if (TheAudio* sound = TheAudio::Instance_So) sound->MoveBoardSingle(1.0f);
    }
}
