#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One check of the tree's files, as the lint.* tests run it:
#
#   tests/lint/lint.sh spdx|format|shellcheck|pyflakes|mandoc
#   tests/lint/lint.sh clang-tidy BUILD_DIR PATTERN
#
# Exits 77 (ctest's "skipped"), saying why, when the tool it needs is not
# installed or is another LLVM release than the tree's, or when the tree is
# not a git checkout: the files to check are git's, and a copy or a source
# release is not linted.
set -euo pipefail
cd "$(dirname "$0")/../.."

skip() {
    echo "skipped: $*"
    exit 77
}

need() {
    command -v "$1" >/dev/null || skip "$1 is not installed (Debian: apt-get install $2)"
}

# The formatting and the findings are those of one LLVM release: another
# formats differently and knows other checks.
need_llvm_version() {
    local version
    version=$("$1" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p' | head -n 1)
    [[ $version == "$LLVM_VERSION" ]] || skip "$1 is version ${version:-unknown}; the tree is checked with $LLVM_VERSION"
}
LLVM_VERSION=14

tracked() {
    git ls-files -z "$@"
}

check=${1:?"usage: tests/lint/lint.sh spdx|format|shellcheck|pyflakes|mandoc|clang-tidy"}
[[ -e .git ]] || skip "not a git checkout"
case $check in
spdx)
    # Every tracked source file and script, so that files added later are
    # caught too: scripts without a suffix are known by their first line.
    files=()
    while IFS= read -r -d '' file; do
        case "$file" in
        *.cpp | *.cppm | *.h | *.py | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.[1-9]) ;;
        *)
            first=""
            read -r -n 2 first <"$file" || true
            [[ $first == '#!' ]] || continue
            ;;
        esac
        files+=("$file")
    done < <(tracked)
    # One pass over all of them: the line must be among the first 5.
    missing=$(awk 'FNR == 1 { if (NR > 1 && !found) print "no SPDX-License-Identifier: MIT line in the first 5 lines of " name; name = FILENAME; found = 0 }
         FNR <= 5 && /SPDX-License-Identifier: MIT/ { found = 1 }
         END { if (!found) print "no SPDX-License-Identifier: MIT line in the first 5 lines of " name }' "${files[@]}")
    if [[ -n $missing ]]; then
        echo "$missing"
        exit 1
    fi
    ;;
format)
    need clang-format clang-format
    need_llvm_version clang-format
    tracked '*.cpp' '*.cppm' '*.h' | xargs -0 clang-format --dry-run -Werror
    ;;
shellcheck)
    need shellcheck shellcheck
    # A shell script is named *.sh or says so in its first line.
    mapfile -t scripts < <(tracked | while IFS= read -r -d '' file; do
        if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then
            echo "$file"
        fi
    done)
    shellcheck "${scripts[@]}"
    ;;
pyflakes)
    need pyflakes3 pyflakes3
    tracked '*.py' | xargs -0 pyflakes3
    ;;
mandoc)
    need mandoc mandoc
    tracked '*.[1-9]' | xargs -0 mandoc -T lint -W warning
    ;;
clang-tidy)
    need run-clang-tidy clang-tidy
    need_llvm_version clang-tidy
    build=${2:?"the build folder"} pattern=${3:?"a pattern of the files to check"}
    log=$build/clang-tidy.log
    # Only the findings: the tool's own progress would hide them.
    run-clang-tidy -p "$build" -quiet "$pattern" >"$log" 2>&1 || {
        grep -E 'warning:|error:' "$log" || cat "$log"
        exit 1
    }
    ;;
*)
    echo "unknown check: $check" >&2
    exit 2
    ;;
esac
