// SPDX-License-Identifier: MIT
// Calls one function K times, for assurance/bench/instructions.py, which counts the
// instructions of two runs under callgrind and divides their difference by
// the difference of their K, so that start-up and set-up cancel:
//
//   instructions decTo8Bin|decToNBin32|decToNBin64|xpowy K
#include "bitdemo/binLib.h"
#include "maxpow/maxpow.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace {

// Tells the compiler the memory behind `p` is read, so that no call is
// optimised away, at the cost of no instruction.
void escape(const void* p)
{
    asm volatile("" : : "r"(p) : "memory");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() != 3) {
        std::fputs("usage: instructions decTo8Bin|decToNBin32|decToNBin64|xpowy K\n", stderr);
        return 2;
    }
    const std::string_view what = args[1];
    const std::uint64_t k = std::strtoull(args[2], nullptr, 10);

    // Values that step over the whole int range, both signs, from a start
    // the compiler cannot know.
    auto biti = static_cast<std::uint32_t>(k);
    constexpr std::uint32_t pas = 0x9E3779B9U;
    if (what == "decTo8Bin") {
        std::array<char, 9> sirBinar{};
        for (std::uint64_t i = 0; i < k; ++i) {
            escape(decTo8Bin(static_cast<int>(biti += pas), sirBinar));
        }
    } else if (what == "decToNBin32" || what == "decToNBin64") {
        const int nrBiti = what == "decToNBin32" ? 32 : 64;
        for (std::uint64_t i = 0; i < k; ++i) {
            escape(decToNBin(static_cast<int>(biti += pas), nrBiti).get());
        }
    } else if (what == "xpowy") {
        // Exponents of 31 bits, the most rounds a power takes.
        for (std::uint64_t i = 0; i < k; ++i) {
            biti += pas;
            const std::optional<int> putere =
                xpowy(static_cast<int>(biti), static_cast<int>((biti >> 1U) | 0x40000000U));
            escape(&putere);
        }
    } else {
        std::fprintf(stderr, "instructions: no measurement called %s\n", args[1]);
        return 2;
    }
    return 0;
}
