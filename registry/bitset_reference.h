// SPDX-License-Identifier: MIT
#ifndef REGISTRY_BITSET_REFERENCE_H_
#define REGISTRY_BITSET_REFERENCE_H_

// The digits binLib must write, worked out by std::bitset rather than by the
// code under test; shared by the unit tests and the fuzz target.

#include <bitset>
#include <cstddef>
#include <string>

// The last `width` digits of `value` sign-extended to any width: bit k of a
// 64-bit copy, whose top bit stands for every digit further left.
inline std::string bitsetReference(int value, std::size_t width)
{
    const std::bitset<64> bits(static_cast<unsigned long long>(static_cast<long long>(value)));
    std::string digits(width, '0');
    for (std::size_t k = 0; k < width; ++k) {
        if (bits[k < 64 ? k : 63]) {
            digits[width - 1 - k] = '1';
        }
    }
    return digits;
}

#endif  // REGISTRY_BITSET_REFERENCE_H_
