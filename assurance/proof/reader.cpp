// SPDX-License-Identifier: MIT
#include "maxpow/citireLib.h"
// Its address keeps the reader a function of its own.
using Citeste = NumarCitit (*)(std::FILE*);
extern Citeste const citeste;
Citeste const citeste = &citesteNumar;
