#pragma once
// Sits on a rich text placed on the map (map texts take markup too) whose authored text is a string-table key, and replaces
// the text by its translation when it first runs. It does not follow later language switches: the
// label keeps that translation until its scene is loaded again.
#include "platform/core/Component.h"

class LocalisedRichText3D final : public platform::Component {
public:
    void Start() override;
};
