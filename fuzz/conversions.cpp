// SPDX-License-Identifier: MIT
// libFuzzer target for bitdemo/binLib.h: each digit string is compared with
// digits worked out independently from a sign-extended 64-bit copy of the
// value, and any difference aborts so that libFuzzer keeps the input.
//
// Input layout, little-endian, missing bytes read as zero:
//   4 bytes value, 2 bytes width (taken modulo maxWidth + 1),
//   1 byte position of the lent 9 characters, 4 bytes negative width.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>

#include "bitdemo/binLib.h"

namespace {

// Wide enough for every bit of an int and a long run of sign digits after it.
constexpr int maxWidth = 4096;
constexpr std::size_t lentSize = 9;
// Room on both sides of the lent characters, so that a stray write shows.
constexpr std::size_t bufferSize = 32;
// Neither a digit nor the terminator, so any write over it is visible.
constexpr char sentinel = 'S';

// Hands out the input's bytes as unsigned little-endian fields.
class Fields {
public:
    explicit Fields(std::span<const std::uint8_t> data) : rest_(data) {}

    std::uint32_t take(std::size_t bytes)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes && !rest_.empty(); ++i) {
            value |= static_cast<std::uint32_t>(rest_.front()) << (8U * i);
            rest_ = rest_.subspan(1);
        }
        return value;
    }

private:
    std::span<const std::uint8_t> rest_;
};

void check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

// Digit k from the right by a route of its own: bit k of the value widened
// to 64 bits, whose top bit stands for every digit further left.
class Model {
public:
    explicit Model(int value) : bits_(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)))
    {
    }

    [[nodiscard]] char digit(std::size_t k) const
    {
        return bits_[std::min<std::size_t>(k, 63)] ? '1' : '0';
    }

private:
    std::bitset<64> bits_;
};

void checkDecTo8Bin(const Model& model, int value, std::size_t offset)
{
    std::array<char, bufferSize> buffer{};
    buffer.fill(sentinel);
    char* const lent = buffer.data() + offset;

    const char* const returned = decTo8Bin(value, std::span<char, lentSize>(lent, lentSize));

    check(returned == lent);
    for (std::size_t i = 0; i < bufferSize; ++i) {
        if (i < offset || i >= offset + lentSize) {
            check(buffer.at(i) == sentinel);
        }
    }
    for (std::size_t i = 0; i < 8; ++i) {
        check(lent[i] == model.digit(7 - i));
    }
    check(lent[8] == '\0');
}

void checkDecToNBin(const Model& model, int value, int width)
{
    const std::unique_ptr<char[]> digits = decToNBin(value, width);
    check(digits != nullptr);
    const auto length = static_cast<std::size_t>(width);
    // ASan stops strlen if the terminator is missing from the allocation.
    check(std::strlen(digits.get()) == length);
    for (std::size_t i = 0; i < length; ++i) {
        check(digits[i] == model.digit(length - 1 - i));
    }
}

void checkNegativeWidthThrows(int value, int width)
{
    bool threw = false;
    try {
        static_cast<void>(decToNBin(value, width));
    } catch (const std::invalid_argument&) {
        threw = true;
    }
    check(threw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fields fields(std::span<const std::uint8_t>(data, size));
    // Conversion to int is modular since C++20, so every int is reachable.
    const auto value = static_cast<int>(fields.take(4));
    const auto width = static_cast<int>(fields.take(2) % (maxWidth + 1U));
    const std::size_t offset = fields.take(1) % (bufferSize - lentSize + 1);
    const auto negativeWidth = static_cast<int>(fields.take(4) | 0x80000000U);

    const Model model(value);
    checkDecTo8Bin(model, value, offset);
    checkDecToNBin(model, value, width);
    checkNegativeWidthThrows(value, negativeWidth);
    return 0;
}
