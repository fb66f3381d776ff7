#pragma once
// Where one sprite lands on the screen: its draw list entry and what it needs of its world
// placement in, the
// backend's sprite out, or nothing when it would not show. A crowd's frame does this tens of
// thousands of times, so besides the plain form there is one working on four lanes at a time,
// which must give the very same bits (the plain one is what a build without those lanes uses).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/TransformStore.h"
#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/PictureId.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

// The camera as every drawable of one frame sees it.
struct CameraView {
    float centerX = 0, centerY = 0;
    float pixelsPerUnit = 100;
};

// A drawable's entry in the render system's lists: its placement slot and what drawing needs,
// already resolved (the picture's native size, the pivot from the top), so drawing it reads only
// this and the placement.
struct SpriteEntry {
    enum Flag : uint8_t {
        kRunning = 1,
        kSprite = 2,
        kShows = 4, // a sprite with something to draw: a picture or a size, and not see-through
        kFlipX = 8,
        kFlipY = 16,
        kKept = 32, // the placement store keeps a copy of its placement beside the entry
    };
    uint32_t slot = 0;
    PictureId picture = kNoPicture;
    float width = 0, height = 0; // map units at scale 1
    float pivotX = 0, pivotY = 0; // 0..1 from the picture's left / top
    Color color;
    uint8_t flags = 0; // none where one was removed
};

// The sprite of `e` placed by `t`, written to `s` if it shows on the screen.
inline bool PlaceSpritePlain(const SpriteEntry& e, const TransformStore::Drawn& t, const CameraView& view,
                             DrawSprite& s) {
    const float ppu = view.pixelsPerUnit;
    const Vec2 scale{t.sx, t.sy};
    const float w = e.width * std::fabs(scale.x) * ppu;
    const float h = e.height * std::fabs(scale.y) * ppu;
    if (w <= 0.0f || h <= 0.0f) return false;
    const float x = (t.tx - view.centerX) * ppu + kReferenceWidth * 0.5f;
    const float y = kReferenceHeight * 0.5f - (t.ty - view.centerY) * ppu;
    // Off-screen sprites cost the backend nothing if they never reach it.
    const float reach = w + h;
    if (x + reach < 0 || x - reach > kReferenceWidth || y + reach < 0 || y - reach > kReferenceHeight)
        return false;
    DrawSprite d;
    d.picture = e.picture;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.pivotX = e.pivotX;
    d.pivotY = e.pivotY;
    d.rotationDeg = t.rotation;
    d.color = e.color;
    d.flipX = ((e.flags & SpriteEntry::kFlipX) != 0) != (scale.x < 0);
    d.flipY = ((e.flags & SpriteEntry::kFlipY) != 0) != (scale.y < 0);
    s = d;
    return true;
}

// How a placed sprite is written: kept in the cache for whoever reads it next, or sent on to memory
// past it, for a list too long to stay there anyway (it then takes no cache room from what the
// walk reads, and its lines are not fetched first only to be overwritten whole).
enum class SpriteStore { Cached, Streamed };

class PlainSpritePlacer {
public:
    explicit PlainSpritePlacer(const CameraView& view) : view_(view) {}
    template <SpriteStore = SpriteStore::Cached>
    bool Place(const SpriteEntry& e, const TransformStore::Drawn& t, DrawSprite* s) const {
        return PlaceSpritePlain(e, t, view_, *s);
    }
    static void Fence() {}

private:
    CameraView view_;
};

#if defined(__SSE2__)
// The same on four lanes, with the sprite put together in registers and written as the four
// quarters of its cache line: a third of the instructions and a quarter of the stores. Each lane
// does the plain form's operations in the plain form's order, so the floats are the same bits:
// y = 540 - a is worked out as 540 + (-a), which IEEE defines as the same thing, with -a from
// multiplying by the negated scale, which is exact. The comparisons are ordered ones, false for
// a NaN, as the plain form's are. What depends only on the camera is made once per frame.
class WideSpritePlacer {
public:
    explicit WideSpritePlacer(const CameraView& view)
        : ppu_(_mm_set1_ps(view.pixelsPerUnit)),
          center_(_mm_setr_ps(view.centerX, view.centerY, 0, 0)),
          flip_(_mm_setr_ps(view.pixelsPerUnit, -view.pixelsPerUnit, 0, 0)),
          middle_(_mm_setr_ps(kReferenceWidth * 0.5f, kReferenceHeight * 0.5f, 0, 0)),
          screen_(_mm_setr_ps(static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight), 0, 0)),
          sign_(_mm_set1_ps(-0.0f)) {
        // The last quarter: the two flips, no fill (amount 1, origin 0, clockwise), by flip pair.
        for (int f = 0; f < 4; ++f) tails_[f] = _mm_setr_epi32((f & 1) | ((f >> 1) << 8), 0x3f800000, 0, 1);
    }

    // Streamed, `s` must lie on 16 bytes (a draw array's sprites lie on whole lines), and the
    // writes are ordered for other threads only after a store fence (Fence below).
    template <SpriteStore kStore = SpriteStore::Cached>
    [[gnu::always_inline]] bool Place(const SpriteEntry& e, const TransformStore::Drawn& t, DrawSprite* s) const {
        const __m128 zero = _mm_setzero_ps();
        const __m128 scale = Pair(&t.sx); // sx, sy, 0, 0
        const __m128 size = _mm_mul_ps(_mm_mul_ps(Pair(&e.width), _mm_andnot_ps(sign_, scale)), ppu_); // w, h
        if (_mm_movemask_ps(_mm_cmple_ps(size, zero)) & 3) return false;
        const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Pair(&t.tx), center_), flip_), middle_);
        const __m128 h = _mm_shuffle_ps(size, size, 1);
        const __m128 reach = _mm_shuffle_ps(_mm_add_ss(size, h), size, 0); // w + h
        const __m128 out = _mm_or_ps(_mm_cmplt_ps(_mm_add_ps(xy, reach), zero), _mm_cmpgt_ps(_mm_sub_ps(xy, reach), screen_));
        if (_mm_movemask_ps(out) & 3) return false;
        // picture, x, y, w | h, pivot x, pivot y, rotation | colour | flips and fill
        const __m128i picture = _mm_cvtsi32_si128(static_cast<int>(e.picture));
        const __m128i q0 = _mm_or_si128(_mm_slli_si128(_mm_castps_si128(_mm_movelh_ps(xy, size)), 4), picture);
        const __m128 pivotRotation = _mm_movelh_ps(Pair(&e.pivotX), _mm_load_ss(&t.rotation));
        const __m128 q1 = _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(pivotRotation), 4)), h);
        float color[4];
        std::memcpy(color, &e.color, sizeof color);
        const int negative = _mm_movemask_ps(_mm_cmplt_ps(scale, zero));
        const int flips = ((e.flags / SpriteEntry::kFlipX) ^ negative) & 3;
        auto* to = reinterpret_cast<__m128i*>(s);
        if constexpr (kStore == SpriteStore::Streamed) {
            _mm_stream_si128(to, q0);
            _mm_stream_si128(to + 1, _mm_castps_si128(q1));
            _mm_stream_si128(to + 2, _mm_castps_si128(_mm_loadu_ps(color)));
            _mm_stream_si128(to + 3, tails_[flips]);
        } else {
            _mm_storeu_si128(to, q0);
            _mm_storeu_si128(to + 1, _mm_castps_si128(q1));
            _mm_storeu_si128(to + 2, _mm_castps_si128(_mm_loadu_ps(color)));
            _mm_storeu_si128(to + 3, tails_[flips]);
        }
        return true;
    }
    static void Fence() { _mm_sfence(); }

private:
    static __m128 Pair(const float* p) {
        double two;
        std::memcpy(&two, p, sizeof two);
        return _mm_castpd_ps(_mm_set_sd(two));
    }
    static_assert(sizeof(DrawSprite) == 64 && offsetof(DrawSprite, x) == 4 && offsetof(DrawSprite, height) == 16 &&
                      offsetof(DrawSprite, rotationDeg) == 28 && offsetof(DrawSprite, color) == 32 &&
                      offsetof(DrawSprite, flipX) == 48 && offsetof(DrawSprite, flipY) == 49 &&
                      offsetof(DrawSprite, fill) == 50 && offsetof(DrawSprite, fillAmount) == 52 &&
                      offsetof(DrawSprite, fillOrigin) == 56 && offsetof(DrawSprite, fillClockwise) == 60 &&
                      sizeof(bool) == 1 && static_cast<int>(FillMethod::None) == 0,
                  "the sprite is put together in DrawSprite's layout");
    static_assert(offsetof(SpriteEntry, height) == offsetof(SpriteEntry, width) + 4 &&
                      offsetof(SpriteEntry, pivotY) == offsetof(SpriteEntry, pivotX) + 4 &&
                      SpriteEntry::kFlipY == 2 * SpriteEntry::kFlipX,
                  "the entry's pairs are read two at a time");
    static_assert(offsetof(TransformStore::Drawn, ty) == offsetof(TransformStore::Drawn, tx) + 4 &&
                      offsetof(TransformStore::Drawn, sy) == offsetof(TransformStore::Drawn, sx) + 4,
                  "the placement's pairs are read two at a time");

    __m128 ppu_, center_, flip_, middle_, screen_, sign_;
    __m128i tails_[4];
};
using SpritePlacer = WideSpritePlacer;
#else
using SpritePlacer = PlainSpritePlacer;
#endif

} // namespace platform
