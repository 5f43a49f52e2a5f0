// SPDX-License-Identifier: MIT
// citesteNumar on every short string over an alphabet with one character of
// each class the reader tells apart, and on every string of up to 3 bytes,
// against glibc's own "%d" reading the same bytes from a stream of its own.

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "assurance/exhaustive/every_core.h"
#include "maxpow/citireLib.h"

namespace {

using exhaustive::Found;
using exhaustive::onEveryCore;

// Digits, the two signs, all six white-space characters, a letter, the
// characters either side of the digits and either side of the white space.
constexpr std::array<char, 17> alphabet = {'0',  '1',  '7',  '9', '+', '-', ' ',  '\t',  '\n',
                                           '\v', '\f', '\r', 'a', '/', ':', '\0', '\x0e'};
constexpr std::size_t longest = 5;
// Every byte value, in strings short enough to be read in minutes.
constexpr std::size_t longestOfBytes = 3;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A stream of exactly these bytes, NULs included, ending where they end.
File streamOf(std::string& bytes)
{
    return File(fmemopen(bytes.data(), bytes.size(), "r"));
}

std::string rest(std::FILE* file)
{
    std::string text;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

const char* name(StareCitire stare)
{
    switch (stare) {
        case StareCitire::ok:
            return "ok";
        case StareCitire::sfarsit:
            return "sfarsit";
        case StareCitire::faraCifre:
            return "faraCifre";
        case StareCitire::inAfaraDomeniului:
            return "inAfaraDomeniului";
        case StareCitire::eroare:
            return "eroare";
    }
    return "?";
}

std::string escaped(const std::string& bytes)
{
    std::string text;
    for (const char c : bytes) {
        if (c >= ' ' && c <= '~' && c != '\\' && c != '"') {
            text += c;
        } else {
            std::array<char, 8> code{};
            std::snprintf(code.data(), code.size(), "\\x%02x", static_cast<unsigned char>(c));
            text += code.data();
        }
    }
    return text;
}

// The i-th string of the given length, its characters the digits of i in
// base 17.
std::string stringNumber(std::uint64_t i, std::size_t length)
{
    std::string bytes(length, ' ');
    for (auto& c : bytes) {
        c = alphabet.at(i % alphabet.size());
        i /= alphabet.size();
    }
    return bytes;
}

void check(std::string bytes, Found& wrong)
{
    std::string copy = bytes;
    const File ours = streamOf(bytes);
    const File theirs = streamOf(copy);
    if (!ours || !theirs) {
        wrong.add("no stream for \"" + escaped(bytes) + "\"");
        return;
    }
    const NumarCitit got = citesteNumar(ours.get());
    int value = 0;
    // No string this short can overflow, so "%d" is fully defined here.
    // NOLINTNEXTLINE(cert-err34-c): the return value is the point.
    const int converted = std::fscanf(theirs.get(), "%d", &value);
    const StareCitire state = converted == 1   ? StareCitire::ok
                              : converted == 0 ? StareCitire::faraCifre
                                               : StareCitire::sfarsit;
    const std::string gotRest = rest(ours.get());
    const std::string expectedRest = rest(theirs.get());
    if (got.stare != state || got.valoare != (converted == 1 ? value : 0) ||
        gotRest != expectedRest) {
        std::string text = "\"";
        text += escaped(bytes);
        text += "\": got ";
        text += name(got.stare);
        text += ' ';
        text += std::to_string(got.valoare);
        text += " unread \"";
        text += escaped(gotRest);
        text += "\", expected ";
        text += name(state);
        text += ' ';
        text += std::to_string(value);
        text += " unread \"";
        text += escaped(expectedRest);
        wrong.add(text + "\"");
    }
}

TEST(CitesteNumar, EveryStringOfUpTo5Characters)
{
    // glibc reads "%d" in the program's locale, which no one here changes.
    ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    Found all;
    std::uint64_t strings = 1;
    for (std::size_t length = 0; length <= longest; ++length) {
        const auto checkSlice = [&](std::uint64_t first, std::uint64_t last, Found& wrong) {
            for (std::uint64_t i = first; i < last; ++i) {
                check(stringNumber(i, length), wrong);
            }
        };
        all.merge(onEveryCore(strings, 4096, checkSlice));
        strings *= alphabet.size();
    }
    EXPECT_EQ(all.count, 0U) << all.report();
}

// Each byte above 0x7F, and each below that the alphabet leaves out, in every
// place a string of 3 bytes has: none may pass for white space, a digit or a
// sign, as some 8-bit code pages would have them.
TEST(CitesteNumar, EveryStringOf1To3Bytes)
{
    ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    Found all;
    std::uint64_t strings = 256;
    for (std::size_t length = 1; length <= longestOfBytes; ++length) {
        const auto checkSlice = [&](std::uint64_t first, std::uint64_t last, Found& wrong) {
            std::string bytes(length, '\0');
            for (std::uint64_t i = first; i < last; ++i) {
                std::uint64_t digits = i;
                for (auto& c : bytes) {
                    c = static_cast<char>(digits % 256U);
                    digits /= 256U;
                }
                check(bytes, wrong);
            }
        };
        all.merge(onEveryCore(strings, 4096, checkSlice));
        strings *= 256U;
    }
    EXPECT_EQ(all.count, 0U) << all.report();
}

}  // namespace
