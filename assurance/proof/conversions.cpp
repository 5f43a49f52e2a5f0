// SPDX-License-Identifier: MIT
#include "bitdemo/binLib.h"
// Their addresses keep both conversions as functions of their own.
using Nbin = std::unique_ptr<char[]> (*)(int, int);
extern Nbin const nbin;
Nbin const nbin = &decToNBin;
extern char* (*const bin8)(int, std::span<char, 9>) noexcept;
char* (*const bin8)(int, std::span<char, 9>) noexcept = &decTo8Bin;
