/*
 * Draws text by rendering each text once into a texture and copying that texture until something
 * that shapes its pixels changes. Draw builds a signature of those inputs, looks up the cache
 * entry and, on a mismatch, calls RenderFitted, which runs RenderSurface at smaller and smaller
 * sizes until the text fits its box. RenderSurface splits the text into paragraphs, pieces, lines
 * and parts, then paints outlines and letters on one surface. Position, alpha and rotation are
 * applied at the copy and need no new rendering. EndFrame drops textures by age and by total
 * bytes, so it relies on the lastUse mark Draw sets.
 */
#include "platform/backend/sdl/SdlTextRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"
#include "platform/render/PictureId.h"
#include "platform/storage/Resources.h"
#include "platform/text/BidiRuns.h"
#include "platform/text/LineBreaks.h"
#include "platform/text/RichText.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

constexpr const char* kDefaultFontPath = "Universal Fonts/DefaultFont";
// Draw clamps the size in its signature to the same limit as RenderSurface.
constexpr int kMaxPixelSize = 512;
// Longer or taller text is cut at the right and bottom, where BlendOver clips it.
constexpr int kMaxSurfaceSide = 8192;
// Outline colour: near black, so it reads on bright and dark pictures alike.
constexpr SDL_Color kOutlineColor{16, 16, 20, 255};

// One is made per span of the rich text, in the same order, so that Piece::style can index both
// lists.
struct ResolvedStyle {
    int pixelSize = 0;
    int ttfStyle = TTF_STYLE_NORMAL;
    SDL_Color color{255, 255, 255, 255};
};

// A stretch of one paragraph with one level, style, face and script, in logical order.
struct Piece {
    size_t start = 0, end = 0; // bytes in the paragraph
    uint8_t level = 0;
    // Index of the span, not of a distinct look: two neighbouring spans with equal styles still
    // make two pieces.
    int style = 0;
    int face = 0;
    Script script = Script::Common;
};

// What one line draws: a piece, or the part of one that fell on this line.
struct Part {
    std::string text;
    TTF_Font* font = nullptr;
    TTF_Font* outlineFont = nullptr;
    bool rtl = false;
    Script script = Script::Common;
    SDL_Color color{};
    uint8_t level = 0;
    // Width of the letters without their outline; lines are measured and parts are placed by it in
    // both passes.
    int width = 0;
};

struct Line {
    std::vector<Part> parts; // visual order, left to right
    int width = 0;
    int ascent = 0, descent = 0, skip = 0;
};

// SDL_ttf keeps direction and script as state of the font, and pieces of either direction may use
// the same font. Both must therefore be set again before each measurement or rendering.
void PrepareFont(TTF_Font* font, bool rtl, Script script) {
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, ScriptTag(script));
}

// Returns 0 for a null font, empty text or a failed measurement, so a part that can't be measured
// takes no room on its line.
int MeasureWidth(TTF_Font* font, const std::string& text, bool rtl, Script script) {
    if (!font || text.empty()) return 0;
    PrepareFont(font, rtl, script);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0; }

// `src` over `dst` at (dx, dy), both ARGB8888 with straight alpha. SDL's own blending would leave
// transparent pixels under soft glyph edges darkened; text textures are blended again later.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    if (!dst || !src) return;
    // The visible part of src, in src coordinates: with dx = -3 the first three columns are
    // skipped, and the right edge ends where dst does.
    int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
    int x1 = std::min(src->w, dst->w - dx), y1 = std::min(src->h, dst->h - dy);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y + dy) * dst->pitch);
        for (int x = x0; x < x1; ++x) {
            Uint32 sp = s[x];
            Uint32 sa = sp >> 24;
            if (sa == 0) continue;
            Uint32& dp = d[x + dx];
            Uint32 da = dp >> 24;
            // An opaque source hides what is below, and an empty destination has no colour worth
            // mixing, so both cases are a plain copy.
            if (sa == 255 || da == 0) {
                dp = sp;
                continue;
            }
            // White with alpha 128 over black with alpha 128 gives keep = 128 * 127 / 255 = 63 and
            // oa = 191, and each channel becomes 255 * 128 / 191 = 170. oa can't be 0 here,
            // because sa is at least 1.
            Uint32 keep = da * (255 - sa) / 255; // the part of dst that shows through
            Uint32 oa = sa + keep;
            auto mix = [&](int shift) {
                Uint32 sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                return ((sc * sa + dc * keep) / oa) << shift;
            };
            dp = (oa << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

// Takes over `s`: the result is either `s` itself or a converted copy with `s` already freed. The
// caller frees only what it gets back, which is null when the conversion fails.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

uint64_t HashText(std::string_view text) { return std::hash<std::string_view>{}(text); }

// Cuts a paragraph into pieces where the bidi level, the style, the font face or the script changes.
std::vector<Piece> MakePieces(std::string_view paragraph, size_t paragraphStart, const RichText& rich,
                              const std::vector<BidiRun>& runs, const FontChain& chain, FontCache& cache) {
    std::vector<Piece> pieces;
    // Carried on from run to run and only ever moved forward, so the runs must come in logical
    // order.
    size_t span = 0;
    for (const BidiRun& run : runs) {
        auto cps = DecodeUtf8(run.text);
        int face = -1;
        Piece current;
        bool open = false;
        for (const CodePoint& cp : cps) {
            size_t at = run.start + cp.offset; // in the paragraph
            // Spans count bytes in the whole plain text, while runs count them in the paragraph.
            size_t inPlain = paragraphStart + at;
            while (span + 1 < rich.spans.size() && inPlain >= rich.spans[span].start + rich.spans[span].length) ++span;
            int style = static_cast<int>(span);
            face = chain.FaceFor(cp.value, face, cache);
            Script s = ScriptOf(cp.value);
            bool strong = s != Script::Common && s != Script::Inherited;
            // Characters of no script of their own, such as spaces and digits, never cut a piece
            // by script. A piece that opens with them takes the first real script that follows: in
            // "12 abc" the digits start a Common piece and the "a" turns it Latin, as long as
            // style and face stay the same.
            bool cut = !open || style != current.style || face != current.face ||
                       (strong && current.script != Script::Common && s != current.script);
            if (cut) {
                if (open) {
                    current.end = at;
                    pieces.push_back(current);
                }
                current = Piece{at, at, run.level, style, face, strong ? s : Script::Common};
                open = true;
            } else if (strong && current.script == Script::Common) {
                current.script = s;
            }
        }
        if (open) {
            // The last piece of a run has no following character to end it, so it ends with the
            // run's text.
            current.end = run.start + run.text.size();
            pieces.push_back(current);
        }
    }
    return pieces;
}

} // namespace

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlTextRenderer::~SdlTextRenderer() { Clear(); }

// Font chains stay loaded; only rendered textures go. serials_ is not reset either, so a text
// rendered again gets a number no earlier texture had.
void SdlTextRenderer::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    bytes_ = 0;
}

// Finds or loads the list of faces for a font. An .xml file is loaded as a descriptor, a .ttf or
// .otf goes in front of the default list, and anything else falls back to the built-in list. The
// result is kept per font, so the files are searched and the warning is logged once for each.
FontChain& SdlTextRenderer::ChainFor(PictureId font) {
    auto it = chains_.find(font);
    if (it != chains_.end()) return it->second;
    if (!files_) files_ = std::make_unique<FontFiles>(FontFiles::DefaultFolders(Resources::Root()));

    static const PictureEntry kNoEntry;
    const PictureEntry& entry = font == kNoPicture ? kNoEntry : PictureRegistry::Get(font);
    // Empty when no default descriptor is found; an empty name ends in none of the suffixes below,
    // so kNoPicture then gets the built-in list.
    std::string defaultDescriptor =
        Resources::ResolveFile(kDefaultFontPath, std::array<std::string_view, 1>{".xml"}).value_or("");
    FontChain chain;
    std::string_view file = font == kNoPicture ? std::string_view(defaultDescriptor) : std::string_view(entry.file);
    auto endsWith = [&](std::string_view suffix) {
        return file.size() >= suffix.size() && file.substr(file.size() - suffix.size()) == suffix;
    };
    if (endsWith(".xml")) {
        chain.Load(std::string(file), *files_, fonts_);
    } else if (endsWith(".ttf") || endsWith(".otf")) {
        // A plain font file: it comes first, the default list covers what it lacks.
        chain.Load(defaultDescriptor, *files_, fonts_);
        // With no slash in the name, rfind gives npos, and npos + 1 wraps to 0, which keeps the
        // whole name.
        chain.Prepend({std::string(file.substr(file.rfind('/') + 1)), entry.file, {}}, fonts_);
    } else {
        Log::Warning("text: font \"" + (font == kNoPicture ? std::string(kDefaultFontPath) : entry.resourcePath) +
                     "\" has no descriptor; using the built-in font list");
        chain.LoadBuiltIn(*files_, fonts_);
    }
    return chains_.emplace(font, std::move(chain)).first->second;
}

// Renders the text and shrinks it while it is larger than its box. The caller owns the surface. It
// may still be too large when the rounds run out or the smallest size is reached.
SDL_Surface* SdlTextRenderer::RenderFitted(const DrawText& t, float scale) {
    int lines = 0;
    SDL_Surface* s = RenderSurface(t, scale, 1.0f, &lines);
    const float boxW = t.width * scale, boxH = t.height * scale;
    // A box without width sets no limit, so the first rendering stands.
    if (!s || !(boxW > 0)) return s;
    constexpr float kSmallest = 0.4f;
    float fit = 1.0f;
    // Wrapping again at a smaller size can change the lines, so a few rounds may be needed.
    for (int round = 0; round < 4 && fit > kSmallest; ++round) {
        float over = s->w / boxW;
        // Height counts only for wrapped text of several lines; a single line taller than its box
        // is left at its size.
        if (t.wrap && lines > 1 && boxH > 0) over = std::max(over, s->h / boxH);
        if (over <= 1.0f) break;
        // Each step starts from the size just tried. A text 300 wide in a box of 200 has over =
        // 1.5, so fit becomes 1 / 1.5 * 0.98 = 0.653; the extra two percent leave room for sizes
        // rounded to whole pixels.
        fit = std::max(kSmallest, fit / over * 0.98f);
        SDL_Surface* smaller = RenderSurface(t, scale, fit, &lines);
        // The last surface that worked is kept, so a failure on a smaller size still leaves text
        // to draw.
        if (!smaller) break;
        SDL_FreeSurface(s);
        s = smaller;
    }
    return s;
}

// Lays the text out and paints it on a new ARGB surface that the caller must free. Returns null
// when there is no text, no face or nothing with a width. Each paragraph is cut into pieces,
// wrapped in logical order, and only then is each line put in visual order, since the order
// depends on where the line ends.
SDL_Surface* SdlTextRenderer::RenderSurface(const DrawText& t, float scale, float fit, int* lineCount) {
    if (!t.text || t.text->empty()) return nullptr;
    ++renders_;
    FontChain& chain = ChainFor(t.font);
    if (chain.Empty()) return nullptr;

    RichText rich = t.richText ? ParseRichText(*t.text) : PlainRichText(*t.text);
    if (rich.plain.empty()) return nullptr;

    auto toPixels = [&](float canvasSize) {
        // A size of 20 at scale 1.5 and fit 0.8 gives 24 pixels. The lower limit of 1 keeps tiny
        // text from asking for a font of size 0.
        int px = static_cast<int>(std::lround(canvasSize * scale * fit));
        return std::clamp(px, 1, kMaxPixelSize);
    };
    const int basePx = toPixels(t.size);
    // One sixteenth of the base size, but at least a pixel: 48 gives 3, and 6 gives 1. Larger or
    // smaller spans get the same outline.
    const int outline = t.outline ? std::max(1, static_cast<int>(std::lround(basePx / 16.0))) : 0;
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Alpha is left at 255 because Draw applies the text's alpha to the finished texture, so a
    // fade needs no new rendering.
    const SDL_Color baseColor{channel(t.color.r), channel(t.color.g), channel(t.color.b), 255};

    std::vector<ResolvedStyle> styles;
    for (const StyledSpan& s : rich.spans) {
        ResolvedStyle r;
        r.pixelSize = s.style.size > 0 ? toPixels(s.style.size) : basePx;
        r.ttfStyle = (s.style.bold ? TTF_STYLE_BOLD : 0) | (s.style.italic ? TTF_STYLE_ITALIC : 0);
        if (s.style.color) {
            // The span's own alpha multiplies the text's, which is applied when drawn.
            r.color = {channel(s.style.color->r), channel(s.style.color->g), channel(s.style.color->b),
                       channel(s.style.color->a)};
        } else {
            r.color = baseColor;
        }
        styles.push_back(r);
    }

    const std::vector<FontFace>& faces = chain.Faces();
    auto fontOf = [&](const Piece& p, int outlinePx) {
        const ResolvedStyle& st = styles[static_cast<size_t>(p.style)];
        return fonts_.Get(faces[static_cast<size_t>(p.face)].path, st.pixelSize, st.ttfStyle, outlinePx);
    };
    // Only its height is used, for lines that have no parts.
    TTF_Font* primary = fonts_.Get(faces[0].path, basePx, TTF_STYLE_NORMAL, 0);

    // The outline's room is taken off both sides so that the finished surface stays within the
    // box: 300 pixels with an outline of 2 leave 296. 0 means no wrapping, hence the minimum of 1.
    const int wrapWidth = t.wrap ? std::max(1, static_cast<int>(std::lround(t.width * scale)) - 2 * outline) : 0;
    std::vector<Line> lines;

    size_t paraStart = 0;
    // The end itself is included, so a text that ends in a line break gets one more, empty line.
    while (paraStart <= rich.plain.size()) {
        size_t nl = rich.plain.find('\n', paraStart);
        size_t paraEnd = nl == std::string::npos ? rich.plain.size() : nl;
        std::string_view para(rich.plain.data() + paraStart, paraEnd - paraStart);
        // Only the view gets shorter; the next paragraph's start is counted from the line break,
        // so the offsets stay right.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);

        std::vector<BidiRun> runs;
        if (t.rightToLeft || HasRightToLeft(para)) {
            runs = LogicalBidiRuns(para, t.rightToLeft, t.keepDigitsAsWritten || !t.rightToLeft);
        } else if (!para.empty()) {
            runs.push_back({std::string(para), 0, false, Script::Common, 0});
        }
        std::vector<Piece> pieces = MakePieces(para, paraStart, rich, runs, chain, fonts_);

        // Line ranges in logical order: the whole paragraph, or as much as fits the width.
        std::vector<std::pair<size_t, size_t>> ranges;
        if (wrapWidth > 0 && !pieces.empty()) {
            std::vector<size_t> breaks = LineBreakPoints(para);
            breaks.push_back(para.size());
            // Adds up the pieces that overlap the range, each measured in its own font. Spaces are
            // trimmed only from the piece that reaches the end of the range.
            auto widthOf = [&](size_t from, size_t to, bool trimSpaces) {
                int w = 0;
                for (const Piece& p : pieces) {
                    size_t a = std::max(from, p.start), b = std::min(to, p.end);
                    if (a >= b) continue;
                    std::string s(para.substr(a, b - a));
                    if (trimSpaces && b == to)
                        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
                    w += MeasureWidth(fontOf(p, 0), s, p.level % 2 == 1, p.script);
                }
                return w;
            };
            size_t lineStart = 0, wordStart = 0;
            int lineWidth = 0;
            for (size_t b : breaks) {
                int full = widthOf(wordStart, b, false);
                int trimmed = widthOf(wordStart, b, true);
                // A word is tested without its trailing spaces but counted with them. With a limit
                // of 100, a line of 50 takes a word that is 50 trimmed and 55 in full; the line
                // then counts 105, and the next word starts a new one. The first word of a line is
                // taken even when it is too wide, and RenderFitted shrinks the text afterwards.
                if (wordStart > lineStart && lineWidth + trimmed > wrapWidth) {
                    ranges.emplace_back(lineStart, wordStart);
                    lineStart = wordStart;
                    lineWidth = 0;
                }
                lineWidth += full;
                wordStart = b;
            }
            ranges.emplace_back(lineStart, para.size());
        } else {
            ranges.emplace_back(0, para.size());
        }

        for (size_t r = 0; r < ranges.size(); ++r) {
            auto [from, to] = ranges[r];
            // A wrapped line's trailing spaces would otherwise pad one side of it.
            if (r + 1 < ranges.size())
                while (to > from && (para[to - 1] == ' ' || para[to - 1] == '\t')) --to;
            Line line;
            std::vector<Part> logical;
            std::vector<uint8_t> levels;
            for (const Piece& p : pieces) {
                size_t a = std::max(from, p.start), b = std::min(to, p.end);
                if (a >= b) continue;
                Part part;
                part.text = std::string(para.substr(a, b - a));
                part.font = fontOf(p, 0);
                part.outlineFont = outline > 0 ? fontOf(p, outline) : nullptr;
                part.rtl = p.level % 2 == 1;
                part.script = p.script;
                part.color = styles[static_cast<size_t>(p.style)].color;
                part.level = p.level;
                // Skipped before either list grows, so that levels and logical keep matching
                // indices.
                if (!part.font) continue;
                part.width = MeasureWidth(part.font, part.text, part.rtl, part.script);
                levels.push_back(part.level);
                logical.push_back(std::move(part));
            }
            // Each part is moved out of `logical`, so an index must come up only once.
            for (size_t idx : VisualOrder(levels)) line.parts.push_back(std::move(logical[idx]));
            for (const Part& p : line.parts) {
                line.width += p.width;
                line.ascent = std::max(line.ascent, TTF_FontAscent(p.font));
                // SDL_ttf gives the descent as a negative number; it is kept positive here so that
                // it can be added to the ascent.
                line.descent = std::max(line.descent, -TTF_FontDescent(p.font));
                line.skip = std::max(line.skip, TTF_FontLineSkip(p.font));
            }
            // A blank line has no part to take its height from, so it borrows the base font's.
            if (line.parts.empty() && primary) {
                line.ascent = TTF_FontAscent(primary);
                line.descent = -TTF_FontDescent(primary);
                line.skip = TTF_FontLineSkip(primary);
            }
            lines.push_back(std::move(line));
        }
        if (nl == std::string::npos) break;
        paraStart = nl + 1;
    }

    int blockWidth = 0, blockHeight = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        blockWidth = std::max(blockWidth, lines[i].width);
        // The gap between lines counts only where another line follows: three lines with ascent
        // 20, descent 5 and skip 30 make 30 + 30 + 25 = 85. The painting loop moves `top` by the
        // same rule and must stay in step with this.
        blockHeight += i + 1 < lines.size() ? std::max(lines[i].skip, lines[i].ascent + lines[i].descent)
                                            : lines[i].ascent + lines[i].descent;
    }
    if (lineCount) *lineCount = static_cast<int>(lines.size());
    if (blockWidth <= 0 || blockHeight <= 0) return nullptr;
    int surfaceW = std::min(blockWidth + 2 * outline, kMaxSurfaceSide);
    int surfaceH = std::min(blockHeight + 2 * outline, kMaxSurfaceSide);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, surfaceW, surfaceH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        Log::Warning(std::string("text: cannot make a ") + std::to_string(surfaceW) + "x" + std::to_string(surfaceH) +
                     " surface: " + SDL_GetError());
        return nullptr;
    }
    // With alpha 0 everywhere, BlendOver copies the first glyph pixels as they are.
    SDL_FillRect(canvas, nullptr, 0);

    // Outlines first, all of them, so no outline covers a neighbouring part's letters.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        int top = outline;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // Both the left edge and the top start one outline in, which leaves room for the
            // outline around the block.
            int x = outline;
            if (t.align == TextAlign::Center) x += (blockWidth - line.width) / 2;
            else if (t.align == TextAlign::Right) x += blockWidth - line.width;
            int baseline = top + line.ascent;
            for (const Part& p : line.parts) {
                TTF_Font* font = pass == 0 ? p.outlineFont : p.font;
                if (font) {
                    PrepareFont(font, p.rtl, p.script);
                    // The outline fades with its span: a span alpha of 128 gives the outline 128
                    // too.
                    SDL_Color c = pass == 0 ? SDL_Color{kOutlineColor.r, kOutlineColor.g, kOutlineColor.b,
                                                        static_cast<Uint8>(kOutlineColor.a * p.color.a / 255)}
                                            : p.color;
                    SDL_Surface* glyphs = ToArgb(TTF_RenderUTF8_Blended(font, p.text.c_str(), c));
                    if (glyphs) {
                        // Measured from the shared baseline, so parts of different sizes on one
                        // line stand level.
                        int y = baseline - TTF_FontAscent(p.font);
                        int gx = x;
                        if (pass == 0) {
                            // The outlined rendering is wider by the outline on each side.
                            int fillW = 0, fillH = 0;
                            PrepareFont(p.font, p.rtl, p.script);
                            TTF_SizeUTF8(p.font, p.text.c_str(), &fillW, &fillH);
                            // Half the difference on each side centres the outline on the letters:
                            // 104 against 100 pixels moves it 2 to the left.
                            gx -= (glyphs->w - fillW) / 2;
                            y -= (glyphs->h - TTF_FontHeight(p.font)) / 2;
                        }
                        BlendOver(canvas, glyphs, gx, y);
                        SDL_FreeSurface(glyphs);
                    }
                }
                // Moves on by the letters' width even when nothing was painted, so both passes put
                // each part in the same place.
                x += p.width;
            }
            top += i + 1 < lines.size() ? std::max(line.skip, line.ascent + line.descent) : 0;
        }
    }
    return canvas;
}

// Renders the text if its signature changed, then copies it to its place. With `paint` false the
// copy alone is left out: the cache is still brought up to date, and the covered area still goes
// to `drawnOver` and `plan`.
void SdlTextRenderer::Draw(const DrawText& t, const Letterbox& box, ScreenTiles* drawnOver, CallPlan* plan, bool paint) {
    // The size is divided by the scale further down, so a scale of 0 must not get past this line.
    if (!t.text || t.text->empty() || t.color.a <= 0 || box.scale <= 0) return;
    const float scale = box.scale;
    Signature sig;
    sig.textHash = HashText(*t.text);
    sig.revision = t.revision;
    sig.font = t.font;
    sig.pixelSize = std::clamp(static_cast<int>(std::lround(t.size * scale)), 1, kMaxPixelSize);
    auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    sig.rgb = channel(t.color.r) << 16 | channel(t.color.g) << 8 | channel(t.color.b);
    sig.wrapWidth = t.wrap ? static_cast<int>(std::lround(t.width * scale)) : 0;
    sig.boxWidth = static_cast<int>(std::lround(t.width * scale));
    sig.boxHeight = static_cast<int>(std::lround(t.height * scale));
    // Alignment sits above the four flag bits. It belongs to the signature because it shifts lines
    // against each other inside the surface; the vertical alignment only moves the finished
    // texture and is left out.
    sig.flags = (t.rightToLeft ? 1u : 0u) | (t.keepDigitsAsWritten ? 2u : 0u) | (t.richText ? 4u : 0u) |
                (t.outline ? 8u : 0u) | (static_cast<uint32_t>(t.align) << 4);

    // A text with its own key keeps one entry while its words change, and the old texture is
    // replaced at once. Without a key, new words make a new entry and the old one waits for
    // EndFrame.
    uint64_t key = t.key != 0 ? t.key : sig.textHash;
    key ^= static_cast<uint64_t>(t.font) * 0x9E3779B97F4A7C15ull;
    Entry& e = entries_[key];
    if (!(e.signature == sig)) {
        if (e.texture) {
            SDL_DestroyTexture(e.texture);
            // Must come before the width and height are reset, as they tell how much was counted:
            // 200 by 50 pixels are 40000 bytes.
            bytes_ -= static_cast<size_t>(e.width) * e.height * 4;
            e.texture = nullptr;
        }
        // Stored before rendering, so a text that fails to render is not tried again each frame,
        // only when its signature changes.
        e.signature = sig;
        e.width = e.height = 0;
        SDL_Surface* s = RenderFitted(t, scale);
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (e.texture) {
                e.width = s->w;
                e.height = s->h;
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                bytes_ += static_cast<size_t>(e.width) * e.height * 4;
                e.serial = ++serials_;
            } else {
                Log::Warning(std::string("text: cannot make a texture: ") + SDL_GetError());
            }
            SDL_FreeSurface(s);
        }
    }
    e.lastUse = frame_;
    if (!e.texture) return;

    // Back to canvas units for aligning: a texture 300 pixels wide at scale 1.5 is 200 units, and
    // centred in a box of 240 it starts 20 units in.
    float w = e.width / scale, h = e.height / scale;
    float x = t.x, y = t.y;
    if (t.align == TextAlign::Center) x += (t.width - w) * 0.5f;
    else if (t.align == TextAlign::Right) x += t.width - w;
    if (t.valign == TextVAlign::Middle) y += (t.height - h) * 0.5f;
    else if (t.valign == TextVAlign::Bottom) y += t.height - h;

    const uint32_t alpha = channel(t.color.a);
    SDL_SetTextureAlphaMod(e.texture, static_cast<Uint8>(alpha));
    SDL_FRect dst{box.ToOuterX(x), box.ToOuterY(y), static_cast<float>(e.width), static_cast<float>(e.height)};
    if (plan) {
        plan->Note(0x7E47);
        // The serial stands for the pixels, since each new texture gets the next number; alpha and
        // angle act only at the copy and are noted beside it.
        plan->Note(e.serial);
        plan->Note(alpha);
        plan->NoteFloat(t.rotationDeg);
    }
    if (t.rotationDeg != 0) {
        // About the box centre; SDL turns clockwise, the game counter-clockwise.
        SDL_FPoint centre{box.ToOuterX(t.x + t.width * 0.5f) - dst.x, box.ToOuterY(t.y + t.height * 0.5f) - dst.y};
        if (paint) SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -t.rotationDeg, &centre, SDL_FLIP_NONE);
        const float cx = dst.x + centre.x, cy = dst.y + centre.y;
        // The distance from the turning point to the farthest corner. The square around that
        // circle covers the text at any angle: 60 by 80 pixels turned about their own middle reach
        // 50, which makes a square of 100.
        float far = 0;
        for (float x : {dst.x, dst.x + dst.w})
            for (float y : {dst.y, dst.y + dst.h}) far = std::max(far, std::hypot(x - cx, y - cy));
        if (drawnOver) drawnOver->MarkReach(cx - far, cy - far, cx + far, cy + far);
        if (plan) {
            for (float v : {dst.x, dst.y, centre.x, centre.y}) plan->NoteFloat(v);
            plan->Reach(cx - far, cy - far, cx + far, cy + far);
            plan->clipSafe = false;
        }
    } else {
        dst.x = std::round(dst.x); // whole pixels, same size: copied, not resampled
        dst.y = std::round(dst.y);
        if (paint) SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
        if (drawnOver) drawnOver->MarkReach(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
        if (plan) {
            plan->NoteFloat(dst.x);
            plan->NoteFloat(dst.y);
            plan->Reach(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
        }
    }
}

// Erases the entry, so `it` is invalid afterwards; callers fetch the next iterator first or start
// their search anew.
void SdlTextRenderer::Evict(std::unordered_map<uint64_t, Entry>::iterator it) {
    if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= static_cast<size_t>(it->second.width) * it->second.height * 4;
    }
    entries_.erase(it);
}

void SdlTextRenderer::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        // First pass, by age: entries without a texture go here too, which the byte limit below
        // would never remove.
        if (frame_ - it->second.lastUse > kUnusedFrames) Evict(it);
        it = next;
    }
    // Second pass, by size: the texture unused for longest goes first, until the total fits.
    // Textures used in the current frame are spared, so the total can stay above the cap.
    while (bytes_ > byteCap_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.texture && it->second.lastUse < frame_ &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries_.end()) break; // everything left was drawn this frame
        Evict(oldest);
    }
}

// Lists the characters that no face of the chain provides, in text order and with repeats. Control
// characters, spaces and marks that take the script of their neighbour are not reported.
std::vector<char32_t> SdlTextRenderer::MissingGlyphs(const std::string& text, PictureId font) {
    std::vector<char32_t> missing;
    FontChain& chain = ChainFor(font);
    for (const CodePoint& cp : DecodeUtf8(text)) {
        if (cp.value < 0x21 || IsSpace(cp.value) || ScriptOf(cp.value) == Script::Inherited) continue;
        bool found = false;
        for (const FontFace& f : chain.Faces())
            if ((found = fonts_.Provides(f.path, cp.value))) break;
        if (!found) missing.push_back(cp.value);
    }
    return missing;
}

SdlTextRenderer::Stats SdlTextRenderer::GetStats() const {
    Stats s;
    for (const auto& [k, e] : entries_)
        if (e.texture) ++s.textures;
    s.bytes = bytes_;
    s.renders = renders_;
    return s;
}

} // namespace platform
