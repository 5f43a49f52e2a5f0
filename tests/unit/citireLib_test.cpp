// SPDX-License-Identifier: MIT
#include "maxpow/citireLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A stream holding `text`, read from its start, as standard input would be.
File streamOf(std::string_view text)
{
    File file(std::tmpfile());
    if (file) {
        std::fwrite(text.data(), 1, text.size(), file.get());
        std::rewind(file.get());
    }
    return file;
}

std::string rest(std::FILE* file)
{
    std::string text;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

struct Reading {
    std::string_view input;
    StareCitire state;
    int value;
    std::string_view unread;  // what stays in the stream after one number
};

TEST(CitesteNumar, AcceptsWhatPercentDAcceptsAndChecksTheRange)
{
    const Reading cases[] = {
        {"3 4", StareCitire::ok, 3, " 4"},
        {"3-4", StareCitire::ok, 3, "-4"},
        {"-4\n", StareCitire::ok, -4, "\n"},
        {"+7 2", StareCitire::ok, 7, " 2"},
        {" \t\r\n\v\f42x", StareCitire::ok, 42, "x"},
        {"4abc", StareCitire::ok, 4, "abc"},
        {"0000000000000000000000012", StareCitire::ok, 12, ""},
        {"-0", StareCitire::ok, 0, ""},
        {"2147483647", StareCitire::ok, 2147483647, ""},
        {"-2147483648", StareCitire::ok, -2147483647 - 1, ""},
        {"2147483648", StareCitire::inAfaraDomeniului, 0, ""},
        {"-2147483649", StareCitire::inAfaraDomeniului, 0, ""},
        {"-21474836480", StareCitire::inAfaraDomeniului, 0, ""},
        {"99999999999999999999 1", StareCitire::inAfaraDomeniului, 0, " 1"},
        {"18446744073709551621", StareCitire::inAfaraDomeniului, 0, ""},  // 2^64 + 5
        {"", StareCitire::sfarsit, 0, ""},
        {" \n\t ", StareCitire::sfarsit, 0, ""},
        {"abc", StareCitire::faraCifre, 0, "abc"},
        {"-", StareCitire::faraCifre, 0, ""},
        {"+ 3", StareCitire::faraCifre, 0, " 3"},
        {"--3", StareCitire::faraCifre, 0, "-3"},
        {"+-3", StareCitire::faraCifre, 0, "-3"},
        {"0x10", StareCitire::ok, 0, "x10"},
        {"1.5", StareCitire::ok, 1, ".5"},
        {"7/", StareCitire::ok, 7, "/"},
        {"7:", StareCitire::ok, 7, ":"},
        {"\b1", StareCitire::faraCifre, 0, "\b1"},
        {"\x0e 1", StareCitire::faraCifre, 0, "\x0e 1"},
        {"\xff", StareCitire::faraCifre, 0, "\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\"");
        const File file = streamOf(c.input);
        ASSERT_NE(file, nullptr);
        const NumarCitit result = citesteNumar(file.get());
        EXPECT_EQ(result.stare, c.state);
        EXPECT_EQ(result.valoare, c.value);
        EXPECT_EQ(rest(file.get()), c.unread);
    }
}

// Bytes above 0x7F are not white space, digits or signs, whatever the
// locale. Some 8-bit code pages take a few for white space (Latin-1's
// no-break space 0xA0 and next line 0x85; Windows' isspace takes 0xA0 under
// its code pages), and a reader that drops the top bit takes 0xA0 and 0x89
// to 0x8D for white space, 0xAB and 0xAD for signs and 0xB0 to 0xB9 for
// digits. In each shape `@` stands for each byte from 0x80 to 0xFF in turn.
TEST(CitesteNumar, TakesNoByteAbove0x7FForWhiteSpaceADigitOrASign)
{
    const Reading shapes[] = {
        {"@5", StareCitire::faraCifre, 0, "@5"},     // before a number
        {" \t@5", StareCitire::faraCifre, 0, "@5"},  // after white space
        {"-@5", StareCitire::faraCifre, 0, "@5"},    // between a sign and a digit
        {"+@5", StareCitire::faraCifre, 0, "@5"},
        {"5@", StareCitire::ok, 5, "@"},  // after the digits
        {"-12@3", StareCitire::ok, -12, "@3"},
    };
    const auto withByte = [](std::string_view shape, int byte) {
        std::string text(shape);
        std::replace(text.begin(), text.end(), '@', static_cast<char>(byte));
        return text;
    };
    const auto readEach = [&](const char* locale) {
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            for (const auto& shape : shapes) {
                const std::string input = withByte(shape.input, byte);
                SCOPED_TRACE(testing::Message()
                             << "input \"" << shape.input << "\", @ = 0x" << std::hex << byte
                             << ", locale \"" << locale << "\"");
                const File file = streamOf(input);
                ASSERT_NE(file, nullptr);
                const NumarCitit result = citesteNumar(file.get());
                EXPECT_EQ(result.stare, shape.state);
                EXPECT_EQ(result.valoare, shape.value);
                EXPECT_EQ(rest(file.get()), withByte(shape.unread, byte));
            }
        }
    };
    // The "C" locale, the environment's (as a program that calls
    // setlocale(LC_ALL, "") gets it), and 8-bit ones where they exist.
    const std::string initial = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "", ".1252", "en_US.ISO-8859-1"}) {
        if (std::setlocale(LC_ALL, locale) != nullptr) {
            readEach(locale);
        }
    }
    std::setlocale(LC_ALL, initial.c_str());
}

TEST(CitesteNumar, ReadsTwoNumbersInARow)
{
    const File file = streamOf("3-4\n\n 5");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(citesteNumar(file.get()).valoare, 3);
    EXPECT_EQ(citesteNumar(file.get()).valoare, -4);
    EXPECT_EQ(citesteNumar(file.get()).valoare, 5);
    EXPECT_EQ(citesteNumar(file.get()).stare, StareCitire::sfarsit);
}

#if defined(__GLIBC__)
// A stream that gives `text`, fails once, as a broken device would, then
// gives `afterError` and ends, or with `failsAgain` fails once more first.
struct FailingSource {
    std::string_view text;
    std::string_view afterError;
    bool failsAgain = false;
    bool failed = false;
};

ssize_t readThenFail(void* cookie, char* buffer, std::size_t size)
{
    auto* source = static_cast<FailingSource*>(cookie);
    if (source->text.empty() && !source->failed) {
        source->failed = true;
        errno = EIO;
        return -1;
    }
    if (source->text.empty()) {
        source->text = std::exchange(source->afterError, std::string_view());
    }
    if (source->text.empty() && source->failsAgain) {
        source->failsAgain = false;
        errno = EIO;
        return -1;
    }
    if (source->text.empty()) {
        return 0;  // the end of the input
    }
    const std::size_t given = std::min(size, source->text.size());
    std::memcpy(buffer, source->text.data(), given);
    source->text.remove_prefix(given);
    return static_cast<ssize_t>(given);
}

File failingStream(FailingSource& source)
{
    return File(fopencookie(&source, "r", {readThenFail, nullptr, nullptr, nullptr}));
}
#endif

TEST(CitesteNumar, ReportsAReadErrorThatStopsANumber)
{
#if defined(__GLIBC__)
    const struct {
        std::string_view before;
        StareCitire state;
        int value;
    } cases[] = {
        {"", StareCitire::eroare, 0},   {" \n", StareCitire::eroare, 0},
        {"-", StareCitire::eroare, 0},  {"+", StareCitire::eroare, 0},
        {"12", StareCitire::eroare, 0}, {"-12", StareCitire::eroare, 0},
        {"12 ", StareCitire::ok, 12},   {"x", StareCitire::faraCifre, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.before << "\", then a read error");
        FailingSource source{c.before, ""};
        const File file = failingStream(source);
        ASSERT_NE(file, nullptr);
        const NumarCitit result = citesteNumar(file.get());
        EXPECT_EQ(result.stare, c.state);
        EXPECT_EQ(result.valoare, c.value);
        // Only the error reported is left flagged for the caller.
        EXPECT_EQ(std::ferror(file.get()) != 0, c.state == StareCitire::eroare);
    }
#else
    GTEST_SKIP() << "needs glibc's fopencookie to make a stream fail part way";
#endif
}

TEST(CitesteNumar, ReadsOnAfterAnEarlierReadError)
{
#if defined(__GLIBC__)
    // The stream's error indicator stays set once raised, and the caller
    // leaves it so. Only an error that this reading meets counts, whether
    // the number ends at a character or at the end of the input, and the
    // indicator stays set for the caller.
    const struct {
        std::string_view afterError;
        bool failsAgain;
        StareCitire state;
        int value;
        std::string_view unread;
    } cases[] = {
        {"5 ", false, StareCitire::ok, 5, " "},      {"5", false, StareCitire::ok, 5, ""},
        {" \n", false, StareCitire::sfarsit, 0, ""}, {"-", false, StareCitire::faraCifre, 0, ""},
        {"5", true, StareCitire::eroare, 0, ""},     {" \n", true, StareCitire::eroare, 0, ""},
        {"-", true, StareCitire::eroare, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a read error, then \"" << c.afterError << "\""
                                        << (c.failsAgain ? " and another read error" : ""));
        FailingSource source{"", c.afterError, c.failsAgain};
        const File file = failingStream(source);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(citesteNumar(file.get()).stare, StareCitire::eroare);
        const NumarCitit next = citesteNumar(file.get());
        EXPECT_EQ(next.stare, c.state);
        EXPECT_EQ(next.valoare, c.value);
        EXPECT_NE(std::ferror(file.get()), 0);
        EXPECT_EQ(rest(file.get()), c.unread);
        // Both indicators are set now, and the input is over.
        EXPECT_EQ(citesteNumar(file.get()).stare, StareCitire::sfarsit);
    }
#else
    GTEST_SKIP() << "needs glibc's fopencookie to make a stream fail part way";
#endif
}

// A reading after the end of the input, when the next read would fail: the
// stream's descriptor is swapped for the write end of a pipe, which cannot be
// read. glibc reads nothing while the EOF indicator is set, but the Windows
// runtime reads on, and there the error is this reading's own.
TEST(CitesteNumar, ReadsPastTheEndOfTheInputOnlyOnWindows)
{
    const File file = streamOf("5");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(citesteNumar(file.get()).valoare, 5);
    ASSERT_NE(std::feof(file.get()), 0);
    std::array<int, 2> pipeEnds{};
#if defined(_WIN32)
    ASSERT_EQ(_pipe(pipeEnds.data(), 256, _O_BINARY), 0);
    ASSERT_NE(_dup2(pipeEnds[1], _fileno(file.get())), -1);
    _close(pipeEnds[0]);
    _close(pipeEnds[1]);
    const StareCitire expected = StareCitire::eroare;
#else
    ASSERT_EQ(pipe(pipeEnds.data()), 0);
    ASSERT_NE(dup2(pipeEnds[1], fileno(file.get())), -1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    const StareCitire expected = StareCitire::sfarsit;
#endif
    EXPECT_EQ(citesteNumar(file.get()).stare, expected);
    EXPECT_EQ(std::ferror(file.get()) != 0, expected == StareCitire::eroare);
}

}  // namespace
