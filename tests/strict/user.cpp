// SPDX-License-Identifier: MIT
// A user's program that takes everything both headers offer, for the
// strict-warnings tests: it is compiled, never run. The conversions need
// C++20; the reader alone is taken at C++17.
#include <maxpow/citireLib.h>

#include <cstdio>

#if __cplusplus >= 202002L
#include <bitdemo/binLib.h>

#include <array>
#include <climits>
#include <memory>
#include <string_view>

namespace {

constexpr std::array<char, 9> octet(int value)
{
    std::array<char, 9> sir{};
    decTo8Bin(value, sir);
    return sir;
}
static_assert(std::string_view(octet(58).data()) == "00111010");

void scrie(int value)
{
    std::array<char, 9> low8{};
    const std::unique_ptr<char[]> low40 = decToNBin(value, 40);
    std::printf("%s %s\n", decTo8Bin(value, low8), low40.get());
    if (value == INT_MAX) {
        // The largest width, which no object can hold on a 32-bit target.
        std::puts(decToNBin(value, INT_MAX).get());
    }
}

}  // namespace
#else
namespace {

void scrie(int value)
{
    std::printf("%d\n", value);
}

}  // namespace
#endif

int main()
{
    for (;;) {
        const NumarCitit numar = citesteNumar(stdin);
        switch (numar.stare) {
            case StareCitire::ok:
                scrie(numar.valoare);
                break;
            case StareCitire::sfarsit:
                return 0;
            case StareCitire::faraCifre:
            case StareCitire::inAfaraDomeniului:
            case StareCitire::eroare:
                return 1;
        }
    }
}
