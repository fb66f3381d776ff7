/*
 * Works in two steps: Awake loads this world's stars and shows their total, and Start decides
 * whether the world is open. That decision reads the star list of the world before it through the
 * controller, so the other button's Awake must have run by then. A press on an open world stores
 * its index and loads level selection.
 */
#include "screens/TheWorldSelec.h"

#include <numeric>
#include <string>

#include "audio/TheAudio.h"
#include "battle/TheConstDefine.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/TheLoadXmlManager.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Image.h"
#include "screens/Main_WorldSelection.h"
#include "screens/PlatformManager.h"

using namespace platform;

void TheWorldSelec::Awake() {
    if (!Main_WorldSelection::Instance) Log::Error("TheWorldSelec: world " + std::to_string(m_iIndex + 1) + " made before its controller");
    TheLoadXmlManager::LoadStarWorldfromXml(m_ListStart, m_iIndex);
    ResetSize();
    m_iTotalStar = CurentTotalStart();
    // Each level can give three stars, so 20 stars won in a list of 15 levels read "20 / 45".
    if (Label* l = m_txtTotalStart.Get())
        l->SetText(std::to_string(m_iTotalStar) + " / " + std::to_string(3 * m_ListStart.size()));
    m_thisButton = Ref<Button>(GameObject().GetComponent<Button>());
}

void TheWorldSelec::Start() {
    Ref<TheWorldSelec> self(this);
    if (Button* b = m_thisButton.Get())
        b->AddListener([self] {
            if (self) self->WorldSelection();
        });
    else
        Log::Error("TheWorldSelec: world " + std::to_string(m_iIndex + 1) + " has no button");

    // m_bUnlock is only ever raised here, so a world the scene presets as open stays open whatever
    // the stars say.
    if (m_iIndex == 0) {
        m_bUnlock = true;
    } else if (Main_WorldSelection* controller = Main_WorldSelection::Instance) {
        const auto& worlds = controller->LIST_WORLD_SELECTION;
        const size_t previous = static_cast<size_t>(m_iIndex - 1);
        // The order of the tests matters: the bound first, then an empty entry, then the stars. A
        // negative index turns into a huge size_t and fails the bound.
        if (previous < worlds.size() && worlds[previous] && IsOpenedBy(m_iIndex, worlds[previous]->m_ListStart))
            m_bUnlock = true;
    }
    if (Label* l = m_txtNameWorld.Get()) {
        const std::string key = PlatformManager::NameKeyOfWorld(m_iIndex);
        // A world without a name key shows its number, counted from 1.
        l->SetText(key.empty() ? std::to_string(m_iIndex + 1) : Localisation::GetString(key));
    }
    // A locked world keeps the colour and the lock it has in the scene.
    if (m_bUnlock) {
        if (Image* face = GameObject().GetComponent<Image>()) face->SetColor(Color::White());
        if (SceneObject* lock = m_objLock.Get()) lock->SetActive(false);
    }
}

bool TheWorldSelec::IsOpenedBy(int pIndex, const std::vector<int>& pPreviousWorldStars) {
    if (pIndex == 0) return true;
    // Only the last entry counts: {0, 0, 1} opens the next world, {3, 3, 0} does not. The empty
    // test must come first, because back() on an empty vector is undefined.
    return !pPreviousWorldStars.empty() && pPreviousWorldStars.back() > 0;
}

void TheWorldSelec::WorldSelection() {
    if (TheAudio* sound = TheAudio::Instance_So) sound->Click(1.0f);
    // Tested after the click, so a locked world still answers with the sound.
    if (!m_bUnlock) return;
    TheIndexLevelManager::INDEX_WORKD = m_iIndex;
    Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_LEVEL_SELECTION);
}

int TheWorldSelec::CurentTotalStart() const { return std::accumulate(m_ListStart.begin(), m_ListStart.end(), 0); }

void TheWorldSelec::ResetSize() {
    if (Label* l = m_txtNameWorld.Get()) l->SetFontSize(static_cast<float>(kReferenceWidth / 30));
}
