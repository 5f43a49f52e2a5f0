#include <cstdint>
#include <cstdio>
#include <optional>

#include "citireLib.h"

int max2nr(int x1, int x2)
{
    return x1 > x2 ? x1 : x2;
}

std::optional<int> xpowy(int x, int y);

namespace {

// Exit statuses, as documented for users and scripts.
constexpr int succes = 0;
constexpr int exponentNegativ = 1;
constexpr int intrareGresita = 2;
constexpr int iesireGresita = 3;

int raporteazaIntrarea(StareCitire stare, const char* care)
{
    switch (stare) {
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
        case StareCitire::ok:
            break;
    }
    return intrareGresita;
}

int incheie(int stare)
{
    // A full disk or a closed pipe must not pass for success.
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

    const NumarCitit a = citesteNumar(stdin);
    if (a.stare != StareCitire::ok) {
        return incheie(raporteazaIntrarea(a.stare, "primul"));
    }
    const NumarCitit b = citesteNumar(stdin);
    if (b.stare != StareCitire::ok) {
        return incheie(raporteazaIntrarea(b.stare, "al doilea"));
    }

    const int maxim = max2nr(a.valoare, b.valoare);
    std::printf("Max(%d, %d): %d\n", a.valoare, b.valoare, maxim);

    const std::optional<int> putere = xpowy(a.valoare, b.valoare);
    if (!putere) {
        return incheie(exponentNegativ);
    }
    std::printf("%d la puterea %d este: %d\n", a.valoare, b.valoare, *putere);
    return incheie(succes);
}

// x to the power y, wrapped to 32 bits as y successive multiplications
// would wrap it, but by squaring: one round for each of the 31 bits a
// non-negative int can have, so that the cost does not depend on y. The
// products are taken unsigned, where wrapping is defined. No result exists
// for a negative y.
std::optional<int> xpowy(int x, int y)
{
    if (y < 0) {
        std::puts("Caz neconcludent!!!");
        return std::nullopt;
    }
    constexpr int bitiExponent = 31;
    std::uint32_t rezultat = 1;
    auto baza = static_cast<std::uint32_t>(x);
    auto exponent = static_cast<std::uint32_t>(y);
    for (int i = 0; i < bitiExponent; ++i) {
        rezultat *= (exponent & 1U) != 0 ? baza : 1U;
        baza *= baza;
        exponent >>= 1U;
    }
    // Conversion to int is modular since C++20.
    return static_cast<int>(rezultat);
}
