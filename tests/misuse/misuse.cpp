// SPDX-License-Identifier: MIT
// Misuses of the headers that must not compile. With MISUSE undefined, the
// same code used rightly, which must compile. CITIRE picks the reader.
#if defined(CITIRE)
#include <maxpow/citireLib.h>

int main()
{
#if defined(MISUSE)
    citesteNumar(stdin);  // the state is dropped unread
    return 0;
#else
    return citesteNumar(stdin).stare == StareCitire::ok ? 0 : 1;
#endif
}
#else
#include <bitdemo/binLib.h>

#include <array>

int main()
{
#if !defined(MISUSE)
    std::array<char, 9> sir{};
#elif MISUSE == 1
    std::array<char, 8> sir{};  // no room for the zero byte
#elif MISUSE == 2
    char sir[8] = {};
#else
    std::array<char, 10> sir{};  // longer: lend std::span(sir).first<9>()
#endif
    return decTo8Bin(58, sir)[0] == '0' ? 0 : 1;
}
#endif
