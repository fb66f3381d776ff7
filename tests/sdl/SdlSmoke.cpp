// Opens the desktop backend in a real (virtual) window, draws a demo frame with every kind of
// sprite and text the game uses, saves a screenshot and checks it; also checks pointer mapping,
// the text cache and voices on SDL's dummy audio driver. Exit 0: passed, 1: failed, 77: skipped.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlPictureCache.h"
#include "platform/backend/sdl/SdlStaticLayer.h"
#include "platform/backend/sdl/SdlTextRenderer.h"
#include "platform/core/Log.h"
#include "platform/render/PictureId.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

int passes = 0, failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    ++(ok ? passes : failures);
}

const Color kBackground = Color::Rgba8(26, 36, 46);

struct Demo {
    DrawList list;
    std::vector<std::string> strings; // DrawText points into these
    DrawText arabic;                  // where the Arabic label's box is, for the pixel check
    std::string scripts;
};

DrawSprite Sprite(PictureId picture, float x, float y, float w, float h, Color c = Color::White()) {
    DrawSprite s;
    s.picture = picture;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.color = c;
    return s;
}

Demo MakeDemo(float tilt) {
    Demo d;
    d.strings.reserve(16);
    auto text = [&](std::string s, uint64_t key, float x, float y, float w, float h, float size) {
        d.strings.push_back(std::move(s));
        DrawText t;
        t.text = &d.strings.back();
        t.key = key;
        t.x = x;
        t.y = y;
        t.width = w;
        t.height = h;
        t.size = size;
        return t;
    };
    PictureId tower = PictureRegistry::Intern("Demo/Tower");
    PictureId button = PictureRegistry::Intern("Demo/Recharge");
    PictureId overlay = PictureRegistry::Intern("Demo/Overlay");
    PictureId coin = PictureRegistry::Intern("Demo/Coin");
    PictureId arabicFont = PictureRegistry::Intern("Universal Fonts/ArabicFont");

    DrawList& l = d.list;
    l.clearColor = kBackground;
    l.Add(Sprite(kNoPicture, 960, 920, 1920, 320, Color::Rgba8(58, 82, 44))); // ground

    DrawSprite t = Sprite(tower, 330, 560, 256, 320);
    t.pivotY = 1; // turns about its foot
    t.y = 880;
    t.rotationDeg = tilt;
    l.Add(t);

    DrawSprite beam = Sprite(kNoPicture, 760, 960, 260, 36, Color::Rgba8(230, 126, 34));
    beam.rotationDeg = -20;
    l.Add(beam);

    l.Add(Sprite(button, 1640, 300, 200, 200));
    DrawSprite recharge = Sprite(overlay, 1640, 300, 200, 200);
    recharge.fill = FillMethod::Radial360;
    recharge.fillAmount = 0.3f;
    recharge.fillOrigin = 2; // from the top
    recharge.fillClockwise = true;
    l.Add(recharge);

    l.Add(Sprite(kNoPicture, 1640, 460, 320, 30, Color::Rgba8(90, 20, 20)));
    DrawSprite health = Sprite(kNoPicture, 1640, 460, 320, 30, Color::Rgba8(60, 200, 90));
    health.fill = FillMethod::Horizontal;
    health.fillAmount = 0.65f;
    l.Add(health);

    for (int i = 0; i < 6; ++i) {
        DrawSprite c = Sprite(coin, 740 + i * 80.0f, 560, 64, 64, Color(1, 1, 1, 1 - i * 0.12f));
        c.flipX = i % 2 == 1;
        c.rotationDeg = i * 15.0f;
        l.Add(c);
    }

    DrawText title = text("Siegeline: hold the line!", 1, 0, 20, 1920, 100, 72);
    title.outline = true;
    title.color = Color::Rgba8(255, 236, 180);
    l.Add(title);

    d.scripts = "中文 日本語 한국어 Русский Ελληνικά עברית ไทย";
    DrawText scripts = text(d.scripts, 2, 0, 130, 1920, 80, 52);
    l.Add(scripts);

    DrawText arabic = text("الموجة 12", 3, 1120, 620, 720, 120, 80);
    arabic.font = arabicFont;
    arabic.rightToLeft = true;
    arabic.keepDigitsAsWritten = true;
    arabic.outline = true;
    arabic.color = Color::Rgba8(255, 255, 255);
    l.Add(arabic);
    d.arabic = arabic;

    DrawText rich = text("<b>Gold</b> <color=#ffd84a>+250</color> <i>bonus</i> <size=30>(small)</size>", 4, 640,
                         250, 840, 80, 48);
    rich.richText = true;
    l.Add(rich);

    DrawText wrapped = text("Towers fire at the nearest enemy in range. Upgrade them between waves to "
                            "hold longer lines.",
                            5, 640, 340, 560, 200, 34);
    wrapped.wrap = true;
    wrapped.align = TextAlign::Left;
    wrapped.valign = TextVAlign::Top;
    wrapped.color = Color::Rgba8(220, 230, 240);
    l.Add(wrapped);

    DrawText mixed = text("<color=#7fd0ff>Wave</color> الموجة <b>3</b>/10", 6, 1120, 760, 720, 80, 48);
    mixed.richText = true;
    mixed.font = arabicFont;
    mixed.rightToLeft = true;
    mixed.keepDigitsAsWritten = true;
    l.Add(mixed);

    DrawText turned = text("+15", 7, 470, 600, 200, 80, 56);
    turned.rotationDeg = 15;
    turned.outline = true;
    turned.color = Color::Rgba8(255, 90, 90);
    l.Add(turned);

    // Right-aligned multi-line Hebrew: wrapping must keep right-to-left order per line.
    DrawText hebrew = text("שלום עולם, המגדלים מחכים לגל הבא", 8, 1120, 880, 720, 160, 40);
    hebrew.rightToLeft = true;
    hebrew.wrap = true;
    hebrew.align = TextAlign::Right;
    l.Add(hebrew);
    return d;
}

int CountDistinctColours(SDL_Surface* s, int stride) {
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += stride)
        for (int x = 0; x < s->w; x += stride) {
            Uint8 r, g, b;
            Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
            SDL_GetRGB(p, s->format, &r, &g, &b);
            colours.insert((r << 16) | (g << 8) | b);
        }
    return static_cast<int>(colours.size());
}

// Pixels in a canvas-space box (mapped to the shot's letterbox) that differ clearly from `c`.
int PixelsUnlike(SDL_Surface* s, const Letterbox& box, float x, float y, float w, float h, Color c) {
    int n = 0;
    int x0 = static_cast<int>(box.ToOuterX(x)), x1 = static_cast<int>(box.ToOuterX(x + w));
    int y0 = static_cast<int>(box.ToOuterY(y)), y1 = static_cast<int>(box.ToOuterY(y + h));
    for (int py = std::max(0, y0); py < std::min(s->h, y1); ++py)
        for (int px = std::max(0, x0); px < std::min(s->w, x1); ++px) {
            Uint8 r, g, b;
            Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch + px * 4);
            SDL_GetRGB(p, s->format, &r, &g, &b);
            int d = std::abs(r - static_cast<int>(c.r * 255)) + std::abs(g - static_cast<int>(c.g * 255)) +
                    std::abs(b - static_cast<int>(c.b * 255));
            if (d > 60) ++n;
        }
    return n;
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

bool Near(float a, float b) { return std::fabs(a - b) < 2.0f; }

void CheckPointer(SdlBackend& backend) {
    int w = 0, h = 0;
    SDL_GetWindowSize(backend.Window(), &w, &h);
    Letterbox box = Letterbox::Fit(static_cast<float>(w), static_cast<float>(h));
    RawInput in;
    backend.PollInput(in); // drain whatever the window system sent

    PushMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    backend.PollInput(in);
    Check(in.pointerDown && in.pointerHeld && Near(in.pointerX, 960) && Near(in.pointerY, 540),
          "mouse press in the window centre is the canvas centre (" + std::to_string(in.pointerX) + ", " +
              std::to_string(in.pointerY) + ")");
    PushMouse(SDL_MOUSEMOTION, static_cast<int>(box.ToOuterX(1920 * 0.25f)), static_cast<int>(box.ToOuterY(100)));
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(box.ToOuterX(1920 * 0.25f)), static_cast<int>(box.ToOuterY(100)));
    backend.PollInput(in);
    Check(in.pointerUp && !in.pointerHeld && Near(in.pointerX, 480) && Near(in.pointerY, 100),
          "mouse release maps through the letterbox");

    // The first finger points, a second one is ignored, and no mouse copy of either appears.
    PushFinger(SDL_FINGERDOWN, 7, 0.75f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    backend.PollInput(in);
    Check(in.pointerDown && Near(in.pointerX, box.ToCanvasX(0.75f * w)) && Near(in.pointerY, 540),
          "first finger drives the pointer (" + std::to_string(in.pointerX) + ")");
    PushFinger(SDL_FINGERMOTION, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    backend.PollInput(in);
    Check(!in.pointerUp && in.pointerHeld && Near(in.pointerX, box.ToCanvasX(0.75f * w)), "second finger is ignored");
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    backend.PollInput(in);
    Check(in.pointerUp && !in.pointerHeld && Near(in.pointerY, box.ToCanvasY(0.25f * h)), "first finger lifts");
    // Some drivers send pixels where normalised positions belong.
    PushFinger(SDL_FINGERDOWN, 9, static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    PushFinger(SDL_FINGERUP, 9, static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    backend.PollInput(in);
    Check(in.pointerDown && in.pointerUp && Near(in.pointerX, 960) && Near(in.pointerY, 540),
          "finger positions in pixels are taken as pixels");

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    backend.PollInput(in);
    Check(in.backKeyDown && in.quitRequested, "back key and window close arrive");
}

// A picture whose header reads well but whose body is cut short, and an SVG that is not one:
// each is logged once and draws nothing; the frame goes on.
void CheckDamagedPictures(SdlBackend& backend, const DrawList& list, const std::string& goodPng,
                          const std::filesystem::path& folder) {
    std::filesystem::path assets = folder / "assets";
    std::filesystem::create_directories(assets);
    {
        std::ifstream in(goodPng, std::ios::binary);
        std::string head(200, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(assets / "Cut.png", std::ios::binary).write(head.data(), in.gcount());
        std::ofstream(assets / "Junk.svg") << "<svg width='64' height='64'><path d='M 0 0 L 10";
    }
    std::string previousRoot = Resources::Root();
    Resources::SetRoot(assets.string());
    DrawList damaged = list;
    damaged.Add(Sprite(PictureRegistry::Intern("Cut"), 200, 200, 64, 64));
    damaged.Add(Sprite(PictureRegistry::Intern("Junk"), 300, 200, 64, 64));
    Resources::SetRoot(previousRoot);
    size_t before = Log::Captured().size();
    backend.Render(damaged);
    backend.Render(damaged);
    int cutLines = 0;
    for (size_t i = before; i < Log::Captured().size(); ++i)
        if (Log::Captured()[i].find("\"Cut\"") != std::string::npos) ++cutLines;
    Check(cutLines == 1, "a damaged PNG is logged once over two frames (" + std::to_string(cutLines) + ")");
}

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
}

// A window narrower than 16:9 gets bars above and below; drawing stays inside the canvas.
void CheckLetterbox(SdlBackend& backend, const DrawList& list, const std::filesystem::path& folder) {
    SDL_SetWindowSize(backend.Window(), 1000, 720);
    int w = 0, h = 0;
    for (int i = 0; i < 50 && w != 1000; ++i) {
        SDL_Delay(10);
        SDL_PumpEvents();
        SDL_GetWindowSize(backend.Window(), &w, &h);
    }
    if (w != 1000) {
        std::printf("skip letterbox checks: the window system kept the window at %dx%d\n", w, h);
        return;
    }
    RawInput in;
    backend.PollInput(in);
    backend.Render(list);
    std::string path = (folder / "letterbox.png").string();
    SDL_Surface* loaded = backend.SaveScreenshot(path) ? IMG_Load(path.c_str()) : nullptr;
    Check(loaded != nullptr, "letterboxed screenshot saved");
    if (!loaded) return;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    Letterbox box = Letterbox::Fit(static_cast<float>(shot->w), static_cast<float>(shot->h));
    int top = static_cast<int>(box.offsetY);
    Check(box.offsetY > 50 && PixelAt(shot, shot->w / 2, top / 2) == 0 && PixelAt(shot, 3, shot->h - 3) == 0,
          "bars above and below are black");
    Check(PixelAt(shot, shot->w / 2, top + 3) == 0x1A242E, "the canvas starts right under the top bar");
    SDL_FreeSurface(shot);
}

std::vector<Uint32> WindowPixels(SdlBackend& backend) {
    SDL_Renderer* renderer = SDL_GetRenderer(backend.Window());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

// Draws the list as a kept window would, then again after an expose event, which makes the backend
// draw the whole frame: whether the two give the same pixels.
bool SameAsDrawnWhole(SdlBackend& backend, const DrawList& l) {
    backend.Render(l);
    const std::vector<Uint32> kept = WindowPixels(backend);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(backend.Window());
    SDL_PushEvent(&exposed);
    RawInput in;
    backend.PollInput(in);
    backend.Render(l);
    return WindowPixels(backend) == kept;
}

// The software renderer's window keeps its pixels, so a frame puts back from the still layer only
// the tiles the last frame's moving part drew over. Whatever moves, turns, fills or fades, each
// frame must be what drawing it whole gives: the same list drawn again after the window was
// exposed (which makes it put all of the layer back) must leave every pixel as it was.
void CheckKeptWindow(SdlBackend& backend) {
    // The way of drawing a kept window when the tiles that changed are not known.
    backend.SetChangedTilesOnly(false);
    const size_t partialBefore = backend.StillLayer() ? backend.StillLayer()->PartialPuts() : 0;
    int wrong = 0;
    for (int f = 0; f < 16; ++f) {
        Demo demo = MakeDemo(12.0f);
        DrawList& l = demo.list;
        // The ground, the tower, the beam and the button hold still; the recharge overlay, the bars
        // and the coins move about, the overlay drains, and the labels shift.
        for (size_t i = 4; i < l.sprites.size(); ++i) {
            l.sprites[i].x += f * 7.3f - (f % 3) * 19.0f;
            l.sprites[i].y += (f % 5) * 3.1f;
        }
        l.sprites[4].fillAmount = 0.1f + f * 0.05f;
        l.sprites[6].fillAmount = 1.0f - f * 0.06f;
        for (DrawText& t : l.texts) t.x += (f % 4) * 11.0f;
        if (f % 4 == 3) l.sprites.back().color.a = 0; // a coin gone for a frame
        // A panel on top, copied whole where it is opaque: it holds for a few frames, moves, and
        // is closed now and then, when what it covered must come back.
        if (f % 5 != 4) l.Add(Sprite(PictureRegistry::Intern("Demo/Tower"), 900 + (f / 5) * 40.0f, 700, 256, 320));
        if (!SameAsDrawnWhole(backend, l)) ++wrong;
    }
    const size_t partial = backend.StillLayer() ? backend.StillLayer()->PartialPuts() - partialBefore : 0;
    Check(partial >= 10, "frames put back only the tiles drawn over (" + std::to_string(partial) + " of 16)");
    Check(wrong == 0, "each such frame is the frame drawn whole (" + std::to_string(wrong) + " differ)");
    Check(backend.Redrawn() > 0, "a frame whose panel closed was drawn again (" + std::to_string(backend.Redrawn()) + ")");
    backend.SetChangedTilesOnly(true);
}

// A kept window draws again only the tiles whose drawing changed since the last frame. One coin
// crosses the scene under the moving part, so what holds still over it is drawn again in part:
// unscaled copies clipped to the changed tiles, turned and resampled ones and triangles whole.
// Each such frame must still be what drawing it whole gives, including frames where nothing
// changed, one where a label's text did, and a recharge overlay that drains a little.
void CheckChangedTilesOnly(SdlBackend& backend) {
    const size_t before = backend.ChangedOnly();
    int wrong = 0;
    std::vector<int> differing;
    for (int f = 0; f < 18; ++f) {
        Demo demo = MakeDemo(12.0f);
        if (f >= 9) demo.strings[0] = "Siegeline: the line holds.";
        DrawList l;
        l.clearColor = demo.list.clearColor;
        // The ground, the tower, the beam and the button stay the still layer, as they were.
        for (size_t i = 0; i < 4; ++i) l.Add(demo.list.sprites[demo.list.commands[i].index]);
        const int step = f - f / 3; // every third frame the coin holds still
        DrawSprite coin = Sprite(PictureRegistry::Intern("Demo/Coin"), 180 + step * 118.0f, 300 + (step % 3) * 150.0f, 96, 96);
        l.Add(coin);
        for (size_t i = 4; i < demo.list.commands.size(); ++i) {
            const DrawCommand& c = demo.list.commands[i];
            if (c.kind == DrawCommand::Kind::Text) {
                l.Add(demo.list.texts[c.index]);
                continue;
            }
            DrawSprite sprite = demo.list.sprites[c.index];
            // The recharge overlay drains by a fraction of a pixel most frames, by a pixel now and then.
            if (sprite.fill == FillMethod::Radial360) sprite.fillAmount += f * 0.0011f;
            l.Add(sprite);
        }
        if (!SameAsDrawnWhole(backend, l)) {
            ++wrong;
            differing.push_back(f);
        }
    }
    std::string frames;
    for (int f : differing) frames += " " + std::to_string(f);
    const size_t changedOnly = backend.ChangedOnly() - before;
    Check(changedOnly >= 15, "frames drew only their changed tiles (" + std::to_string(changedOnly) + " of 18)");
    Check(wrong == 0, "each is the frame drawn whole (" + std::to_string(wrong) + " differ:" + frames + ")");
}

int saves = 0;
void CountSave(void*) { ++saves; }

void CheckSaveCallback(SdlBackend& backend) {
    backend.SetSaveNowCallback(&CountSave, nullptr);
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e); // the filter runs as the event is pushed
    Check(saves == 1, "going to the background saves at once");
    RawInput in;
    backend.PollInput(in);
    Check(in.focusLost, "going to the background is a focus loss");
    backend.SetSaveNowCallback(nullptr, nullptr);
}

std::string WriteTone(const std::filesystem::path& folder, const char* name = "tone.wav", int quarters = 1) {
    // Quarter seconds of a quiet square wave, 16-bit mono WAV.
    const int rate = 22050, samples = rate / 4 * quarters;
    std::string path = (folder / name).string();
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 3000 : -3000));
    return path;
}

void CheckAudio(SdlBackend& backend, const std::filesystem::path& folder) {
    SdlAudio* audio = backend.Audio();
    if (!audio->Active()) {
        std::printf("skip audio checks: no mixer on this machine\n");
        return;
    }
    std::string tone = WriteTone(folder);
    backend.PlayVoice(1, tone, 0.5f, /*loop=*/true, /*muted=*/false);
    backend.PlayOneShot(1, tone, 1.0f, false);
    backend.PlayOneShot(2, tone, 1.0f, false);
    Check(audio->PlayingChannels(1) == 2 && audio->PlayingChannels(2) == 1,
          "a voice holds its main sound and its one-shot");
    // Channels are handed out in order: 0 and 1 are voice 1's, 2 is voice 2's.
    backend.SetVoiceMuted(1, true);
    Check(audio->ChannelVolume(0) == 0 && audio->ChannelVolume(1) == 0 && audio->ChannelVolume(2) == 128,
          "muting a voice silences its one-shots, not another voice's");
    backend.SetVoiceMuted(1, false);
    Check(audio->ChannelVolume(0) == 64 && audio->ChannelVolume(1) == 128, "unmuting restores each volume");
    backend.PlayOneShot(1, (folder / "missing.wav").string(), 1, false);
    backend.StopVoice(1);
    Check(audio->PlayingChannels(1) == 0, "stopping a voice stops its one-shots too");

    // Music-length clips, megabytes once decoded: one that plays is kept, one that ended is freed
    // before the next is decoded.
    backend.PlayVoice(3, WriteTone(folder, "long-a.wav", 40), 1, true, false);
    backend.PlayVoice(4, WriteTone(folder, "long-b.wav", 40), 1, true, false);
    Check(audio->PlayingChannels(3) == 1 && audio->PlayingChannels(4) == 1,
          "a long clip that plays is kept while another is decoded");
    const size_t clips = audio->DecodedClips();
    backend.StopVoice(3);
    backend.PlayVoice(5, WriteTone(folder, "long-c.wav", 40), 1, true, false);
    Check(audio->DecodedClips() == clips && audio->PlayingChannels(4) == 1 && audio->PlayingChannels(5) == 1,
          "the long clip that ended was freed for the next (" + std::to_string(audio->DecodedClips()) + " clips)");
    backend.StopVoice(4);
    backend.StopVoice(5);
}

} // namespace

int main(int argc, char** argv) {
    std::string shotPath = argc > 1 ? argv[1] : "sdl-smoke.png";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Straight to the window system: no GL texture behind the software frame, so the drawing is all
    // ours (and Mesa, which leaks as it unloads, stays out of the sanitizer build).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Log::StartCapture();

    SdlBackend backend;
    BackendConfig config;
    config.windowWidth = 1280;
    config.windowHeight = 720;
    config.title = "Siegeline smoke";
    if (!backend.Open(config)) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            std::printf("skipped: no display (run under xvfb-run)\n");
            return 77;
        }
        std::printf("FAIL cannot open the SDL backend\n");
        return 1;
    }
    Check(backend.IsSoftwareRenderer(), "software renderer in use (" + backend.RendererName() + ")");
    Check(Log::CapturedContains("audio: driver \"dummy\""), "the dummy audio driver is reported in the log");

    std::filesystem::path temp = std::filesystem::temp_directory_path() / ("siegeline-smoke-" + std::to_string(SDL_GetTicks64()));
    std::filesystem::create_directories(temp);

    // A few frames, the tower turning; the text is the same every frame.
    Demo demo;
    uint64_t rasterisedEarly = 0;
    for (int frame = 0; frame < 5; ++frame) {
        demo = MakeDemo(frame < 2 ? 0.0f : 12.0f);
        backend.FrameSeconds();
        backend.Render(demo.list);
        if (frame == 2) rasterisedEarly = backend.Pictures()->GetStats().rasterised;
    }
    auto stats = backend.Text()->GetStats();
    Check(stats.renders == demo.list.texts.size(),
          "each label rendered once over 5 frames (" + std::to_string(stats.renders) + " renders for " +
              std::to_string(demo.list.texts.size()) + " labels)");
    Check(backend.Text()->MissingGlyphs(demo.scripts, kNoPicture).empty(), "every script line character has a glyph");
    Check(backend.Text()->MissingGlyphs(*demo.arabic.text, demo.arabic.font).empty(), "the Arabic font has the label");
    Check(!Log::CapturedContains("shows as a box"), "no character fell back to a box");
    // A size step first, then (software renderer) the exact size once it holds for two frames; the
    // recharge overlay's texels are kept once more for each, to blend its radial fill by hand.
    auto pictures = backend.Pictures()->GetStats();
    Check(pictures.rasterised <= 10 && pictures.rasterised == rasterisedEarly,
          "4 pictures rasterised " + std::to_string(pictures.rasterised) + " times, none after the second frame");

    // A missing picture draws nothing, and drawing it adds nothing to what the registry logged.
    DrawList missing = demo.list;
    missing.Add(Sprite(PictureRegistry::Intern("Demo/NoSuchPicture"), 100, 100, 50, 50));
    size_t linesBefore = Log::Captured().size();
    backend.Render(missing);
    backend.Render(missing);
    Check(Log::Captured().size() == linesBefore, "drawing a missing picture logs nothing more");

    Check(backend.SaveScreenshot(shotPath), "screenshot saved to " + shotPath);
    SDL_Surface* loaded = IMG_Load(shotPath.c_str());
    Check(loaded != nullptr, "screenshot loads back");
    if (loaded) {
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(backend.Window()), &ow, &oh);
        Check(shot->w == ow && shot->h == oh, "screenshot is the window's size");
        int colours = CountDistinctColours(shot, 2);
        Check(colours > 200, "screenshot is not blank (" + std::to_string(colours) + " colours)");
        Letterbox box = Letterbox::Fit(static_cast<float>(shot->w), static_cast<float>(shot->h));
        const DrawText& a = demo.arabic;
        int ink = PixelsUnlike(shot, box, a.x, a.y, a.width, a.height, kBackground);
        Check(ink > 1500, "the Arabic label's box has ink (" + std::to_string(ink) + " pixels)");
        int sky = PixelsUnlike(shot, box, 40, 240, 200, 60, kBackground);
        Check(sky == 0, "empty sky stays the clear colour (" + std::to_string(sky) + " stray pixels)");
        SDL_FreeSurface(shot);
    }
    Check(!backend.SaveScreenshot((temp / "no-such-folder" / "x.png").string()), "an unwritable screenshot path fails");
    Check(Log::CapturedContains("cannot save the screenshot"), "and says so");

    CheckDamagedPictures(backend, demo.list, shotPath, temp);
    CheckKeptWindow(backend);
    CheckChangedTilesOnly(backend);
    CheckLetterbox(backend, demo.list, temp);
    CheckPointer(backend);
    CheckSaveCallback(backend);
    CheckAudio(backend, temp);

    backend.Close();
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
    std::printf("smoke: %d passed, %d failed\n", passes, failures);
    return failures == 0 ? 0 : 1;
}
