// SPDX-License-Identifier: MIT
#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "binLib.h"

int main()
{
    try {
        std::unique_ptr<char[]> p_sirRezultat;
        std::array<char, 9> sirRezultat{};

        std::puts(decTo8Bin(58, sirRezultat));

        p_sirRezultat = decToNBin(580, 32);
        std::puts(p_sirRezultat.get());
        p_sirRezultat.reset();
    } catch (const std::bad_alloc&) {
        std::fputs("bitdemo: memorie insuficienta\n", stderr);
        return 1;
    }

    // A full disk, or on Windows a closed pipe, must not pass for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("bitdemo: iesirea nu a putut fi scrisa\n", stderr);
        return 1;
    }
    return 0;
}
