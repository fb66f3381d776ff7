#pragma once
// One world button of world selection: the world's name, its stars against the most it can
// give, and a lock until the last level of the world before it has been won.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class TheWorldSelec : public platform::Component {
public:
    // ---- given by the scene ----
    int m_iIndex = 0;       // world, zero-based
    bool m_bUnlock = false; // may be preset open
    platform::Ref<platform::SceneObject> m_objLock;
    platform::Ref<platform::Label> m_txtNameWorld;  // a RichLabel in the scene
    platform::Ref<platform::Label> m_txtTotalStart; // a RichLabel in the scene

    // ---- found or loaded ----
    platform::Ref<platform::Button> m_thisButton;
    std::vector<int> m_ListStart;
    int m_iTotalStar = 0;

    void Awake() override;
    void Start() override;

    void WorldSelection();
    int CurentTotalStart() const;
    void ResetSize();

    // The unlock rule on its own: world 0 is open; world i when the last level of world i - 1
    // has stars. An empty list of the world before counts as not won.
    static bool IsOpenedBy(int pIndex, const std::vector<int>& pPreviousWorldStars);
};
