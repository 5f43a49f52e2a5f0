#ifndef BINLIB_H_
#define BINLIB_H_

// Fixed-width binary digit strings: most significant digit first, closed by
// a zero byte. Digit k from the right is bit k of the value in two's
// complement, with the sign extended past bit 31, so negative values come
// out as their two's-complement pattern instead of stray characters.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>

namespace binLib_detail {

inline constexpr int bitsPerInt = 32;
static_assert(sizeof(int) * CHAR_BIT == bitsPerInt, "int must be 32 bits wide");

// Writes the `nrBiti` lowest bits of `biti` to `sirBinar`, right to left.
inline void scrieBiti(std::uint32_t biti, char* sirBinar, std::size_t nrBiti) noexcept
{
    for (std::size_t poz = nrBiti; poz > 0; --poz) {
        sirBinar[poz - 1] = static_cast<char>('0' + (biti & 1U));
        biti >>= 1U;
    }
}

}  // namespace binLib_detail

// Writes the low 8 bits of `decNumber` and a terminator into the 9 characters
// the caller lends, and returns their address. The fixed extent makes the
// compiler reject a shorter array; a longer buffer is lent as
// `std::span(buffer).first<9>()`.
inline char* decTo8Bin(int decNumber, std::span<char, 9> sirBinar) noexcept
{
    sirBinar[8] = '\0';
    binLib_detail::scrieBiti(static_cast<std::uint32_t>(decNumber), sirBinar.data(), 8);
    return sirBinar.data();
}

// Returns a fresh heap string of the `N` lowest bits of `decNumber`. Throws
// std::invalid_argument for a negative width and std::bad_alloc when the
// heap cannot supply N + 1 characters.
inline std::unique_ptr<char[]> decToNBin(int decNumber, int N)
{
    if (N < 0) {
        throw std::invalid_argument("decToNBin: negative width");
    }
    // size_t holds INT_MAX + 1, so the size cannot overflow.
    const auto nrBiti = static_cast<std::size_t>(N);
    auto p_sirBinar = std::make_unique_for_overwrite<char[]>(nrBiti + 1);

    // Digits past bit 31 all repeat the sign bit.
    constexpr auto latimeInt = static_cast<std::size_t>(binLib_detail::bitsPerInt);
    const std::size_t extensie = nrBiti > latimeInt ? nrBiti - latimeInt : 0;
    std::memset(p_sirBinar.get(), decNumber < 0 ? '1' : '0', extensie);
    binLib_detail::scrieBiti(static_cast<std::uint32_t>(decNumber), p_sirBinar.get() + extensie,
                             nrBiti - extensie);
    p_sirBinar[nrBiti] = '\0';
    return p_sirBinar;
}

#endif  // BINLIB_H_
