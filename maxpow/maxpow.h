// SPDX-License-Identifier: MIT
#ifndef MAXPOW_H_
#define MAXPOW_H_

// The functions of maxpow/1.cpp beside its main, declared once: the
// program, its tests and its benchmarks include this header, so that a
// changed signature fails to compile rather than link to the wrong one.

#include <optional>

// The larger of x1 and x2.
int max2nr(int x1, int x2);

// x to the power y, wrapped to 32 bits; for a negative y, writes its
// message on standard output and returns no value.
std::optional<int> xpowy(int x, int y);

#endif  // MAXPOW_H_
