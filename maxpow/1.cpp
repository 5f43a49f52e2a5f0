// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdio>
#include <optional>

#include "citireLib.h"
#include "maxpow.h"

int max2nr(int x1, int x2)
{
    return x1 > x2 ? x1 : x2;
}

namespace {

// Exit statuses, as documented for users and scripts.
constexpr int succes = 0;
constexpr int exponentNegativ = 1;
constexpr int intrareGresita = 2;
constexpr int iesireGresita = 3;

// Reads the first or second number ("primul", "al doilea"); when there is
// none to read, says why on standard error.
std::optional<int> citesteSauRaporteaza(const char* care)
{
    const NumarCitit numar = citesteNumar(stdin);
    switch (numar.stare) {
        case StareCitire::ok:
            return numar.valoare;
        case StareCitire::sfarsit:
            std::fprintf(stderr, "maxpow: intrarea s-a terminat inainte de %s numar\n", care);
            break;
        case StareCitire::faraCifre:
            std::fprintf(stderr, "maxpow: %s numar nu este un numar intreg zecimal\n", care);
            break;
        case StareCitire::inAfaraDomeniului:
            std::fprintf(stderr, "maxpow: %s numar nu este intre -2147483648 si 2147483647\n",
                         care);
            break;
        case StareCitire::eroare:
            std::fputs("maxpow: intrarea nu a putut fi citita\n", stderr);
            break;
    }
    return std::nullopt;
}

int incheie(int stare)
{
    // A full disk, or on Windows a closed pipe, must not pass for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("maxpow: iesirea nu a putut fi scrisa\n", stderr);
        return iesireGresita;
    }
    return stare;
}

}  // namespace

int main()
{
    std::printf("Introduceti doua numere: ");
    std::fflush(stdout);

    const std::optional<int> primul = citesteSauRaporteaza("primul");
    if (!primul) {
        return incheie(intrareGresita);
    }
    const std::optional<int> alDoilea = citesteSauRaporteaza("al doilea");
    if (!alDoilea) {
        return incheie(intrareGresita);
    }
    const int a = *primul;
    const int b = *alDoilea;

    const int maxim = max2nr(a, b);
    std::printf("Max(%d, %d): %d\n", a, b, maxim);

    const std::optional<int> putere = xpowy(a, b);
    if (!putere) {
        return incheie(exponentNegativ);
    }
    std::printf("%d la puterea %d este: %d\n", a, b, *putere);
    return incheie(succes);
}

// x to the power y, wrapped to 32 bits as y successive multiplications
// would wrap it, but by squaring, so that even the largest y takes 31
// rounds. The products are taken unsigned, where wrapping is defined. A
// negative y is not computed.
std::optional<int> xpowy(int x, int y)
{
    if (y < 0) {
        std::puts("Caz neconcludent!!!");
        return std::nullopt;
    }
    std::uint32_t rezultat = 1;
    auto baza = static_cast<std::uint32_t>(x);
    for (auto exponent = static_cast<std::uint32_t>(y); exponent != 0; exponent >>= 1U) {
        // Times baza for a 1 bit, times 1 for a 0 bit: a product in place
        // of a branch, which the exponent's bits would often mispredict.
        rezultat *= 1U + (exponent & 1U) * (baza - 1U);
        baza *= baza;
    }
    // Conversion to int is modular since C++20.
    return static_cast<int>(rezultat);
}
