#pragma once
// The 1920 x 1080 canvas fitted inside a window of any shape: scaled by the tighter side, centred,
// with bars on the other. The same mapping serves drawing (canvas -> output pixels) and pointing
// (window -> canvas), each with the size of its own space.
#include <algorithm>

#include "platform/render/DrawList.h"

namespace platform {

struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0; // where the canvas' top left lands

    static Letterbox Fit(float outerWidth, float outerHeight) {
        Letterbox b;
        if (outerWidth <= 0 || outerHeight <= 0) return b;
        b.scale = std::min(outerWidth / kReferenceWidth, outerHeight / kReferenceHeight);
        b.offsetX = (outerWidth - kReferenceWidth * b.scale) * 0.5f;
        b.offsetY = (outerHeight - kReferenceHeight * b.scale) * 0.5f;
        return b;
    }

    float ToOuterX(float canvasX) const { return offsetX + canvasX * scale; }
    float ToOuterY(float canvasY) const { return offsetY + canvasY * scale; }
    float ToCanvasX(float outerX) const { return (outerX - offsetX) / scale; }
    float ToCanvasY(float outerY) const { return (outerY - offsetY) / scale; }
};

} // namespace platform
