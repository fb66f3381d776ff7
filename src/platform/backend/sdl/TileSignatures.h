#pragma once
// What each 16 px tile of the screen shows, as one number: every drawing call that may touch the
// tile mixes its own signature (its texture and everything it was asked to draw) into the tile's,
// in drawing order. Two frames whose signatures agree on a tile draw the same pixels there, over
// the same still layer, so a window that kept the last frame's pixels need not draw that tile at
// all. In a battle only a few tiles in a hundred change from one frame to the next.
#include <cstdint>
#include <vector>

#include "platform/backend/sdl/ScreenTiles.h"

namespace platform {

class TileSignatures {
public:
    static constexpr int kTile = ScreenTiles::kTile;

    // Every tile back to "nothing drawn", for a screen of this many pixels.
    void Reset(int width, int height);
    // A call whose pixels lie within (x0, y0) up to, not including, (x1, y1); off the screen is
    // left out.
    void Add(int x0, int y0, int x1, int y1, uint64_t signature);
    // Marks in `out` (reset to this screen) the tiles whose signature differs from `other`'s;
    // every tile when the screens differ in size.
    void MarkChanged(const TileSignatures& other, ScreenTiles& out) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<uint64_t> tiles_;
};

} // namespace platform
