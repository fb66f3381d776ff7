/*
 * Sorts a picture's pixels into rectangles by their alpha, then draws its texture rectangle by
 * rectangle. Cut labels the tiles through KindOf, joins equal neighbours along a tile row and lets
 * a run grow downwards while the next row repeats it. Finished rectangles go to the opaque or the
 * blended list, clear ones to neither. Draw reads both lists in surface pixels, so they fit only a
 * texture of that same surface.
 */
#include "platform/backend/sdl/SdlPicturePieces.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>

namespace platform {

namespace {

enum class Kind : uint8_t { Clear, Covered, Mixed };

// Reads pixels as 32-bit words, so Cut must have checked the format and locked the surface first,
// and the rectangle must lie inside it.
Kind KindOf(const SDL_Surface* s, int x0, int y0, int w, int h) {
    const Uint32 mask = s->format->Amask;
    bool anyClear = false, anyCovered = false, anyPartial = false;
    for (int y = y0; y < y0 + h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = x0; x < x0 + w; ++x) {
            const Uint32 a = row[x] & mask;
            if (a == 0) anyClear = true;
            else if (a == mask) anyCovered = true;
            else anyPartial = true;
        }
        // Clear and covered pixels side by side already make a tile mixed, even with no partial
        // pixel; nothing further down can change that, so the scan stops.
        if (anyPartial || (anyClear && anyCovered)) return Kind::Mixed;
    }
    return anyCovered ? Kind::Covered : Kind::Clear;
}

} // namespace

bool PicturePieces::Cut(SDL_Surface* s, PicturePieces& out) {
    out.opaque.clear();
    out.blended.clear();
    if (!s || s->w <= 0 || s->h <= 0 || static_cast<long>(s->w) * s->h < kSmallestArea) return false;
    // With an alpha mask of zero, KindOf would find every pixel clear and the whole picture would
    // be left out.
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;

    // Rounded up so the edges get tiles too: a width of 130 gives 9 columns, the last 2 pixels
    // wide.
    const int columns = (s->w + kTile - 1) / kTile, rows = (s->h + kTile - 1) / kTile;
    long blendedArea = 0;
    // Rectangles still open at the bottom: a run in the next tile row with the same columns and
    // kind makes them taller instead of starting another.
    struct Open {
        Rect rect;
        Kind kind;
        bool grew;
    };
    std::vector<Open> open, next;
    std::vector<Kind> kinds(static_cast<size_t>(columns));
    auto close = [&](const Open& o) { (o.kind == Kind::Covered ? out.opaque : out.blended).push_back(o.rect); };
    for (int r = 0; r < rows; ++r) {
        const int y = r * kTile, h = std::min(kTile, s->h - y);
        for (int c = 0; c < columns; ++c) kinds[c] = KindOf(s, c * kTile, y, std::min(kTile, s->w - c * kTile), h);
        next.clear();
        for (Open& o : open) o.grew = false;
        int c = 0;
        while (c < columns) {
            const int x = c * kTile;
            const Kind kind = kinds[c];
            int end = c + 1;
            while (end < columns && kinds[end] == kind) ++end;
            const int w = std::min(end * kTile, s->w) - x;
            if (kind != Kind::Clear) {
                if (kind == Kind::Mixed) blendedArea += static_cast<long>(w) * h;
                bool joined = false;
                // A run at x 32, 48 wide, found in the first two tile rows becomes one rectangle
                // 32 high. The grown copy moves on in `next`; the flag on the old one keeps it
                // from being closed as well.
                for (Open& o : open)
                    if (!o.grew && o.kind == kind && o.rect.x == x && o.rect.w == w && o.rect.y + o.rect.h == y) {
                        o.rect.h += h;
                        o.grew = true;
                        next.push_back(o);
                        joined = true;
                        break;
                    }
                if (!joined) next.push_back({{x, y, w, h}, kind, true});
            }
            c = end;
        }
        for (const Open& o : open)
            if (!o.grew) close(o);
        open.swap(next);
    }
    // Rectangles that reach the last tile row have no later row to close them.
    for (const Open& o : open) close(o);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);

    // Worth it when at least a quarter of the picture need not be blended.
    const long area = static_cast<long>(s->w) * s->h;
    // For 256 by 256 pixels, up to 49152 of the 65536 may be in mixed tiles.
    if (blendedArea * 4 > area * 3) {
        out.opaque.clear();
        out.blended.clear();
        return false;
    }
    out.opaque.shrink_to_fit();
    out.blended.shrink_to_fit();
    return true;
}

// `covered` is filled only when `clip` is given too; `drawnOver` gets each piece unclipped.
void PicturePieces::Draw(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y, ScreenTiles* drawnOver,
                         ScreenTiles* covered, const SDL_Rect* clip) const {
    // All copies first, then all blends: the pieces do not overlap, so the order between them does
    // not matter, and the texture changes its blend mode only twice.
    auto copy = [&](const Rect& r) {
        SDL_Rect src{r.x, r.y, r.w, r.h};
        SDL_Rect dst{x + r.x, y + r.y, r.w, r.h};
        SDL_RenderCopy(renderer, texture, &src, &dst);
        if (drawnOver) drawnOver->Mark(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    };
    if (!opaque.empty()) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        for (const Rect& r : opaque) {
            copy(r);
            // Copied, not blended: whatever was under these pixels no longer matters.
            if (covered && clip)
                covered->MarkCovered(x + r.x, y + r.y, x + r.x + r.w, y + r.y + r.h, clip->x, clip->y, clip->x + clip->w,
                                     clip->y + clip->h);
        }
    }
    // Set even when nothing is left to blend, so the copy mode does not stay on the texture.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (const Rect& r : blended) copy(r);
}

} // namespace platform
