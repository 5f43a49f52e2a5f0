// SPDX-License-Identifier: MIT
#include "maxpow/citireLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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
// gives `afterError` and ends.
struct FailingSource {
    std::string_view text;
    std::string_view afterError;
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
        if (source->text.empty()) {
            return 0;  // the end of the input
        }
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
    }
#else
    GTEST_SKIP() << "needs glibc's fopencookie to make a stream fail part way";
#endif
}

TEST(CitesteNumar, ReadsOnAfterAnEarlierReadError)
{
#if defined(__GLIBC__)
    // The stream's error flag stays set once raised: only an error that
    // stops this number may count.
    FailingSource source{"", "5 "};
    const File file = failingStream(source);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(citesteNumar(file.get()).stare, StareCitire::eroare);
    const NumarCitit next = citesteNumar(file.get());
    EXPECT_EQ(next.stare, StareCitire::ok);
    EXPECT_EQ(next.valoare, 5);
    EXPECT_EQ(rest(file.get()), " ");
#else
    GTEST_SKIP() << "needs glibc's fopencookie to make a stream fail part way";
#endif
}

}  // namespace
