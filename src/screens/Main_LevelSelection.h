#pragma once
// The level selection scene: the levels of the chosen world on two pages of fifteen, side by side
// on the map; a swipe glides the camera from one page to the other, a tap starts an open level.
// The controller also holds the world's star and difficulty-mark lists, which outlive the scene:
// the battle that follows writes its result into them (they live in CurrentWorldProgress, tagged
// with their world, so the battle reaches them without knowing this screen).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Label.h"

class Main_LevelSelection : public platform::Component {
public:
    static inline Main_LevelSelection* Instance = nullptr;
    static std::vector<int>& m_ListStart;         // stars per level of the current world
    static std::vector<int>& m_ListLabelDiffcuft; // difficulty mark per level

    static constexpr int LEVELS_PER_PAGE = 15;
    static constexpr int MAX_STARS = 90; // the star line's fixed maximum
    // World units between press and release: below TAP_DISTANCE a tap, beyond SWIPE_DISTANCE a page turn.
    static constexpr float TAP_DISTANCE = 0.1f;
    static constexpr float SWIPE_DISTANCE = 1.0f;

    // ---- given by the scene ----
    platform::Vec3 m_vCam1{}, m_vCam2{};
    platform::Ref<platform::SceneObject> m_objCamera; // carries TheCamera
    // [0] locked, [1] [2] [3] one to three stars, [4] open and not yet won
    std::vector<platform::PictureId> m_arrSpiteButtonLevel = std::vector<platform::PictureId>(5);
    std::vector<platform::PictureId> m_arrSpriteDiffcuft = std::vector<platform::PictureId>(3); // marks 1-3
    platform::Ref<platform::Label> m_txtTotalStar;
    platform::Ref<platform::Label> m_txtNameWorldBattle; // a RichLabel in the scene
    platform::Ref<platform::SceneObject> m_objDot1, m_objDot2; // page dots, each with a SpriteDrawer
    platform::Ref<platform::Label> m_txtNameWorld;
    platform::Ref<platform::Label> m_txtTotalStart;

    // ---- working state ----
    platform::Vec2 m_vMouseDown{}, m_vMouseUp{};

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Whether level pLevel (counted from 1) can be started, by the lists as they stand: level 1
    // always; another when it or the level before it has stars. Entries outside 0-3 or beyond the
    // list count as not won.
    static bool IsLevelOpen(const std::vector<int>& pStars, int pLevel);
    // The page shown when the scene opens: the second as soon as one of its levels is open.
    static bool StartsOnSecondPage(const std::vector<int>& pStars);
    static int StarOf(const std::vector<int>& pList, int pIndex); // 0 when out of range

    // Dot of the page shown yellow and larger, the other grey.
    void ShowPage(int pPage);

private:
    bool m_bPressSeen = false; // a release turns the page only after a press on the map
};
