#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dev tests, every warning an error, with each compiler and standard
# library the project supports: one build per cell in build/matrix/CELL,
# then a table of results and times. Any failing cell fails the run.
#
#   bash .ci/matrix.sh [--ci] [CELL...]    every cell unless some are named
#
# --ci leaves out the cells that other steps of .ci/run test already
# (.ci/README.md says which step tests each).
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=.ci/packages.sh
source .ci/packages.sh

root=build/matrix

# name, C++ compiler, C compiler (GoogleTest's sources want one too),
# libc++ version (-: the compiler's own libstdc++)
cells=(
    "gcc-11 g++-11 gcc-11 -"
    "gcc-12 g++-12 gcc-12 -"
    "clang-13 clang++-13 clang-13 -"
    "clang-14 clang++-14 clang-14 -"
    "clang-15 clang++-15 clang-15 -"
    "clang-16 clang++-16 clang-16 -"
    "clang-14-libc++ clang++-14 clang-14 14"
    "clang-15-libc++ clang++-15 clang-15 15"
    "clang-16-libc++ clang++-16 clang-16 16"
)

# Unpacks libc++ N with libc++abi and libunwind into build/matrix/libc++-N
# and prints its root. Debian's libc++-N-dev packages conflict with each
# other, so none is installed: each version lives in its own folder.
unpack_libcxx() {
    local version=$1
    local dir=$root/libc++-$version
    local packages
    mapfile -t packages < <(packages_of when-needed/libc++ | sed "s/VERSION/$version/")
    if [[ ! -f $dir/unpacked ]]; then
        rm -rf "$dir"
        mkdir -p "$dir/debs"
        # The package lists may be missing on a fresh machine.
        (cd "$dir/debs" && apt-get download -q -o APT::Sandbox::User=root "${packages[@]}") >&2 || {
            need_apt_lists >&2
            (cd "$dir/debs" && apt-get download -q -o APT::Sandbox::User=root "${packages[@]}") >&2
        }
        local deb
        for deb in "$dir"/debs/*.deb; do
            dpkg -x "$deb" "$dir/root"
        done
        touch "$dir/unpacked"
    fi
    echo "$PWD/$dir/root/usr/lib/llvm-$version"
}

need_apt_lists() {
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
}

# Prints the standard library that COMPILER uses with FLAGS, and its version.
standard_library() {
    local compiler=$1
    shift
    echo '#include <version>' | "$compiler" -std=c++20 "$@" -dM -E -x c++ - |
        awk '$2 == "_LIBCPP_VERSION" { print "libc++ " int($3 / ($3 >= 100000 ? 10000 : 1000)) }
             $2 == "_GLIBCXX_RELEASE" { print "libstdc++ " $3 }'
}

# Configures, builds and tests one cell; its output goes to its log. The
# tests labelled compiler-independent check the tree and the install
# rules, not the compiler: they run in the dev step already.
run_cell() {
    local name=$1 compiler=$2 c_compiler=$3 libcxx=$4
    local dir=$root/$name
    local options=(-D "CMAKE_CXX_COMPILER=$compiler" -D "CMAKE_C_COMPILER=$c_compiler")
    local flags=()
    if [[ $libcxx != - ]]; then
        local llvm
        llvm=$(unpack_libcxx "$libcxx") || return 1
        flags=(-nostdinc++ -isystem "$llvm/include/c++/v1")
        # The link line repeats the compile flags, where -nostdinc++ has
        # nothing to do.
        options+=(-D "CMAKE_CXX_FLAGS=${flags[*]}"
            -D "CMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -L$llvm/lib -Wl,-rpath,$llvm/lib -Wno-unused-command-line-argument")
    fi
    library[$name]=$(standard_library "$compiler" "${flags[@]}")
    version[$name]=$("$compiler" -dumpfullversion 2>/dev/null) || version[$name]=$("$compiler" -dumpversion)
    mkdir -p "$dir"
    cmake --preset dev -B "$dir" --fresh "${options[@]}" &&
        cmake --build "$dir" &&
        ctest --test-dir "$dir" --output-on-failure --no-tests=error -j2 -LE compiler-independent
}

declare -A library version result seconds
skipped=()
if [[ ${1:-} == --ci ]]; then
    skipped=(gcc-12 clang-14 clang-16)
    shift
fi
selected=("$@")
need_packages_of matrix
mkdir -p "$root"
failed=false
for cell in "${cells[@]}"; do
    read -r name compiler c_compiler libcxx <<<"$cell"
    if ((${#selected[@]})) && [[ " ${selected[*]} " != *" $name "* ]]; then
        continue
    fi
    if [[ " ${skipped[*]} " == *" $name "* ]]; then
        echo "matrix: $name left out, tested by another step"
        continue
    fi
    step "matrix: $name"
    start=$(date +%s)
    if run_cell "$name" "$compiler" "$c_compiler" "$libcxx" >"$root/$name.log" 2>&1; then
        result[$name]=passed
    else
        result[$name]=FAILED
        failed=true
        tail -n 60 "$root/$name.log"
        echo "(whole log: $root/$name.log)"
    fi
    seconds[$name]=$(($(date +%s) - start))
    echo "${result[$name]} in ${seconds[$name]} s"
done

step "matrix results"
printf '| %-16s | %-20s | %-13s | %-6s | %6s |\n' cell compiler "standard lib" result time
for cell in "${cells[@]}"; do
    read -r name compiler _ _ <<<"$cell"
    [[ -n ${result[$name]:-} ]] || continue
    printf '| %-16s | %-20s | %-13s | %-6s | %4s s |\n' "$name" "$compiler ${version[$name]}" \
        "${library[$name]}" "${result[$name]}" "${seconds[$name]}"
done
! $failed
