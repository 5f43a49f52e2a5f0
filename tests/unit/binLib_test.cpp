// SPDX-License-Identifier: MIT
#include "bitdemo/binLib.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "registry/bitset_reference.h"

// The array allocator of this test program records what it was asked for
// and can be told to fail, to show what decToNBin allocates and how it
// behaves when the heap is exhausted. A replaced allocator works on raw
// memory and global state by nature.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables,cppcoreguidelines-no-malloc)
namespace {
std::size_t g_allocations = 0;
std::size_t g_lastSize = 0;
std::size_t g_failAbove = SIZE_MAX;
}  // namespace

void* operator new[](std::size_t size)
{
    ++g_allocations;
    g_lastSize = size;
    if (size > g_failAbove) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables,cppcoreguidelines-no-malloc)

namespace {

struct Conversion {
    int value;
    std::string expected;
};

TEST(DecTo8Bin, WritesTheLowEightBitsInTwosComplement)
{
    const Conversion cases[] = {
        {58, "00111010"},      {0, "00000000"},   {1, "00000001"},    {128, "10000000"},
        {255, "11111111"},     {256, "00000000"}, {300, "00101100"},  {INT_MAX, "11111111"},
        {-1, "11111111"},      {-58, "11000110"}, {-128, "10000000"}, {-129, "01111111"},
        {INT_MIN, "00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::array<char, 9> buffer{};
        EXPECT_EQ(decTo8Bin(c.value, buffer), c.expected);
    }
}

TEST(DecTo8Bin, WritesExactlyNineCharactersAndReturnsTheLentBuffer)
{
    std::array<char, 20> memory{};
    memory.fill('#');
    const std::span<char, 9> lent = std::span(memory).subspan<5, 9>();

    char* const result = decTo8Bin(300, lent);

    EXPECT_EQ(result, memory.data() + 5);
    EXPECT_EQ(std::string_view(memory.data(), memory.size()),
              std::string_view("#####00101100\0######", 20));
}

// decTo8Bin in constant expressions: the digits land in a constexpr array.
constexpr std::array<char, 9> digitsAtCompileTime(int value)
{
    std::array<char, 9> sir{};
    decTo8Bin(value, sir);
    return sir;
}

static_assert(std::string_view(digitsAtCompileTime(58).data()) == "00111010");
static_assert(std::string_view(digitsAtCompileTime(-58).data()) == "11000110");

// Every byte value, once with the bits above it clear and once with them
// set: 0 to 255, then -256 to -1.
constexpr int byteValue(std::size_t i)
{
    return static_cast<int>(i) - (i < 256 ? 0 : 512);
}

TEST(DecTo8Bin, WritesTheSameDigitsInAConstantExpression)
{
    constexpr auto converted = [] {
        std::array<std::array<char, 9>, 512> all{};
        for (std::size_t i = 0; i < all.size(); ++i) {
            all.at(i) = digitsAtCompileTime(byteValue(i));
        }
        return all;
    }();
    for (std::size_t i = 0; i < converted.size(); ++i) {
        const int value = byteValue(i);
        SCOPED_TRACE(value);
        EXPECT_EQ(std::string_view(converted.at(i).data(), 9), bitsetReference(value, 8) + '\0');
    }
}

struct WidthConversion {
    int value;
    int width;
    std::string expected;
};

TEST(DecToNBin, WritesTheWidthsLowBitsWithTheSignExtended)
{
    const WidthConversion cases[] = {
        {580, 32, std::string(22, '0') + "1001000100"},
        {580, 8, "01000100"},
        {5, 3, "101"},
        {0, 32, std::string(32, '0')},
        {7, 0, ""},
        {-7, 0, ""},
        {1, 1, "1"},
        {2, 1, "0"},
        {-1, 1, "1"},
        {-2, 1, "0"},
        {INT_MAX, 32, "0" + std::string(31, '1')},
        {INT_MAX, 40, std::string(9, '0') + std::string(31, '1')},
        {-580, 32, "11111111111111111111110110111100"},
        {-1, 40, std::string(40, '1')},
        {INT_MIN, 32, "1" + std::string(31, '0')},
        {INT_MIN, 33, "11" + std::string(31, '0')},
        {-1, 100000, std::string(100000, '1')},
        {5, 100000, std::string(99997, '0') + "101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.width << " digits");
        EXPECT_EQ(decToNBin(c.value, c.width).get(), c.expected);
    }
}

TEST(Conversions, WriteEveryByteValueInEveryPositionWithEitherSign)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        // The byte in the three low positions and, but for its top bit, in
        // the highest; then the same with the sign bit set.
        const unsigned positive = byte | byte << 8U | byte << 16U | (byte & 0x7FU) << 24U;
        for (const unsigned bits : {positive, positive | 0x80000000U}) {
            const auto value = static_cast<int>(bits);
            SCOPED_TRACE(value);
            std::array<char, 9> buffer{};
            EXPECT_EQ(decTo8Bin(value, buffer), bitsetReference(value, 8));
            for (const int width : {8, 31, 32, 40}) {
                EXPECT_EQ(decToNBin(value, width).get(),
                          bitsetReference(value, static_cast<std::size_t>(width)));
            }
        }
    }
}

class DecToNBinAllocation : public testing::Test {
protected:
    void SetUp() override
    {
        g_allocations = 0;
        g_lastSize = 0;
        g_failAbove = SIZE_MAX;
    }
    void TearDown() override { g_failAbove = SIZE_MAX; }
};

TEST_F(DecToNBinAllocation, AllocatesExactlyOneMoreThanTheWidth)
{
    // Every string is kept, and one is written over, so that a string shared
    // between calls shows.
    std::vector<std::unique_ptr<char[]>> kept;
    for (const int width : {0, 1, 3, 3, 8, 32, 33, 4096}) {
        SCOPED_TRACE(width);
        g_allocations = 0;
        kept.push_back(decToNBin(580, width));
        EXPECT_EQ(g_allocations, 1U);
        EXPECT_EQ(g_lastSize, static_cast<std::size_t>(width) + 1);
        EXPECT_EQ(kept.back()[static_cast<std::size_t>(width)], '\0');
    }
    kept[2][0] = '0';
    EXPECT_STREQ(kept[2].get(), "000");
    EXPECT_STREQ(kept[3].get(), "100");
    EXPECT_EQ(kept[7].get(), std::string(4086, '0') + "1001000100");
}

TEST_F(DecToNBinAllocation, RejectsANegativeWidthBeforeAllocating)
{
    for (const int width : {-1, -33, INT_MIN}) {
        SCOPED_TRACE(width);
        EXPECT_THROW((void)decToNBin(1, width), std::invalid_argument);
    }
    EXPECT_EQ(g_allocations, 0U);
}

TEST_F(DecToNBinAllocation, AsksTheHeapOnlyForWhatAnObjectCanHold)
{
    // Up to INT_MAX + 1 characters, asked for without overflow even where
    // size_t has 32 bits. Where they fit below PTRDIFF_MAX (a 64-bit target)
    // the heap is asked and says no; past it (a 32-bit target) the width is
    // refused before new. The widths are read at run time, so that the
    // compiler does not fold them into the allocation.
    g_failAbove = 1U << 20U;
    const volatile int largest = INT_MAX;
    for (const int width : {largest - 1, static_cast<int>(largest)}) {
        SCOPED_TRACE(width);
        const auto size = static_cast<std::size_t>(width) + 1;
        g_allocations = 0;
        g_lastSize = 0;
        if (size > static_cast<std::size_t>(PTRDIFF_MAX)) {
            EXPECT_THROW((void)decToNBin(1, width), std::bad_array_new_length);
            EXPECT_EQ(g_allocations, 0U);
        } else {
            EXPECT_THROW((void)decToNBin(1, width), std::bad_alloc);
            EXPECT_EQ(g_lastSize, size);
        }
    }
}

}  // namespace
