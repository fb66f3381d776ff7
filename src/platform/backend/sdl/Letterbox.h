#pragma once
// The 1920 x 1080 canvas fitted inside a window of any shape: scaled by the tighter side, centred,
// with bars on the other. The same mapping serves drawing (canvas -> output pixels) and pointing
// (window -> canvas), each with the size of its own space.
#include <algorithm>
#include <cmath>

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

// Moves both edges of an output rectangle to whole pixels. Renderers that cut positions down to
// integers would otherwise leave a one-pixel seam between pictures that touch, and text stays
// sharp when its texture lands on whole pixels.
inline void SnapToPixels(float& x, float& y, float& w, float& h) {
    float x0 = std::round(x), y0 = std::round(y);
    float x1 = std::round(x + w), y1 = std::round(y + h);
    x = x0;
    y = y0;
    w = x1 - x0;
    h = y1 - y0;
}

} // namespace platform
