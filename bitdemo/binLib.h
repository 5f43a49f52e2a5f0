// SPDX-License-Identifier: MIT
#ifndef BINLIB_H_
#define BINLIB_H_

// Fixed-width binary digit strings, C++20, header only.
//
// Both conversions write '0' and '1' digits, most significant first, closed
// by a zero byte. Digit k from the right is bit k of the value in two's
// complement, with the sign extended past bit 31: -58 in 8 digits is
// 11000110, and in 40 digits 34 ones and then 000110. Everything in
// binLib_detail is internal.
//
// It builds with exceptions and RTTI turned off (-fno-exceptions
// -fno-rtti). decToNBin then has a linkage name of its own (an inline
// namespace), so a program may link files built with exceptions and files
// built without them: each file's own calls to decToNBin behave as that
// file was built. An inline function of the user's that calls decToNBin,
// compiled both ways, is still one function to the linker, which keeps one
// of its copies: its calls may behave either way, as the link decides.

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

// __cpp_exceptions, or _CPPUNWIND for MSVC: whether the user's build lets
// decToNBin throw.
#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
#include <new>
#include <stdexcept>
#define BINLIB_CU_EXCEPTII_
#define BINLIB_ABI_ binLib_cuExceptii
#else
#include <cstdio>
#include <cstdlib>

#define BINLIB_ABI_ binLib_faraExceptii
#endif

// Writes the low 8 bits of `decNumber` and the zero byte into the 9
// characters the caller lends, and returns their address. Takes a char[9]
// or std::array<char, 9>; a shorter array does not compile, and a longer
// buffer is lent as `std::span(buffer).first<9>()`. Throws nothing. It is
// constexpr, so its digits can also be had at compile time (in a
// static_assert, say).
constexpr char* decTo8Bin(int decNumber, std::span<char, 9> sirBinar) noexcept;

inline namespace BINLIB_ABI_ {

// Returns a new string of the `N` lowest bits of `decNumber` (N + 1
// characters with the zero byte). N may be 0, an empty string, or above 32,
// where the sign is repeated. Throws std::invalid_argument when N is
// negative; std::bad_array_new_length (a std::bad_alloc) when N + 1
// characters are more than any object may hold (more than PTRDIFF_MAX, as
// INT_MAX + 1 is on a 32-bit target); and std::bad_alloc when the heap
// cannot supply them. With exceptions off, a negative or too large N
// writes one line, naming decToNBin, on standard error and ends the program
// with std::abort(); an exhausted heap ends it as new does there.
[[nodiscard]] inline std::unique_ptr<char[]> decToNBin(int decNumber, int N);

}  // namespace BINLIB_ABI_

namespace binLib_detail {

inline constexpr std::size_t bitiInt = 32;
static_assert(sizeof(int) * CHAR_BIT == bitiInt, "int must be 32 bits wide");

// The 8 digits of every byte value, most significant first, worked out
// at compile time. A byte's digits are then one 8-character copy, the same
// on every byte order, from a table small enough to stay in the cache.
inline constexpr auto cifreleOctetului = [] {
    std::array<std::array<char, 8>, 256> tabel{};
    for (std::size_t octet = 0; octet < tabel.size(); ++octet) {
        for (std::size_t bit = 0; bit < 8; ++bit) {
            tabel.at(octet).at(7 - bit) = ((octet >> bit) & 1U) != 0 ? '1' : '0';
        }
    }
    return tabel;
}();

// Writes the 8 digits of the low byte of `biti` to `sirBinar`. A constant
// expression cannot run memcpy, so there they are copied one by one; at run
// time they stay one 8-character copy.
constexpr void scrieOctet(std::uint32_t biti, std::span<char, 8> sirBinar) noexcept
{
    // A byte cannot leave the table's 256 rows.
    const std::span<const char, 8> cifre = std::span(cifreleOctetului)[biti & 0xFFU];
    if (std::is_constant_evaluated()) {
        for (std::size_t i = 0; i < cifre.size(); ++i) {
            sirBinar[i] = cifre[i];
        }
    } else {
        std::memcpy(sirBinar.data(), cifre.data(), cifre.size());
    }
}

#ifndef BINLIB_CU_EXCEPTII_
// What a refused width does where nothing can be thrown.
[[noreturn]] inline void refuza(const char* mesaj) noexcept
{
    std::fputs(mesaj, stderr);
    std::abort();
}
#endif

}  // namespace binLib_detail

constexpr char* decTo8Bin(int decNumber, std::span<char, 9> sirBinar) noexcept
{
    binLib_detail::scrieOctet(static_cast<std::uint32_t>(decNumber), sirBinar.first<8>());
    sirBinar[8] = '\0';
    return sirBinar.data();
}

inline namespace BINLIB_ABI_ {

inline std::unique_ptr<char[]> decToNBin(int decNumber, int N)
{
    using binLib_detail::bitiInt;
    if (N < 0) {
#ifdef BINLIB_CU_EXCEPTII_
        throw std::invalid_argument("decToNBin: negative width");
#else
        binLib_detail::refuza("decToNBin: negative width\n");
#endif
    }
    // size_t holds INT_MAX + 1, so the size cannot overflow; but on a 32-bit
    // target no object may be that large, and new must not be asked.
    const auto nrBiti = static_cast<std::size_t>(N);
    if (nrBiti >= static_cast<std::size_t>(PTRDIFF_MAX)) {
#ifdef BINLIB_CU_EXCEPTII_
        throw std::bad_array_new_length();
#else
        binLib_detail::refuza("decToNBin: width too large\n");
#endif
    }
    // What make_unique_for_overwrite does inside (libc++ has it only from
    // 16): every character is written below, so none is zeroed first,
    // as std::make_unique would.
    auto p_sirBinar = std::unique_ptr<char[]>(new char[nrBiti + 1]);
    const std::span<char> sirBinar(p_sirBinar.get(), nrBiti + 1);

    // All 32 digits of the value, of which the width takes the rightmost.
    const auto biti = static_cast<std::uint32_t>(decNumber);
    std::array<char, bitiInt> cifre{};
    const std::span<char, bitiInt> toateCifrele(cifre);
    for (std::size_t octet = 0; octet < bitiInt / 8; ++octet) {
        binLib_detail::scrieOctet(biti >> (24U - 8U * octet),
                                  toateCifrele.subspan(8U * octet).first<8>());
    }
    const std::size_t dinInt = nrBiti < bitiInt ? nrBiti : bitiInt;
    // Digits past bit 31 all repeat the sign bit.
    const std::size_t extensie = nrBiti - dinInt;
    std::memset(sirBinar.data(), decNumber < 0 ? '1' : '0', extensie);
    std::memcpy(sirBinar.subspan(extensie).data(), toateCifrele.last(dinInt).data(), dinInt);
    sirBinar[nrBiti] = '\0';
    return p_sirBinar;
}

}  // namespace BINLIB_ABI_

#undef BINLIB_ABI_
#undef BINLIB_CU_EXCEPTII_

#endif  // BINLIB_H_
