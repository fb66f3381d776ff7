#pragma once
// One page of level buttons: numbers its direct children, in order, as the levels of the page.
#include "platform/core/Component.h"

class TheGroup : public platform::Component {
public:
    int m_iIndexGroup = 1; // 1 for the first page, 2 for the second; set by the scene

    void Start() override;
};
