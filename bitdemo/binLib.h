#ifndef BINLIB_H_
#define BINLIB_H_

// Fixed-width binary digit strings: most significant digit first, closed by
// a zero byte. Digit k from the right is bit k of the value in two's
// complement, with the sign extended past bit 31, so negative values come
// out as their two's-complement pattern instead of stray characters.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>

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

// Writes the 8 digits of the low byte of `biti` to `sirBinar[0..7]`.
inline void scrieOctet(std::uint32_t biti, char* sirBinar) noexcept
{
    std::memcpy(sirBinar, cifreleOctetului.at(biti & 0xFFU).data(), 8);
}

}  // namespace binLib_detail

// Writes the low 8 bits of `decNumber` and a terminator into the 9 characters
// the caller lends, and returns their address. The fixed extent makes the
// compiler reject a shorter array; a longer buffer is lent as
// `std::span(buffer).first<9>()`.
inline char* decTo8Bin(int decNumber, std::span<char, 9> sirBinar) noexcept
{
    binLib_detail::scrieOctet(static_cast<std::uint32_t>(decNumber), sirBinar.data());
    sirBinar[8] = '\0';
    return sirBinar.data();
}

// Returns a fresh heap string of the `N` lowest bits of `decNumber`. Throws
// std::invalid_argument for a negative width and std::bad_alloc when the
// heap cannot supply N + 1 characters.
[[nodiscard]] inline std::unique_ptr<char[]> decToNBin(int decNumber, int N)
{
    using binLib_detail::bitiInt;
    if (N < 0) {
        throw std::invalid_argument("decToNBin: negative width");
    }
    // size_t holds INT_MAX + 1, so the size cannot overflow.
    const auto nrBiti = static_cast<std::size_t>(N);
    // What make_unique_for_overwrite does inside (libc++ has it only from
    // 16): every character is written below, so none is zeroed first,
    // as std::make_unique would.
    auto p_sirBinar = std::unique_ptr<char[]>(new char[nrBiti + 1]);

    // All 32 digits of the value, of which the width takes the rightmost.
    const auto biti = static_cast<std::uint32_t>(decNumber);
    std::array<char, bitiInt> cifre{};
    for (std::size_t octet = 0; octet < bitiInt / 8; ++octet) {
        binLib_detail::scrieOctet(biti >> (24U - 8U * octet), cifre.data() + 8U * octet);
    }
    const std::size_t dinInt = std::min(nrBiti, bitiInt);
    // Digits past bit 31 all repeat the sign bit.
    const std::size_t extensie = nrBiti - dinInt;
    std::memset(p_sirBinar.get(), decNumber < 0 ? '1' : '0', extensie);
    std::memcpy(p_sirBinar.get() + extensie, cifre.data() + (bitiInt - dinInt), dinInt);
    p_sirBinar[nrBiti] = '\0';
    return p_sirBinar;
}

#endif  // BINLIB_H_
