// SPDX-License-Identifier: MIT
// xpowy as the compiler of this build made it, on a sample of its domain.
// That the source computes x^y for every pair is proven (assurance/proof/, on
// clang's IR); what is left is this build's translation of it, whose
// paths depend on the exponent's bits, not on the base's value. So every
// exponent below 2^16 (each pattern of the low bits, every round count up
// to 16) and one exponent in each block of 2^16 above (every round count
// up to 31, each pattern of the high bits), for 4096 bases: the edge ones,
// each power of two, its neighbours and their negations, and the rest
// drawn by a fixed generator.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assurance/exhaustive/every_core.h"
#include "maxpow/maxpow.h"

namespace {

using exhaustive::Found;
using exhaustive::onEveryCore;

constexpr std::uint32_t lowCount = std::uint32_t{1} << 16;
constexpr std::uint32_t highCount = std::uint32_t{1} << 15;
constexpr std::size_t baseCount = 4096;

std::vector<int> sampledBases()
{
    std::vector<int> bases = {-3, -2, -1, 0, 1, 2, 3, INT_MIN, INT_MAX, 1000};
    for (int k = 0; k < 32; ++k) {
        const std::uint32_t power = std::uint32_t{1} << k;
        for (const std::uint32_t b : {power, power - 1, power + 1}) {
            bases.push_back(static_cast<int>(b));
            bases.push_back(static_cast<int>(0U - b));
        }
    }
    // A 32-bit linear congruential generator (Numerical Recipes' constants).
    std::uint32_t state = 20261217;
    while (bases.size() < baseCount) {
        state = state * 1664525U + 1013904223U;
        bases.push_back(static_cast<int>(state));
    }
    return bases;
}

std::string describe(int x, std::uint32_t y, std::optional<int> got, std::uint32_t expected)
{
    return std::to_string(x) + " to the power " + std::to_string(y) + ": got " +
           (got ? std::to_string(*got) : "nothing") + ", expected " +
           std::to_string(static_cast<int>(expected));
}

TEST(Xpowy, SampledPairsAgainstWrappedMultiplications)
{
    const std::vector<int> bases = sampledBases();
    const auto checkBase = [&](std::uint64_t first, std::uint64_t last, Found& wrong) {
        for (std::uint64_t i = first; i < last; ++i) {
            const int base = bases.at(i);
            const auto b = static_cast<std::uint32_t>(base);
            // b^k for k below 2^16, and b^(2^16 j) for j below 2^15, each by
            // one more wrapped multiplication: b^y is low[y % 2^16] times
            // high[y / 2^16].
            std::vector<std::uint32_t> low(lowCount);
            std::vector<std::uint32_t> high(highCount);
            low[0] = 1;
            for (std::uint32_t k = 1; k < lowCount; ++k) {
                low[k] = low[k - 1] * b;
            }
            const std::uint32_t step = low[lowCount - 1] * b;
            high[0] = 1;
            for (std::uint32_t j = 1; j < highCount; ++j) {
                high[j] = high[j - 1] * step;
            }
            const auto check = [&](std::uint32_t y) {
                const std::uint32_t expected = low[y % lowCount] * high[y / lowCount];
                const std::optional<int> got = xpowy(base, static_cast<int>(y));
                if (got != static_cast<int>(expected)) {
                    wrong.add(describe(base, y, got, expected));
                }
            };
            for (std::uint32_t y = 0; y < lowCount; ++y) {
                check(y);
            }
            // Low bits that change from block to block and base to base, and
            // the largest y.
            const auto shift = static_cast<std::uint32_t>(i);
            for (std::uint32_t j = 1; j < highCount; ++j) {
                check(j * lowCount + (j * 40503U + shift) % lowCount);
            }
            check(INT_MAX);
        }
    };
    const Found found = onEveryCore(bases.size(), 16, checkBase);
    EXPECT_EQ(found.count, 0U) << found.report();
}

}  // namespace
