// SPDX-License-Identifier: MIT
#ifndef CITIRELIB_H_
#define CITIRELIB_H_

// Reading of decimal integers from a C stream, C++17, header only.
//
// citesteNumar accepts exactly what the "%d" conversion of scanf accepts in
// the "C" locale, but checks the range itself, so the answer is the same
// with every C library: white space (blank, \t \n \v \f \r) is skipped,
// then come an optional + or - and one or more decimal digits '0' to '9'.
// It ignores the locale: white space and digits are those of the "C"
// locale, whatever setlocale says, and no byte above 0x7F is white space, a
// digit or a sign. The first character after the digits is pushed back
// unread (ungetc), and nothing beyond it is read, so an interactive caller
// gets its answer as soon as the number ends. It throws nothing.
// Everything in citire_detail is internal.
//
// It holds the stream's lock (flockfile, or _lock_file on Windows) while
// one number is read, so it needs POSIX or the Windows C runtime.
//
// It builds with exceptions and RTTI off, and includes only <cstdint> and
// <cstdio>, which its interface needs.

#include <cstdint>
#include <cstdio>

// How a reading ended. Only `ok` carries a value.
enum class StareCitire {
    ok,
    // The input ended, with nothing but white space, before a number began.
    sfarsit,
    // No digit stood where one was due (after a sign, the input may end):
    // the character found there is pushed back unread, the sign consumed.
    faraCifre,
    // The number lies outside -2147483648..2147483647; all its digits are
    // consumed.
    inAfaraDomeniului,
    // A read from the stream failed during this call, which is not the end
    // of the input. An error indicator (ferror) the caller left set from an
    // earlier read does not count by itself. No indicator is cleared: the
    // stream's error indicator stays set for the caller. (Some C libraries
    // read on past the EOF indicator: the Windows runtimes, glibc before 2.28
    // and newlib. There, when the caller left both indicators set, a read
    // that fails reads as the end of the input.)
    eroare,
};

struct NumarCitit {
    StareCitire stare;
    int valoare;  // 0 unless stare is ok
};

// Reads one integer from `intrare`, which must be open for reading. The
// result must be looked at: its state tells a number from the end of the
// input, a bad number and a read error.
[[nodiscard]] inline NumarCitit citesteNumar(std::FILE* intrare);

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
        // With msvcrt, MinGW-w64's _getc_nolock is a macro that steps the
        // stream's own buffer pointer: the C library's arithmetic, kept for
        // its speed, not ours to check. Clang before 16 knows no such
        // warning.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#pragma clang diagnostic ignored "-Wunsafe-buffer-usage"
#endif
        return _getc_nolock(flux_);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#else
        return getc_unlocked(flux_);
#endif
    }

    // Whether the error indicator is set. Read under the lock, so that no
    // other thread's error can pass for ours.
    [[nodiscard]] bool areEroare() const noexcept
    {
        return std::ferror(flux_) != 0;
    }

    // Ends a token at `c`: puts `c` back unread, or, at the end of the input,
    // tells whether this reading met a read error there. `eroareVeche`: the
    // error indicator was set before this reading began.
    [[nodiscard]] bool restituieSauEsec(int c, bool eroareVeche) noexcept
    {
        if (c != EOF) {
            std::ungetc(c, flux_);
            return false;
        }
        // A read that fails sets the error indicator, one that meets the end
        // the EOF indicator, and each stays set. The error indicator tells
        // which, unless the caller left it set; then the EOF indicator does,
        // being clear only after a failed read. clearerr cannot help: it
        // clears both, and nothing could set either again for the caller.
        return eroareVeche ? std::feof(flux_) == 0 : std::ferror(flux_) != 0;
    }

private:
    std::FILE* flux_;
};

// The white space of "%d" in the "C" locale: blank, and \t \n \v \f \r,
// which are 9 to 13. Not isspace, which follows the locale.
constexpr bool esteSpatiu(int c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool esteCifra(int c) noexcept
{
    return c >= '0' && c <= '9';
}

}  // namespace citire_detail

inline NumarCitit citesteNumar(std::FILE* intrare)
{
    using citire_detail::esteCifra;
    citire_detail::FluxBlocat flux(intrare);
    const bool eroareVeche = flux.areEroare();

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
        if (flux.restituieSauEsec(c, eroareVeche)) {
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
    if (flux.restituieSauEsec(c, eroareVeche)) {
        return {StareCitire::eroare, 0};
    }

    if (modul > (negativ ? modulMaxim : modulMaxim - 1U)) {
        return {StareCitire::inAfaraDomeniului, 0};
    }
    const auto valoare = static_cast<std::int64_t>(modul);
    return {StareCitire::ok, static_cast<int>(negativ ? -valoare : valoare)};
}

#endif  // CITIRELIB_H_
