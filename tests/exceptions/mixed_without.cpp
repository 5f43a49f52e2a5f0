// SPDX-License-Identifier: MIT
// The half of the mixed program that is built with -fno-exceptions.
#include "mixed.h"

#include <bitdemo/binLib.h>

#include <cstdio>
#include <memory>

void digitsWithoutExceptions(int width)
{
    // Through a pointer the optimiser cannot see through, so that the call
    // reaches the out-of-line definition the linker kept, at any level.
    std::unique_ptr<char[]> (*volatile conversion)(int, int) = &decToNBin;
    std::puts(conversion(0, width).get());
}
