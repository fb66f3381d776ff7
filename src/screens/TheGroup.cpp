/*
 * Start writes each child's number onto its text mesh and into its TheButtonLevel, whose delayed
 * SetUp reads it a moment later.
 */
#include "screens/TheGroup.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/TextMesh.h"
#include "screens/TheButtonLevel.h"

void TheGroup::Start() {
    const auto& children = GameObject().GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        platform::SceneObject& child = children[i]->GameObject();
        // The first child of page 1 gets 0 + 15 - 14 = 1 and that of page 2 gets 16, so the
        // numbering has no gap only with fifteen children on page 1.
        const int level = static_cast<int>(i) + 15 * m_iIndexGroup - 14;
        if (TheButtonLevel* button = child.GetComponent<TheButtonLevel>()) button->m_iIndexLevel = level;
        if (platform::TextMesh* number = child.GetComponentInChildren<platform::TextMesh>(true))
            number->SetText(std::to_string(level));
    }
}
