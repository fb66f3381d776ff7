/*
 * Keeps a running hash per screen tile: Reset sizes the grid and starts a frame, Add folds in
 * calls as they are drawn, and MarkChanged compares two finished frames.
 */
#include "platform/backend/sdl/TileSignatures.h"

#include <algorithm>

namespace platform {

namespace {
constexpr uint64_t kEmpty = 0x6A09E667F3BCC908ull;

// Order matters: the same calls in another order are another picture.
uint64_t Mix(uint64_t tile, uint64_t signature) {
    // With XOR alone, order would be lost and two equal signatures would cancel out; the wrapping
    // multiplication prevents both.
    uint64_t h = (tile ^ signature) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 31) ^ (tile << 7);
}
} // namespace

void TileSignatures::Reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up so a partial last tile counts: 100 px gives 115 / 16 = 7 columns.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(columns_) * rows_, kEmpty);
}

void TileSignatures::Add(int x0, int y0, int x1, int y1, uint64_t signature) {
    ScreenTiles::Span t;
    if (!ScreenTiles::SpanOf(x0, y0, x1, y1, width_, height_, t)) return;
    for (int r = t.r0; r <= t.r1; ++r) {
        uint64_t* row = tiles_.data() + static_cast<size_t>(r) * columns_;
        for (int c = t.c0; c <= t.c1; ++c) row[c] = Mix(row[c], signature);
    }
}

void TileSignatures::MarkChanged(const TileSignatures& other, ScreenTiles& out) const {
    out.Reset(width_, height_);
    // Equal sizes mean equal grids, so one index below is valid in both.
    if (other.width_ != width_ || other.height_ != height_) {
        out.Mark(0, 0, width_, height_);
        return;
    }
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const size_t i = static_cast<size_t>(r) * columns_ + c;
            // Edge tiles are cut to the screen: at width 100, column 6 covers 96 to 100.
            if (tiles_[i] != other.tiles_[i])
                out.Mark(c * kTile, r * kTile, std::min((c + 1) * kTile, width_), std::min((r + 1) * kTile, height_));
        }
}

} // namespace platform
