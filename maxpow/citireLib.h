// SPDX-License-Identifier: MIT
#ifndef CITIRELIB_H_
#define CITIRELIB_H_

// Reading of decimal integers from a console stream, accepting exactly what
// the "%d" conversion accepts but with a range check of its own, so that the
// answer is the same with every C library.

#include <cstdint>
#include <cstdio>

enum class StareCitire {
    ok,
    sfarsit,            // the input ended before a number began
    faraCifre,          // something other than a digit stood where one was due
    inAfaraDomeniului,  // the number does not fit in an int
    eroare,             // the stream reported a read error
};

struct NumarCitit {
    StareCitire stare;
    int valoare;  // 0 unless stare is ok
};

namespace citire_detail {

// Holds the stream's lock while one number is read, so that each character
// costs no lock of its own, as inside scanf.
class FluxBlocat {
public:
    explicit FluxBlocat(std::FILE* flux) noexcept : flux_(flux)
    {
#if defined(_WIN32)
        _lock_file(flux_);
#else
        flockfile(flux_);
#endif
    }
    ~FluxBlocat()
    {
#if defined(_WIN32)
        _unlock_file(flux_);
#else
        funlockfile(flux_);
#endif
    }
    FluxBlocat(const FluxBlocat&) = delete;
    FluxBlocat& operator=(const FluxBlocat&) = delete;
    FluxBlocat(FluxBlocat&&) = delete;
    FluxBlocat& operator=(FluxBlocat&&) = delete;

    [[nodiscard]] int urmator() noexcept
    {
#if defined(_WIN32)
        return _getc_nolock(flux_);
#else
        return getc_unlocked(flux_);
#endif
    }

    // Ends a token at `c`: puts `c` back unread, or, at the end of the input,
    // tells whether the input ended in a read error.
    [[nodiscard]] bool restituieSauEsec(int c) noexcept
    {
        if (c != EOF) {
            std::ungetc(c, flux_);
            return false;
        }
        return std::ferror(flux_) != 0;
    }

private:
    std::FILE* flux_;
};

// The white space of "%d": blank, and \t \n \v \f \r, which are 9 to 13.
constexpr bool esteSpatiu(int c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool esteCifra(int c) noexcept
{
    return c >= '0' && c <= '9';
}

}  // namespace citire_detail

// Skips white space, takes an optional sign and then every digit up to the
// first other character, which is pushed back unread. Reads no further than
// that, so an interactive caller gets its answer as soon as the number ends.
inline NumarCitit citesteNumar(std::FILE* intrare)
{
    using citire_detail::esteCifra;
    citire_detail::FluxBlocat flux(intrare);

    int c = flux.urmator();
    while (citire_detail::esteSpatiu(c)) {
        c = flux.urmator();
    }
    const bool cuSemn = c == '+' || c == '-';
    const bool negativ = c == '-';
    if (cuSemn) {
        c = flux.urmator();
    }
    if (!esteCifra(c)) {
        if (flux.restituieSauEsec(c)) {
            return {StareCitire::eroare, 0};
        }
        return {c == EOF && !cuSemn ? StareCitire::sfarsit : StareCitire::faraCifre, 0};
    }

    // The magnitude stops growing once it is past any int, so however many
    // digits follow, nothing overflows.
    constexpr std::uint64_t modulMaxim = 2147483648U;  // magnitude of INT_MIN
    std::uint64_t modul = 0;
    do {
        if (modul <= modulMaxim) {
            modul = modul * 10U + static_cast<std::uint64_t>(c - '0');
        }
        c = flux.urmator();
    } while (esteCifra(c));
    if (flux.restituieSauEsec(c)) {
        return {StareCitire::eroare, 0};
    }

    if (modul > (negativ ? modulMaxim : modulMaxim - 1U)) {
        return {StareCitire::inAfaraDomeniului, 0};
    }
    const auto valoare = static_cast<std::int64_t>(modul);
    return {StareCitire::ok, static_cast<int>(negativ ? -valoare : valoare)};
}

#endif  // CITIRELIB_H_
