// SPDX-License-Identifier: MIT
#include <bitdemo/binLib.h>
#include <maxpow/citireLib.h>

#include <array>
#include <cstdio>

int main()
{
    std::array<char, 9> digits{};
    std::puts(decTo8Bin(58, digits));               // into the 9 characters you lend
    std::puts(decToNBin(-58, 12).get());            // into a string it allocates
    const NumarCitit number = citesteNumar(stdin);  // as scanf("%d") reads
    if (number.stare == StareCitire::ok) {
        std::printf("read %d\n", number.valoare);
    }
}
