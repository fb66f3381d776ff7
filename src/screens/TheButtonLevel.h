#pragma once
// One level button of level selection: a picture on the map with a pointer area, a "Dif" child
// for the difficulty mark and a number label. Its face shows the level locked, open, or won with
// one to three stars.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class TheButtonLevel : public platform::Component {
public:
    int m_iIndexLevel = 0; // counted from 1 within the world; set by its group
    int m_iStar = 0;
    int m_iDifficult = 0;
    platform::Vec2 m_vMouseDown{}, m_vMouseUp{};
    bool m_bUnlockedLevel = false;

    void Start() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

    // Reads the lists and dresses the face; runs a moment after the scene starts.
    void SetUp();

private:
    platform::Routine IE_SetUp();
    bool m_bPressed = false;
};
