// SPDX-License-Identifier: MIT
#ifndef BITMAX_TESTS_MIXED_H_
#define BITMAX_TESTS_MIXED_H_

// Writes 0 in `width` digits, from a file built without exceptions.
void digitsWithoutExceptions(int width);

#endif  // BITMAX_TESTS_MIXED_H_
