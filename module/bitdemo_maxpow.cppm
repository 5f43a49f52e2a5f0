// SPDX-License-Identifier: MIT
// The module bitdemo_maxpow: both headers' interfaces for `import
// bitdemo_maxpow;` (C++20). The headers sit in the global module fragment
// and the names are exported from there, so the module defines nothing of
// its own: a program may import it in one file and include a header in
// another, and each function still has one definition (one per exception
// setting for decToNBin, each under a name of its own).
module;

#include <bitdemo/binLib.h>
#include <maxpow/citireLib.h>

export module bitdemo_maxpow;

export using ::decTo8Bin;
export using ::decToNBin;

export using ::citesteNumar;
export using ::NumarCitit;
export using ::StareCitire;
