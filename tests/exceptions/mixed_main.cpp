// SPDX-License-Identifier: MIT
// A program whose files differ in their exception setting: this one is built
// with exceptions, mixed_without.cpp without. Each must keep the decToNBin
// of its own build, whichever file the linker meets first.
//
//   mixed throws|aborts WIDTH
//
// `throws` converts here and catches std::invalid_argument; `aborts`
// converts in the other file, where a negative width ends the program.
#include "mixed.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#if defined(BITMAX_IMPORT_MODULE)
import bitdemo_maxpow;
#else
#include <bitdemo/binLib.h>
#endif

int main(int argc, char** argv)
{
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() != 3) {
        std::fputs("usage: mixed throws|aborts WIDTH\n", stderr);
        return 2;
    }
    const int width = std::atoi(args[2]);
    if (std::string_view(args[1]) == "aborts") {
        digitsWithoutExceptions(width);
        return 0;
    }
    // As in the other file: the out-of-line definition, at any level.
    std::unique_ptr<char[]> (*volatile conversion)(int, int) = &decToNBin;
    try {
        std::puts(conversion(0, width).get());
    } catch (const std::invalid_argument& error) {
        std::printf("std::invalid_argument: %s\n", error.what());
        return 1;
    }
    return 0;
}
