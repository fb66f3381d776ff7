// The still bottom of the frame kept in a texture: which leading sprites it takes, when it is drawn
// afresh, and that what reaches the screen is the same as drawing everything.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/sdl/SdlStaticLayer.h"

using namespace platform;

namespace {

class StaticLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        layer_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    // Each sprite a 4x4 square of its colour at (x, y): enough to see what was drawn where.
    void Paint(const DrawList& list, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const DrawSprite& s = list.sprites[list.commands[i].index];
            SDL_SetRenderDrawColor(renderer_, Uint8(s.color.r * 255), Uint8(s.color.g * 255), Uint8(s.color.b * 255), 255);
            SDL_Rect r{int(s.x), int(s.y), 4, 4};
            SDL_RenderFillRect(renderer_, &r);
        }
    }
    void ClearTarget() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // One frame as the backend draws it; returns how many commands the layer stood for.
    size_t Frame(const DrawList& list) {
        if (!layer_) layer_ = std::make_unique<SdlStaticLayer>(renderer_);
        size_t first = layer_->Draw(list, 64, 32, [&](size_t n) {
            ClearTarget();
            Paint(list, 0, n);
        });
        if (first == 0) ClearTarget();
        Paint(list, first, list.commands.size());
        return first;
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> px(64 * 32);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 64 * 4);
        return px;
    }

    static DrawList List(int sprites) {
        DrawList list;
        for (int i = 0; i < sprites; ++i) {
            DrawSprite s;
            s.x = float(i * 6);
            s.y = 2;
            s.color = Color::Rgba8(40 * i % 256, 255 - 30 * i, 100);
            list.Add(s);
        }
        return list;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlStaticLayer> layer_;
};

TEST_F(StaticLayerTest, TakesTheRunThatHoldsStillAndDrawsTheSamePicture) {
    DrawList list = List(6);
    EXPECT_EQ(Frame(list), 0u);
    EXPECT_EQ(Frame(list), 0u);
    EXPECT_EQ(Frame(list), 6u); // still for three frames: kept
    EXPECT_EQ(Frame(list), 6u);
    EXPECT_EQ(layer_->Rebuilds(), 1u);
    std::vector<uint32_t> kept = Pixels();
    ClearTarget();
    Paint(list, 0, list.commands.size());
    EXPECT_EQ(Pixels(), kept);

    // The fifth sprite moves every frame: the layer keeps the four before it, and the picture is
    // still what drawing everything gives.
    for (int f = 0; f < 6; ++f) {
        list.sprites[4].y = float(f % 3) * 5;
        size_t first = Frame(list);
        if (f >= 3) EXPECT_EQ(first, 4u) << f;
        kept = Pixels();
        ClearTarget();
        Paint(list, 0, list.commands.size());
        EXPECT_EQ(Pixels(), kept) << f;
    }

    // A text ends the run whatever follows it.
    DrawList withText = List(3);
    DrawText t;
    withText.Add(t);
    DrawSprite after;
    withText.Add(after);
    for (int f = 0; f < 4; ++f) Frame(withText);
    EXPECT_EQ(Frame(withText), 3u);
}

TEST_F(StaticLayerTest, DrawsAfreshWhenAStillSpriteOrTheOutputChanges) {
    DrawList list = List(5);
    for (int f = 0; f < 4; ++f) Frame(list);
    ASSERT_EQ(layer_->Rebuilds(), 1u);
    list.sprites[1].color = Color::White(); // a build spot turned into a tower
    EXPECT_EQ(Frame(list), 0u);             // the old layer is wrong: everything drawn
    EXPECT_EQ(Frame(list), 0u);
    EXPECT_EQ(Frame(list), 5u);
    EXPECT_EQ(layer_->Rebuilds(), 2u);
    std::vector<uint32_t> kept = Pixels();
    ClearTarget();
    Paint(list, 0, list.commands.size());
    EXPECT_EQ(Pixels(), kept);

    list.clearColor = Color::White(); // another scene's clear colour
    EXPECT_EQ(Frame(list), 0u);
    EXPECT_EQ(Frame(list), 0u);
    EXPECT_EQ(Frame(list), 5u);
    EXPECT_EQ(layer_->Rebuilds(), 3u);
    layer_->Clear(); // the device lost its textures: drawn again at once, the run still holds
    EXPECT_EQ(Frame(list), 5u);
    EXPECT_EQ(layer_->Rebuilds(), 4u);
    kept = Pixels();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    ClearTarget();
    Paint(list, 0, list.commands.size());
    EXPECT_EQ(Pixels(), kept);
}

// A glow that swaps between two pictures every few tenths of a second would join the layer in each
// pause and break it at each swap, drawing the whole frame twice over every time.
TEST_F(StaticLayerTest, ASpriteThatKeepsChangingStaysOutOfTheLayer) {
    DrawList list = List(5);
    const Color glow[2] = {Color::Rgba8(250, 200, 40), Color::Rgba8(250, 120, 40)};
    size_t first = 0;
    for (int f = 0; f < 400; ++f) {
        list.sprites[3].color = glow[(f / 40) % 2];
        first = Frame(list);
        if (f >= 90) EXPECT_EQ(first, 3u) << f; // after its second change it is left out
    }
    EXPECT_LE(layer_->Rebuilds(), 4u); // at the start, around its first change, and its second
    std::vector<uint32_t> kept = Pixels();
    ClearTarget();
    Paint(list, 0, list.commands.size());
    EXPECT_EQ(Pixels(), kept);

    // Once it has held still for a while it is taken in again.
    for (int f = 0; f < 130; ++f) first = Frame(list);
    EXPECT_EQ(first, 5u);
}

} // namespace
