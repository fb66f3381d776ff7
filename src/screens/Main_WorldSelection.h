#pragma once
// The world selection scene, the hub of the game: one button per world, the choice of difficulty
// for every battle that follows, the once-a-day gift check, and the music and sound players.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class TheWorldSelec;

class Main_WorldSelection : public platform::Component {
public:
    static inline Main_WorldSelection* Instance = nullptr;

    // The store key of the chosen difficulty (0 easy, 1 normal, 2 hard; absent = 0).
    static constexpr char KEY_GAME_DIFFICULT[] = "GameDiffcult";

    // ---- given by the scene ----
    const platform::Template* m_preMusic = nullptr; // tagged "isMusic"
    const platform::Template* m_preSound = nullptr; // tagged "isSound"
    platform::PictureId m_sTick = platform::kNoPicture;
    platform::PictureId m_sNoTick = platform::kNoPicture;
    std::vector<platform::Ref<platform::Button>> m_arrButtonDiffcult; // easy, normal, hard
    platform::Ref<platform::Label> txtUserName;
    std::vector<platform::Ref<TheWorldSelec>> LIST_WORLD_SELECTION; // in world order
    platform::Ref<platform::SceneObject> m_objScreenGiftDaily;      // may be absent
    platform::Ref<platform::Label> m_txtEasy;
    platform::Ref<platform::Label> m_txtNormal;
    platform::Ref<platform::Label> m_txtHard;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A difficulty button: 0 easy, 1 normal, 2 hard.
    void WorldSelection(int pDIFFICULT);
    void ResizeFont();
    void GiftDaily();
    void SetButtonTick();

    // A difficulty as the battle may use it: values outside 0-2 (a damaged store, a wrong
    // button binding) come back clamped, with a log line.
    static int ClampDifficulty(int pDifficult, const char* pWhere);

private:
    platform::Routine Delay();
};
