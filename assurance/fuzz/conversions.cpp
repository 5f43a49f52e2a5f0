// SPDX-License-Identifier: MIT
// libFuzzer target for bitdemo/binLib.h: each digit string is compared with
// digits worked out independently by std::bitset (tests/support), and any
// difference aborts so that libFuzzer keeps the input.
//
// Input layout, little-endian, missing bytes read as zero:
//   4 bytes value, 2 bytes width (taken modulo maxWidth + 1),
//   1 byte position of the lent 9 characters, 4 bytes negative width.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bitdemo/binLib.h"
#include "registry/bitset_reference.h"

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

void checkDecTo8Bin(int value, std::size_t offset)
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
    check(std::string_view(lent, 8) == bitsetReference(value, 8));
    check(lent[8] == '\0');
}

void checkDecToNBin(int value, int width)
{
    const std::unique_ptr<char[]> digits = decToNBin(value, width);
    check(digits != nullptr);
    const auto length = static_cast<std::size_t>(width);
    // ASan stops strlen if the terminator is missing from the allocation.
    check(std::strlen(digits.get()) == length);
    check(digits.get() == bitsetReference(value, length));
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

    checkDecTo8Bin(value, offset);
    checkDecToNBin(value, width);
    checkNegativeWidthThrows(value, negativeWidth);
    return 0;
}
