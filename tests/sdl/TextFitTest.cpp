// Texts longer than their box are drawn smaller so they stay inside it; texts that fit are left
// at their size. Rendered with the real fonts on a software renderer, no window needed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/backend/sdl/SdlTextRenderer.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

// Measures the pixel size of surfaces that SdlTextRenderer returns and checks them against the box
// the text was given. SDL_ttf is started once for the suite, while each test gets its own 64x64
// surface, software renderer and text renderer. The tests go through Render, usually comparing a
// fitted size with a reference rendering of the same string.
class TextFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() { TTF_Quit(); }
    void SetUp() override {
        Log::SetStderr(false);
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        text_ = std::make_unique<SdlTextRenderer>(renderer_);
    }
    void TearDown() override {
        // The text renderer was built on renderer_, so it goes first, then the renderer, then the
        // surface it draws to.
        text_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        Log::SetStderr(true);
    }

    struct Size {
        int w = 0, h = 0;
    };
    // The DrawText only points at s, so the string must outlive the call. A null surface comes
    // back as 0x0, which would pass an upper bound on its own.
    Size Render(const std::string& s, float boxW, float boxH, bool wrap, bool fitted = true) {
        DrawText t;
        t.text = &s;
        t.size = 40;
        t.width = boxW;
        t.height = boxH;
        t.wrap = wrap;
        t.outline = true;
        SDL_Surface* surface = fitted ? text_->RenderFitted(t, 1.0f) : text_->RenderSurface(t, 1.0f);
        Size out;
        if (surface) out = {surface->w, surface->h};
        SDL_FreeSurface(surface);
        return out;
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlTextRenderer> text_;
};

TEST_F(TextFitTest, LongWordsShrinkIntoTheirBox) {
    const std::string cases[] = {"Wiederherstellen", "Пустынный перевал", "ช่องเขาทะเลทราย", "ルーレットを回す"};
    for (const std::string& word : cases) {
        SCOPED_TRACE(word);
        Size full = Render(word, 0, 0, false);
        // Guards the test itself: a word already within 200 px would never need shrinking.
        ASSERT_GT(full.w, 200);
        Size fitted = Render(word, 200, 60, false);
        EXPECT_LE(fitted.w, 200);
        EXPECT_GT(fitted.w, 160); // shrunk just enough, not to a dot
        EXPECT_LT(fitted.h, full.h);
    }
}

TEST_F(TextFitTest, TextThatFitsKeepsItsSize) {
    Size plain = Render("Easy", 400, 60, false, false);
    Size fitted = Render("Easy", 400, 60, false);
    EXPECT_EQ(fitted.w, plain.w);
    EXPECT_EQ(fitted.h, plain.h);
    // A single wrapped line taller than its box (Thai marks stand high) is not shrunk for that.
    Size thai = Render("ง่าย", 400, 20, true, false);
    EXPECT_EQ(Render("ง่าย", 400, 20, true).h, thai.h);
}

TEST_F(TextFitTest, WrappedTextShrinksUntilItsLinesFitTheHeight) {
    const std::string question = "Willst du das Spiel wirklich verlassen?";
    Size loose = Render(question, 300, 400, true);
    Size tight = Render(question, 300, 100, true);
    // Shows the wrapped question overflows 100 px when given room, so the tight box really forces
    // a smaller size.
    EXPECT_GT(loose.h, 100);
    EXPECT_LE(tight.h, 100);
    EXPECT_LE(tight.w, 300);
}

TEST_F(TextFitTest, ShrinkingStopsAtTwoFifths) {
    Size full = Render("Vulkanfestung", 0, 0, false);
    Size fitted = Render("Vulkanfestung", 10, 60, false);
    // The width of 10 px is far out of reach, so only the floor is checked. The 2 px allow for
    // rounding: a full height of 50 must give at least 18.
    EXPECT_GE(fitted.h, full.h * 0.4 - 2);
}

} // namespace
