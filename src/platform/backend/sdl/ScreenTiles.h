#pragma once
// Which parts of the screen a frame drew over, to the nearest 16 px tile. The software renderer
// draws into a window surface that keeps its pixels from frame to frame: where nothing moving was
// drawn last frame, the screen still shows the still layer, so only the tiles drawn over need it
// put back before the moving part is drawn again. Copying all of the layer every frame reads and
// writes the whole screen, the largest memory traffic of the frame, and it is slowest when the
// caches have gone cold while the loop waited for the next frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class ScreenTiles {
public:
    static constexpr int kTile = 16;

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };

    // The tiles, first to last column and row, that the pixels from (x0, y0) up to, not including,
    // (x1, y1) touch on a screen of this size; false when none do.
    struct Span {
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
    };
    static bool SpanOf(int x0, int y0, int x1, int y1, int width, int height, Span& out) {
        x0 = x0 > 0 ? x0 : 0;
        y0 = y0 > 0 ? y0 : 0;
        x1 = x1 < width ? x1 : width;
        y1 = y1 < height ? y1 : height;
        if (x0 >= x1 || y0 >= y1) return false;
        out = {x0 / kTile, (x1 - 1) / kTile, y0 / kTile, (y1 - 1) / kTile};
        return true;
    }

    // Forgets every mark, for a screen of this many pixels.
    void Reset(int width, int height);
    // The pixels from (x0, y0) up to, not including, (x1, y1) were drawn over; what lies off the
    // screen is left out.
    void Mark(int x0, int y0, int x1, int y1);
    // The same for a box in fractional pixels, widened to every pixel it may touch.
    void MarkReach(float left, float top, float right, float bottom);
    // Marks only the tiles that lie wholly inside the box, cut to `clip` first: what an opaque copy
    // of that box overwrites, whatever was under it.
    void MarkCovered(int x0, int y0, int x1, int y1, int clipX0, int clipY0, int clipX1, int clipY1);
    // Clears the tiles `other` has marked; both of the same screen.
    void Remove(const ScreenTiles& other);
    // Keeps only the tiles `other` has marked too.
    void KeepCommon(const ScreenTiles& other);
    // Whether every tile marked here is marked in `other` too.
    bool Within(const ScreenTiles& other) const;
    // Whether any, or every, tile the pixels from (x0, y0) up to (x1, y1) touch is marked; what lies
    // off the screen counts as neither.
    bool AnyIn(int x0, int y0, int x1, int y1) const;
    bool AllIn(int x0, int y0, int x1, int y1) const;
    bool Empty() const { return marked_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The marked tiles as rectangles that do not overlap, cut at the screen's edge: runs of tiles in
    // a row, merged with the same run in the rows below.
    const std::vector<Rect>& Rects();

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    size_t marked_ = 0;
    std::vector<uint8_t> tiles_;
    std::vector<Rect> rects_;
    std::vector<size_t> open_, nextOpen_;
};

} // namespace platform
