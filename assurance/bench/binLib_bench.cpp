// SPDX-License-Identifier: MIT
// The two conversions beside the floors the hardware allows them (the bare
// stores and the bare allocation they cannot do without) and beside other
// ways of writing the same digits: the standard library and fmt.
#include "bitdemo/binLib.h"

#include <benchmark/benchmark.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <array>
#include <bitset>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Values over the whole int range, negatives included, in an order no
// branch predictor learns.
const std::vector<int>& values()
{
    static const std::vector<int> all = [] {
        std::mt19937 generator(20261215U);
        std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
        std::vector<int> result(4096);
        for (int& value : result) {
            value = any(generator);
        }
        return result;
    }();
    return all;
}

template <typename Convert>
void eachValue(benchmark::State& state, Convert convert)
{
    const std::vector<int>& all = values();
    std::size_t next = 0;
    for (auto _ : state) {
        convert(all[next]);
        // A comparison, not a division: the step must cost next to nothing.
        if (++next == all.size()) {
            next = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// --- 8 digits into a lent buffer ----------------------------------------------

// The floor: one 8-byte store of something that depends on the value, and
// the terminator.
void floorStore8(benchmark::State& state)
{
    std::array<char, 9> buffer{};
    eachValue(state, [&](int value) {
        const auto word = static_cast<std::uint64_t>(static_cast<std::uint32_t>(value));
        std::memcpy(buffer.data(), &word, sizeof word);
        buffer[8] = '\0';
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(floorStore8);

void decTo8BinIntoLentBuffer(benchmark::State& state)
{
    std::array<char, 9> buffer{};
    eachValue(state, [&](int value) {
        benchmark::DoNotOptimize(decTo8Bin(value, buffer));
        benchmark::ClobberMemory();
    });
}
BENCHMARK(decTo8BinIntoLentBuffer);

void toCharsBase2PaddedTo8(benchmark::State& state)
{
    std::array<char, 9> buffer{};
    eachValue(state, [&](int value) {
        const auto low = static_cast<std::uint8_t>(value);
        char* const end = std::to_chars(buffer.data(), buffer.data() + 8, low, 2).ptr;
        const auto digits = static_cast<std::size_t>(end - buffer.data());
        std::memmove(buffer.data() + 8 - digits, buffer.data(), digits);
        std::memset(buffer.data(), '0', 8 - digits);
        buffer[8] = '\0';
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(toCharsBase2PaddedTo8);

// fmt into a lent buffer, the format parsed at run time or at compile time.
// The digits come from the unsigned value, as the conversions write them.
template <std::size_t Digits, bool Compiled>
void fmtFormatTo(benchmark::State& state)
{
    std::array<char, Digits + 1> buffer{};
    eachValue(state, [&](int value) {
        const auto bits = static_cast<std::uint32_t>(value) & (Digits < 32 ? 0xFFU : 0xFFFFFFFFU);
        char* end = nullptr;
        if constexpr (Digits == 8 && Compiled) {
            end = fmt::format_to(buffer.data(), FMT_COMPILE("{:08b}"), bits);
        } else if constexpr (Digits == 8) {
            end = fmt::format_to(buffer.data(), "{:08b}", bits);
        } else if constexpr (Compiled) {
            end = fmt::format_to(buffer.data(), FMT_COMPILE("{:032b}"), bits);
        } else {
            end = fmt::format_to(buffer.data(), "{:032b}", bits);
        }
        *end = '\0';
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK_TEMPLATE(fmtFormatTo, 8, false);
BENCHMARK_TEMPLATE(fmtFormatTo, 8, true);

// std::bitset's own text, of as many digits as the conversion it is set
// against.
template <std::size_t Digits>
void bitsetToString(benchmark::State& state)
{
    eachValue(state, [](int value) {
        benchmark::DoNotOptimize(
            std::bitset<Digits>(static_cast<unsigned long long>(value)).to_string());
    });
}
BENCHMARK_TEMPLATE(bitsetToString, 8);

// --- N digits into a fresh heap string ------------------------------------------

// The floor: the allocation of N + 1 characters, the terminator and the
// release, which decToNBin cannot do without.
template <int Digits>
void floorAllocation(benchmark::State& state)
{
    eachValue(state, [](int /*value*/) {
        auto digits = std::make_unique_for_overwrite<char[]>(Digits + 1);
        digits[Digits] = '\0';
        benchmark::DoNotOptimize(digits.get());
        benchmark::ClobberMemory();
    });
}
BENCHMARK_TEMPLATE(floorAllocation, 32);
BENCHMARK_TEMPLATE(floorAllocation, 64);

template <int Digits>
void decToNBinOnTheHeap(benchmark::State& state)
{
    eachValue(state, [](int value) { benchmark::DoNotOptimize(decToNBin(value, Digits)); });
}
BENCHMARK_TEMPLATE(decToNBinOnTheHeap, 32);
BENCHMARK_TEMPLATE(decToNBinOnTheHeap, 64);

BENCHMARK_TEMPLATE(bitsetToString, 32);
BENCHMARK_TEMPLATE(fmtFormatTo, 32, false);
BENCHMARK_TEMPLATE(fmtFormatTo, 32, true);

}  // namespace
