#include "screens/TheButtonLevel.h"

#include <cmath>

#include "audio/TheAudio.h"
#include "battle/TheConstDefine.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteDrawer.h"
#include "screens/Main_LevelSelection.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {
Vec2 PointerOnMap() {
    Camera* cam = Camera::Main();
    return cam ? cam->ScreenToWorld(Input::PointerPosition()).XY() : Vec2{};
}

PictureId Pick(const std::vector<PictureId>& pSprites, int pIndex) {
    return pIndex >= 0 && pIndex < static_cast<int>(pSprites.size()) ? pSprites[static_cast<size_t>(pIndex)]
                                                                        : kNoPicture;
}
} // namespace

void TheButtonLevel::Start() { StartRoutine(IE_SetUp()); }

Routine TheButtonLevel::IE_SetUp() {
    // After the controller has read the lists and the group has numbered its buttons.
    co_await Wait(0.01f);
    SetUp();
}

void TheButtonLevel::SetUp() {
    const Main_LevelSelection* controller = Main_LevelSelection::Instance;
    if (!controller) {
        Log::Error("TheButtonLevel: no level selection controller");
        return;
    }
    const std::vector<int>& stars = Main_LevelSelection::m_ListStart;
    const std::vector<int>& marks = Main_LevelSelection::m_ListLabelDiffcuft;
    const int index = m_iIndexLevel - 1;
    // Entries that are missing or out of range show as not won; the level then follows the unlock rule.
    m_iStar = Main_LevelSelection::StarOf(stars, index);
    m_iDifficult = Main_LevelSelection::StarOf(marks, index);
    m_bUnlockedLevel = Main_LevelSelection::IsLevelOpen(stars, m_iIndexLevel);

    int face = 0;
    if (m_bUnlockedLevel) face = m_iStar >= 1 ? m_iStar : 4;
    if (SpriteDrawer* d = GameObject().GetComponent<SpriteDrawer>())
        d->SetPicture(Pick(controller->m_arrSpiteButtonLevel, face));
    // The mark shows only on a won level; without one the child stays hidden (an empty sprite
    // would draw as a plain square).
    if (SceneObject* dif = GameObject().FindChild("Dif")) {
        const PictureId mark =
            m_iStar >= 1 && m_iDifficult >= 1 ? Pick(controller->m_arrSpriteDiffcuft, m_iDifficult - 1) : kNoPicture;
        if (SpriteDrawer* d = dif->GetComponent<SpriteDrawer>()) d->SetPicture(mark);
        dif->SetActive(mark != kNoPicture);
    }
}

void TheButtonLevel::OnPointerDown() {
    m_vMouseDown = PointerOnMap();
    m_bPressed = true;
}

void TheButtonLevel::OnPointerUp() {
    if (!m_bPressed) return;
    m_bPressed = false;
    m_vMouseUp = PointerOnMap();
    if (std::fabs(m_vMouseUp.x - m_vMouseDown.x) >= Main_LevelSelection::TAP_DISTANCE) return; // a swipe
    if (!m_bUnlockedLevel) return;
    if (TheBarTop::Instance && TheBarTop::Instance->CheckShowingPopup()) return;
    if (TheIndexLevelManager::INDEX_WORKD == 0 && TheIndexLevelManager::INDEX_LEVEL == 0)
        Log::Info("UNLOCK ARCHEVEMENT");
    if (TheAudio* sound = TheAudio::Instance_So) sound->Click(1.0f);
    TheIndexLevelManager::INDEX_LEVEL = m_iIndexLevel - 1;
    Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_GAMEPLAY);
}
