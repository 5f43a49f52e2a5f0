// The two conversions against the standard library's ways of writing the
// same digits, on the same values.
#include "bitdemo/binLib.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bitset>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
        next = (next + 1) % all.size();
    }
    state.SetItemsProcessed(state.iterations());
}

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

void decToNBin32(benchmark::State& state)
{
    eachValue(state, [](int value) { benchmark::DoNotOptimize(decToNBin(value, 32)); });
}
BENCHMARK(decToNBin32);

BENCHMARK_TEMPLATE(bitsetToString, 32);

}  // namespace
