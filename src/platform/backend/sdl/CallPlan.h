#pragma once
// What one command of the draw list puts on the screen, gathered while it is drawn or while it
// is only planned (nothing drawn): a signature of every drawing call it makes (the texture, told
// apart by its serial, and every rectangle, colour and mode), the box of pixels it may touch, and
// whether drawing it with a clip rectangle gives exactly the part of it inside the rectangle.
// Unscaled copies and fills do; SDL's scaled and turned copies and triangles pick their pixels
// from the whole box, so such a call is only ever drawn whole.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

struct CallPlan {
    uint64_t signature = 0x243F6A8885A308D3ull;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // end exclusive; nothing when x0 >= x1
    bool clipSafe = true;

    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    void Note(uint64_t word) {
        uint64_t h = (signature ^ word) * 0xFF51AFD7ED558CCDull;
        signature = h ^ (h >> 33);
    }
    void NoteFloat(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Note(bits);
    }
    // A box in fractional output pixels, widened as ScreenTiles::MarkReach widens it.
    void Reach(float left, float top, float right, float bottom) {
        if (!(left <= right && top <= bottom)) return;
        auto lo = [](float v) { return v > -1e6f ? static_cast<int>(std::floor(v)) - 1 : -1000000; };
        auto hi = [](float v) { return v < 1e6f ? static_cast<int>(std::ceil(v)) + 1 : 1000000; };
        ReachPixels(lo(left), lo(top), hi(right), hi(bottom));
    }
    void ReachPixels(int left, int top, int right, int bottom) {
        if (left >= right || top >= bottom) return;
        if (Empty()) {
            x0 = left, y0 = top, x1 = right, y1 = bottom;
            return;
        }
        x0 = left < x0 ? left : x0;
        y0 = top < y0 ? top : y0;
        x1 = right > x1 ? right : x1;
        y1 = bottom > y1 ? bottom : y1;
    }
};

} // namespace platform
