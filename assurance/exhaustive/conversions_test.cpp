// SPDX-License-Identifier: MIT
// Every int through decTo8Bin and decToNBin, against digits worked out one
// bit at a time with a shift and a mask, or counted up from such digits,
// never through the code's table.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assurance/exhaustive/every_core.h"
#include "bitdemo/binLib.h"

namespace {

using exhaustive::Found;
using exhaustive::onEveryCore;

constexpr std::uint64_t everyInt = std::uint64_t{1} << 32;
constexpr std::uint64_t slice = std::uint64_t{1} << 24;

// Digit k from the left of `width` digits of `bits`, bits past 31 being
// copies of bit 31.
char referenceDigit(std::uint32_t bits, std::size_t width, std::size_t k)
{
    const std::size_t bit = std::min<std::size_t>(width - 1 - k, 31);
    return ((bits >> bit) & 1U) != 0 ? '1' : '0';
}

std::string describe(std::uint32_t bits, std::size_t width, const char* got)
{
    std::string text = std::to_string(static_cast<int>(bits));
    text += " in " + std::to_string(width) + " digits: got \"";
    text += got;
    text += "\", expected \"";
    for (std::size_t k = 0; k < width; ++k) {
        text += referenceDigit(bits, width, k);
    }
    return text + "\"";
}

TEST(DecTo8Bin, EveryInt)
{
    const auto checkSlice = [](std::uint64_t first, std::uint64_t last, Found& wrong) {
        std::array<char, 9> expected{};
        for (std::uint64_t i = first; i < last; ++i) {
            const auto bits = static_cast<std::uint32_t>(i);
            for (std::size_t k = 0; k < 8; ++k) {
                expected.at(k) = referenceDigit(bits, 8, k);
            }
            // A digit left unwritten shows as an x.
            std::array<char, 9> buffer{'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
            const char* result = decTo8Bin(static_cast<int>(bits), buffer);
            if (result != buffer.data() || buffer != expected) {
                buffer.back() = '\0';
                wrong.add(describe(bits, 8, buffer.data()));
            }
        }
    };
    const Found found = onEveryCore(everyInt, slice, checkSlice);
    EXPECT_EQ(found.count, 0U) << found.report();
}

// The next number's digits: the 1s at the right end become 0s and the 0
// before them a 1, as on an odometer; wraps from all 1s to all 0s.
template <std::size_t N>
void countUp(std::array<char, N>& digits)
{
    for (std::size_t k = N - 1; k-- > 0;) {
        if (digits.at(k) == '0') {
            digits.at(k) = '1';
            return;
        }
        digits.at(k) = '0';
    }
}

TEST(DecToNBin, EveryIntAtWidth32)
{
    const auto checkSlice = [](std::uint64_t first, std::uint64_t last, Found& wrong) {
        // Shifted out at the slice's first number, counted up from there.
        std::array<char, 33> expected{};
        for (std::size_t k = 0; k < 32; ++k) {
            expected.at(k) = referenceDigit(static_cast<std::uint32_t>(first), 32, k);
        }
        for (std::uint64_t i = first; i < last; ++i, countUp(expected)) {
            const auto bits = static_cast<std::uint32_t>(i);
            const std::unique_ptr<char[]> result = decToNBin(static_cast<int>(bits), 32);
            if (std::memcmp(result.get(), expected.data(), expected.size()) != 0) {
                result[32] = '\0';
                wrong.add(describe(bits, 32, result.get()));
            }
        }
    };
    const Found found = onEveryCore(everyInt, slice, checkSlice);
    EXPECT_EQ(found.count, 0U) << found.report();
}

// Each of the 256 patterns in each of the four bytes, the other bytes all
// zeros or all ones, which gives both signs for every pattern.
std::vector<std::uint32_t> everyBytePattern()
{
    std::vector<std::uint32_t> values;
    for (std::uint32_t octet = 0; octet < 256; ++octet) {
        for (std::uint32_t shift = 0; shift < 32; shift += 8) {
            values.push_back(octet << shift);
            values.push_back(~(octet << shift));
        }
    }
    return values;
}

TEST(DecToNBin, EveryWidthUpTo64ForEveryBytePattern)
{
    const std::vector<std::uint32_t> values = everyBytePattern();
    constexpr std::size_t widths = 65;
    const auto checkSlice = [&](std::uint64_t first, std::uint64_t last, Found& wrong) {
        std::vector<char> expected;
        for (std::uint64_t i = first; i < last; ++i) {
            const std::uint32_t bits = values.at(i / widths);
            const std::size_t width = i % widths;
            expected.clear();
            for (std::size_t k = 0; k < width; ++k) {
                expected.push_back(referenceDigit(bits, width, k));
            }
            expected.push_back('\0');
            const std::unique_ptr<char[]> result =
                decToNBin(static_cast<int>(bits), static_cast<int>(width));
            if (std::memcmp(result.get(), expected.data(), expected.size()) != 0) {
                result[width] = '\0';
                wrong.add(describe(bits, width, result.get()));
            }
        }
    };
    const Found found = onEveryCore(values.size() * widths, 1024, checkSlice);
    EXPECT_EQ(found.count, 0U) << found.report();
}

}  // namespace
