# SPDX-License-Identifier: MIT
"""Faults nobody could observe, keyed as `--list` prints them: (file,
function, rule, change) -> why. An entry that no generated fault matches
fails --check and the pass; the pass plants each listed fault too, and
fails when a test catches one: that entry must go."""

BINLIB, BITDEMO, CITIRE, MAXPOW = "bitdemo/binLib.h", "bitdemo/1.cpp", "maxpow/citireLib.h", "maxpow/1.cpp"

_ONLY_32_BIT = ("no int width reaches PTRDIFF_MAX on a 64-bit target; on i386, where new would refuse the"
                " width just the same, strict.* sees the warning that the check spares its users, and"
                " proof.conversions the refusal")

EQUIVALENT: dict[tuple[str, str, str, str], str] = {
    (BINLIB, "cifreleOctetului", "literal", "256 -> 257"):
        "the extra row is never read: the row is chosen by a byte",
    (BINLIB, "decToNBin", "operator", "< -> <= at nrBiti < bitiInt"):
        "when the two are equal either one is the smaller",
    (BINLIB, "scrieOctet", "condition", "std::is_constant_evaluated() -> true"):
        "the digits copied one by one at run time are the same digits, only slower:"
        " the instruction guard (bench.instructions) sees it, no test can",
    (BINLIB, "decToNBin", "literal", "1 -> 2 in const std::span<char> sirBinar(p_sirBinar.get()..."):
        "the span claims one character past the allocation, but nothing past the zero byte is written or read",
    **{(BINLIB, "decToNBin", rule, change): _ONLY_32_BIT for rule, change in (
        ("operator", ">= -> >"),
        ("condition", "nrBiti >= static_cast<std::size_t>(PTRDIFF_MAX) -> false"),
        ("statement", "drop if (nrBiti >= static_cast<std::size_t>(PTRDIFF_MAX)) { th..."),
        ("statement", "drop throw std::bad_array_new_length();"),
        ("statement", 'drop binLib_detail::refuza("decToNBin: width too large\\n");'),
    )},
    (BINLIB, "decToNBin", "literal", "8 -> 7 at octet < bitiInt / 8"):
        "32 / 7 is 4 in integers, the same four bytes as 32 / 8",
    (BITDEMO, "main", "statement", "drop p_sirRezultat.reset();"):
        "the string is released at the end of the block anyway, before anything else happens",
    (BITDEMO, "main", "statement", "drop return 0;"):
        "main that ends without a return statement returns 0",
    (CITIRE, "FluxBlocat::FluxBlocat", "statement", "drop flockfile(flux_);"):
        "one thread reads the stream, so no other could take characters between two reads",
    (CITIRE, "FluxBlocat::~FluxBlocat", "statement", "drop funlockfile(flux_);"):
        "the lock is recursive and only ever taken again by the same thread",
    (MAXPOW, "max2nr", "operator", "> -> >="):
        "when x1 equals x2 either one is the same int",
    (MAXPOW, "citesteSauRaporteaza", "statement", "drop break; after case StareCitire::eroare"):
        "the last case of the switch: control leaves it either way",
    (MAXPOW, "main", "arguments", "a, b -> b, a in max2nr(a, b)"):
        "the larger of two ints does not depend on their order",
}
