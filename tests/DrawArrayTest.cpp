// The array a draw list keeps its sprites and commands in: it must act as a vector of values, and
// its unwritten room must keep what was written before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "platform/render/DrawArray.h"
#include "platform/render/DrawList.h"

using namespace platform;

TEST(DrawArrayTest, GrowsCopiesAndKeepsWhatWasWritten) {
    DrawArray<uint32_t> a;
    a.push_back(7);
    for (int i = 0; i < 100; ++i) a.push_back(a[0] + a.back()); // an element of its own, across regrowth
    ASSERT_EQ(a.size(), 101u);
    EXPECT_EQ(a.back(), 7u * 101);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % 64, 0u);

    uint32_t* room = a.Extend(1000); // far past the capacity: moved, the first 101 kept
    for (uint32_t i = 0; i < 10; ++i) room[i] = 5000 + i;
    a.Truncate(111);
    EXPECT_EQ(a[50], 7u * 51);
    EXPECT_EQ(a[110], 5009u);
    EXPECT_THROW((void)a.at(111), std::out_of_range);

    DrawArray<uint32_t> copy = a;
    a.clear();
    a.push_back(1);
    ASSERT_EQ(copy.size(), 111u);
    EXPECT_EQ(copy[110], 5009u);
    uint32_t sum = 0;
    for (uint32_t v : copy) sum += v;
    EXPECT_GT(sum, 0u);
    DrawArray<uint32_t> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 111u);
    EXPECT_TRUE(copy.empty());
    copy = moved; // usable again after the move
    EXPECT_EQ(copy[0], 7u);
}

TEST(DrawArrayTest, ADrawListCopiesWithItsSprites) {
    DrawList list;
    DrawSprite s;
    s.x = 3;
    list.Add(s);
    DrawList kept = list;
    list.Clear();
    ASSERT_EQ(kept.sprites.size(), 1u);
    ASSERT_EQ(kept.commands.size(), 1u);
    EXPECT_EQ(kept.sprites[kept.commands[0].index], s);
}
