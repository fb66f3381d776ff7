/*
 * Keeps one byte for each tile of the screen and a running count of the marked ones. Reset sizes
 * the grid and must come first, since before it every box is cut away to nothing. Mark and
 * MarkReach round a box outwards to all tiles it touches, while MarkCovered rounds inwards to
 * tiles it fills. Any code that changes a tile must keep marked_ in step, because Empty, AnyIn and
 * Within answer from the count alone when it is zero.
 */
#include "platform/backend/sdl/ScreenTiles.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ScreenTiles::Reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounded up so that a partial tile at the edge counts: a height of 1080 gives 68 rows, the
    // last only 8 pixels high.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(columns_) * rows_, 0);
    marked_ = 0;
}

void ScreenTiles::Mark(int x0, int y0, int x1, int y1) {
    Span t;
    if (!SpanOf(x0, y0, x1, y1, width_, height_, t)) return;
    for (int r = t.r0; r <= t.r1; ++r) {
        uint8_t* row = tiles_.data() + static_cast<size_t>(r) * columns_;
        for (int c = t.c0; c <= t.c1; ++c) {
            // Only a tile that was clear adds to the count, so overlapping boxes are not counted
            // twice.
            marked_ += row[c] == 0;
            row[c] = 1;
        }
    }
}

bool ScreenTiles::AnyIn(int x0, int y0, int x1, int y1) const {
    Span t;
    if (marked_ == 0 || !SpanOf(x0, y0, x1, y1, width_, height_, t)) return false;
    for (int r = t.r0; r <= t.r1; ++r) {
        const uint8_t* row = tiles_.data() + static_cast<size_t>(r) * columns_;
        for (int c = t.c0; c <= t.c1; ++c)
            if (row[c]) return true;
    }
    return false;
}

bool ScreenTiles::AllIn(int x0, int y0, int x1, int y1) const {
    Span t;
    // A box that lies off the screen touches no tile, so nothing in it is unmarked; AnyIn answers
    // false for the same box.
    if (!SpanOf(x0, y0, x1, y1, width_, height_, t)) return true;
    for (int r = t.r0; r <= t.r1; ++r) {
        const uint8_t* row = tiles_.data() + static_cast<size_t>(r) * columns_;
        for (int c = t.c0; c <= t.c1; ++c)
            if (!row[c]) return false;
    }
    return true;
}

void ScreenTiles::MarkReach(float left, float top, float right, float bottom) {
    if (!(left <= right && top <= bottom)) return; // NaN or an empty box
    // A pixel more on every side: renderers round positions their own way, and a picture may be
    // copied a pixel larger than asked so that neighbours leave no seam.
    auto lo = [](float v) { return v > -1e6f ? static_cast<int>(std::floor(v)) - 1 : -1000000; };
    // The limits keep huge or infinite values within the range of an int. A box from 10.5 to 20.2
    // becomes pixels 9 up to, not including, 22.
    auto hi = [](float v) { return v < 1e6f ? static_cast<int>(std::ceil(v)) + 1 : 1000000; };
    Mark(lo(left), lo(top), hi(right), hi(bottom));
}

void ScreenTiles::MarkCovered(int x0, int y0, int x1, int y1, int clipX0, int clipY0, int clipX1, int clipY1) {
    x0 = std::max({x0, clipX0, 0});
    y0 = std::max({y0, clipY0, 0});
    x1 = std::min({x1, clipX1, width_});
    y1 = std::min({y1, clipY1, height_});
    if (x0 >= x1 || y0 >= y1) return;
    // A tile counts only when all of its pixels are inside; the last tiles of a screen whose size
    // is not a whole number of tiles end at the screen's edge.
    const int c0 = (x0 + kTile - 1) / kTile, r0 = (y0 + kTile - 1) / kTile;
    // The start is rounded up and the end down: on a wider screen, x from 10 to 50 gives c0 = 1
    // and c1 = 3, so only columns 1 and 2, pixels 16 to 47, are marked.
    const int c1 = x1 == width_ ? columns_ : x1 / kTile, r1 = y1 == height_ ? rows_ : y1 / kTile;
    for (int r = r0; r < r1; ++r) {
        uint8_t* row = tiles_.data() + static_cast<size_t>(r) * columns_;
        for (int c = c0; c < c1; ++c) {
            marked_ += row[c] == 0;
            row[c] = 1;
        }
    }
}

void ScreenTiles::Remove(const ScreenTiles& other) {
    // Grids with different tile counts cannot be compared tile by tile, so nothing is removed.
    if (other.tiles_.size() != tiles_.size()) return;
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i] && other.tiles_[i]) {
            tiles_[i] = 0;
            --marked_;
        }
}

// With a grid of another tile count there is nothing in common, and every mark is cleared.
void ScreenTiles::KeepCommon(const ScreenTiles& other) {
    const bool same = other.tiles_.size() == tiles_.size();
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i] && !(same && other.tiles_[i])) {
            tiles_[i] = 0;
            --marked_;
        }
}

bool ScreenTiles::Within(const ScreenTiles& other) const {
    if (marked_ == 0) return true;
    if (other.tiles_.size() != tiles_.size()) return false;
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i] && !other.tiles_[i]) return false;
    return true;
}

// The result is a member that the next call overwrites. open_ holds the indexes of the rectangles
// that reach down to the row above. Columns 2 to 4 marked in rows 0 and 1 give a single rectangle
// with x 32, y 0, w 48 and h 32, given a screen large enough.
const std::vector<ScreenTiles::Rect>& ScreenTiles::Rects() {
    rects_.clear();
    open_.clear();
    for (int r = 0; r < rows_; ++r) {
        const uint8_t* row = tiles_.data() + static_cast<size_t>(r) * columns_;
        const int y = r * kTile, h = std::min(kTile, height_ - y);
        nextOpen_.clear();
        size_t scan = 0; // open_ is in column order, so one pass finds each run's match
        int c = 0;
        while (c < columns_) {
            if (!row[c]) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < columns_ && row[end]) ++end;
            const int x = c * kTile, w = std::min(end * kTile, width_) - x;
            while (scan < open_.size() && rects_[open_[scan]].x < x) ++scan;
            // Only a run with the same start and the same width extends the rectangle above;
            // otherwise the merged shape would cover unmarked tiles or miss marked ones.
            if (scan < open_.size() && rects_[open_[scan]].x == x && rects_[open_[scan]].w == w) {
                rects_[open_[scan]].h += h;
                nextOpen_.push_back(open_[scan]);
            } else {
                nextOpen_.push_back(rects_.size());
                rects_.push_back({x, y, w, h});
            }
            c = end;
        }
        // Rectangles not extended in this row drop out here, so the same run after a gap starts a
        // new one.
        open_.swap(nextOpen_);
    }
    return rects_;
}

} // namespace platform
