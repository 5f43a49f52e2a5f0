// SPDX-License-Identifier: MIT
// decToNBin as a program built with exceptions on, or off: writes the
// digits of VALUE in WIDTH digits, the width read at run time so that the
// compiler cannot see it.
//
//   negative_width VALUE WIDTH
//
// With exceptions on, a negative width throws std::invalid_argument, which
// is caught and shown; with them off, decToNBin ends the program itself.
#include <bitdemo/binLib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#if defined(__cpp_exceptions)
#include <stdexcept>
#endif

int main(int argc, char** argv)
{
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() != 3) {
        std::fputs("usage: negative_width VALUE WIDTH\n", stderr);
        return 2;
    }
    const int value = std::atoi(args[1]);
    const int width = std::atoi(args[2]);
#if defined(__cpp_exceptions)
    try {
        std::puts(decToNBin(value, width).get());
    } catch (const std::invalid_argument& error) {
        std::printf("std::invalid_argument: %s\n", error.what());
        return 1;
    }
#else
    std::puts(decToNBin(value, width).get());
#endif
    return 0;
}
