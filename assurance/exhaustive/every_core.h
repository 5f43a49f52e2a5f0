// SPDX-License-Identifier: MIT
#ifndef EVERY_CORE_H_
#define EVERY_CORE_H_

// Splits a domain of inputs into slices and checks them on every core.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace exhaustive {

// What a check found wrong: how many inputs, and the first few of them.
struct Found {
    std::uint64_t count = 0;
    std::vector<std::string> examples;

    void add(std::string what)
    {
        if (examples.size() < maxExamples) {
            examples.push_back(std::move(what));
        }
        ++count;
    }

    void merge(const Found& other)
    {
        for (const auto& what : other.examples) {
            if (examples.size() < maxExamples) {
                examples.push_back(what);
            }
        }
        count += other.count;
    }

    [[nodiscard]] std::string report() const
    {
        std::string text = std::to_string(count) + " wrong, the first of them:";
        for (const auto& what : examples) {
            text += "\n  " + what;
        }
        return text;
    }

    static constexpr std::size_t maxExamples = 10;
};

// Calls check(first, last, found) on slices of [0, count) from one thread per
// core; each slice has its own Found, so the threads share nothing but the
// counter of the next slice, and the report lists the slices in order.
template <class Check>
Found onEveryCore(std::uint64_t count, std::uint64_t slice, const Check& check)
{
    const std::uint64_t slices = (count + slice - 1) / slice;
    std::vector<Found> found(slices);
    std::atomic<std::uint64_t> next{0};
    const auto work = [&] {
        for (std::uint64_t s = next++; s < slices; s = next++) {
            check(s * slice, std::min(count, (s + 1) * slice), found[s]);
            // A long run shows a fault as soon as its slice is done.
            for (const auto& what : found[s].examples) {
                std::fprintf(stderr, "wrong: %s\n", what.c_str());
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        for (unsigned core = 1; core < std::max(1U, std::thread::hardware_concurrency()); ++core) {
            threads.emplace_back(work);
        }
        work();
    }
    Found all;
    for (const auto& part : found) {
        all.merge(part);
    }
    return all;
}

}  // namespace exhaustive

#endif  // EVERY_CORE_H_
