#pragma once
// A road of the level: its children are the waypoints in travel order. On its first run it hands
// them to the battle controller's list that its own object name selects.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

class isRoad : public platform::Component {
public:
    platform::Ref<platform::SceneObject> m_tranThis;

    void Awake() override;
    void Start() override;
};
