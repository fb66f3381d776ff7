#pragma once
// Sits on a plain text label of the screen canvas whose authored text is a string-table key, and replaces
// the text by its translation when it first runs. It does not follow later language switches: the
// label keeps that translation until its scene is loaded again.
#include "platform/core/Component.h"

class LocalisedUIText final : public platform::Component {
public:
    void Start() override;
};
