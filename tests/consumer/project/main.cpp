// SPDX-License-Identifier: MIT
// Writes each integer of standard input in 8 and in 40 binary digits.
#include <bitdemo/binLib.h>
#include <maxpow/citireLib.h>

#include <array>
#include <cstdio>

int main()
{
    std::array<char, 9> low8{};
    for (;;) {
        const NumarCitit number = citesteNumar(stdin);
        if (number.stare == StareCitire::sfarsit) {
            return 0;
        }
        if (number.stare != StareCitire::ok) {
            std::fputs("not an int, or unreadable input\n", stderr);
            return 1;
        }
        std::printf("%s %s\n", decTo8Bin(number.valoare, low8),
                    decToNBin(number.valoare, 40).get());
    }
}
