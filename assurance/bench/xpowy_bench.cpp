// SPDX-License-Identifier: MIT
// maxpow's power beside the same squaring with a branch on each bit of the
// exponent, on exponents no branch predictor learns.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "maxpow/maxpow.h"

namespace {

const std::vector<int>& exponents()
{
    static const std::vector<int> all = [] {
        std::mt19937 generator(20261216U);
        std::uniform_int_distribution<int> any(0, INT_MAX);
        std::vector<int> result(4096);
        for (int& exponent : result) {
            exponent = any(generator);
        }
        return result;
    }();
    return all;
}

// The squaring loop with a branch on each bit, kept out of line as xpowy is.
[[gnu::noinline]] std::uint32_t branchPerBit(std::uint32_t baza, std::uint32_t exponent)
{
    std::uint32_t rezultat = 1;
    for (; exponent != 0; exponent >>= 1U) {
        if ((exponent & 1U) != 0) {
            rezultat *= baza;
        }
        baza *= baza;
    }
    return rezultat;
}

template <typename Power>
void eachExponent(benchmark::State& state, Power power)
{
    const std::vector<int>& all = exponents();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(power(all[next]));
        if (++next == all.size()) {
            next = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void xpowyBranchFree(benchmark::State& state)
{
    eachExponent(state, [](int y) { return xpowy(3, y); });
}
BENCHMARK(xpowyBranchFree);

void squaringWithABranchPerBit(benchmark::State& state)
{
    eachExponent(state, [](int y) { return branchPerBit(3U, static_cast<std::uint32_t>(y)); });
}
BENCHMARK(squaringWithABranchPerBit);

}  // namespace
