// SPDX-License-Identifier: MIT
// xpowy against y wrapped multiplications, counted out one at a time: every
// exponent for the bases whose powers cycle or overflow first, and every
// base for the small exponents.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maxpow/maxpow.h"
#include "tests/exhaustive/every_core.h"

namespace {

using exhaustive::Found;
using exhaustive::onEveryCore;

std::string describe(int x, int y, std::optional<int> got, std::uint32_t expected)
{
    return std::to_string(x) + " to the power " + std::to_string(y) + ": got " +
           (got ? std::to_string(*got) : "nothing") + ", expected " +
           std::to_string(static_cast<int>(expected));
}

// base to the power `times`, by that many wrapped multiplications.
std::uint32_t multiplied(std::uint32_t base, std::uint64_t times)
{
    std::uint32_t product = 1;
    for (std::uint64_t i = 0; i < times; ++i) {
        product *= base;
    }
    return product;
}

TEST(Xpowy, EveryExponentForTheEdgeBases)
{
    const std::vector<int> bases = {-3, -2, -1, 0, 1, 2, 3, INT_MIN, INT_MAX};
    constexpr std::uint64_t exponents = std::uint64_t{1} << 31;
    constexpr std::uint64_t slice = std::uint64_t{1} << 24;
    // Each slice starts from its own power, reached by multiplying the
    // previous slice's start by base^slice, itself slice multiplications.
    std::vector<std::uint32_t> starts;
    for (const int base : bases) {
        const auto b = static_cast<std::uint32_t>(base);
        const std::uint32_t step = multiplied(b, slice);
        std::uint32_t start = 1;
        for (std::uint64_t first = 0; first < exponents; first += slice) {
            starts.push_back(start);
            start *= step;
        }
    }
    const auto checkSlice = [&](std::uint64_t first, std::uint64_t last, Found& wrong) {
        const int base = bases.at(first / exponents);
        const auto b = static_cast<std::uint32_t>(base);
        std::uint32_t expected = starts.at(first / slice);
        for (std::uint64_t i = first; i < last; ++i) {
            const auto y = static_cast<int>(i % exponents);
            const std::optional<int> got = xpowy(base, y);
            if (got != static_cast<int>(expected)) {
                wrong.add(describe(base, y, got, expected));
            }
            expected *= b;
        }
    };
    const Found found = onEveryCore(bases.size() * exponents, slice, checkSlice);
    EXPECT_EQ(found.count, 0U) << found.report();
}

TEST(Xpowy, EveryBaseForExponentsUpTo8)
{
    constexpr std::uint64_t everyInt = std::uint64_t{1} << 32;
    const auto checkSlice = [](std::uint64_t first, std::uint64_t last, Found& wrong) {
        for (std::uint64_t i = first; i < last; ++i) {
            const auto b = static_cast<std::uint32_t>(i);
            const auto base = static_cast<int>(b);
            std::uint32_t expected = 1;
            for (int y = 0; y <= 8; ++y) {
                const std::optional<int> got = xpowy(base, y);
                if (got != static_cast<int>(expected)) {
                    wrong.add(describe(base, y, got, expected));
                }
                expected *= b;
            }
        }
    };
    const Found found = onEveryCore(everyInt, std::uint64_t{1} << 24, checkSlice);
    EXPECT_EQ(found.count, 0U) << found.report();
}

}  // namespace
