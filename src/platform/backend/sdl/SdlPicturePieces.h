#pragma once
// A large picture drawn in pieces. Most of a screen-sized overlay (the clouds over the battle, the
// ground strip, the side bar) is either fully transparent or fully covered; a software renderer
// still reads and blends every one of its pixels, at several nanoseconds each. Cut once into tiles,
// the transparent ones are left out, the covered ones copied without blending and only the rest
// blended. Blending a transparent pixel leaves the screen as it was and blending a covered one
// gives the picture's own colour, so the pieces draw exactly the picture drawn whole.
#include <cstddef>
#include <vector>

#include "platform/backend/sdl/ScreenTiles.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace platform {

struct PicturePieces {
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };
    std::vector<Rect> opaque;  // every pixel fully covered: copied
    std::vector<Rect> blended; // some pixels partly see-through: blended

    // Tiles are this many pixels square; neighbours of the same kind merge into one rectangle.
    static constexpr int kTile = 16;
    // Pictures with fewer pixels are drawn whole: the pieces would not pay for their calls.
    static constexpr int kSmallestArea = 128 * 128;

    // The pieces of a 32-bit surface with alpha. False when drawing it in pieces would save little:
    // a small picture, or one whose tiles are nearly all of the blended kind.
    static bool Cut(SDL_Surface* surface, PicturePieces& out);

    // Draws the texture made from that surface with its top left at (x, y), unscaled, as the
    // renderer's blend of the whole picture would. Leaves the texture's blend mode at blending.
    // `drawnOver`, when given, gets the pieces drawn: a screen-sized overlay touches only those;
    // `covered` gets the tiles its copied pieces overwrite whole within `clip`.
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y, ScreenTiles* drawnOver = nullptr,
              ScreenTiles* covered = nullptr, const SDL_Rect* clip = nullptr) const;

    size_t Bytes() const { return (opaque.capacity() + blended.capacity()) * sizeof(Rect); }
};

} // namespace platform
