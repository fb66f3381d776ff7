#pragma once
// Translates a list of labels the scene gives, all at once, when it is created: the way to reach
// labels of panels that are still hidden when the scene starts, so none of them ever shows its key,
// not even for the one frame before a translator of its own would run.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Label.h"

class LocalisedUIInChildren final : public platform::Component {
public:
    std::vector<platform::Ref<platform::Label>> texts; // given by the scene; their texts are keys

    void Awake() override;
};
