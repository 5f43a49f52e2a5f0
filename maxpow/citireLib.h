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

// Skips white space, takes an optional sign and then every digit up to the
// first other character, which is pushed back unread. Reads no further than
// that, so an interactive caller gets its answer as soon as the number ends.
inline NumarCitit citesteNumar(std::FILE* intrare)
{
    const auto esteCifra = [](int c) { return c >= '0' && c <= '9'; };
    const auto sfarsitSauEroare = [intrare] {
        return NumarCitit{std::ferror(intrare) != 0 ? StareCitire::eroare : StareCitire::sfarsit,
                          0};
    };

    int c = std::getc(intrare);
    while (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
        c = std::getc(intrare);
    }
    if (c == EOF) {
        return sfarsitSauEroare();
    }

    const bool negativ = c == '-';
    if (c == '+' || c == '-') {
        c = std::getc(intrare);
    }
    if (!esteCifra(c)) {
        if (c != EOF) {
            std::ungetc(c, intrare);
        } else if (std::ferror(intrare) != 0) {
            return {StareCitire::eroare, 0};
        }
        return {StareCitire::faraCifre, 0};
    }

    // The magnitude stops growing once it is past any int, so however many
    // digits follow, nothing overflows.
    constexpr std::uint64_t modulMaxim = 2147483648U;  // magnitude of INT_MIN
    std::uint64_t modul = 0;
    do {
        if (modul <= modulMaxim) {
            modul = modul * 10U + static_cast<std::uint64_t>(c - '0');
        }
        c = std::getc(intrare);
    } while (esteCifra(c));
    if (c != EOF) {
        std::ungetc(c, intrare);
    } else if (std::ferror(intrare) != 0) {
        return {StareCitire::eroare, 0};
    }

    if (modul > (negativ ? modulMaxim : modulMaxim - 1U)) {
        return {StareCitire::inAfaraDomeniului, 0};
    }
    const auto cuSemn = static_cast<std::int64_t>(modul);
    return {StareCitire::ok, static_cast<int>(negativ ? -cuSemn : cuSemn)};
}

#endif  // CITIRELIB_H_
