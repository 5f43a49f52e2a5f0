#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One check of the tree's files, as the lint.* tests run it:
#
#   tests/lint/lint.sh CHECK [ARGUMENTS]
#   tests/lint/lint.sh --list
#
# Each check is a function lint_CHECK below (a '_' in its name is a '-' in
# the check's), and nothing else lists them: tests/lint/CMakeLists.txt makes
# a lint.CHECK test of each such function, and --list prints their names.
# A new check is a new function.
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

# The licence line.
lint_spdx() {
    # Every tracked source file and script, so that files added later are
    # caught too: scripts without a suffix are known by their first line.
    local files=() file first missing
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
}

lint_format() {
    need clang-format clang-format
    need_llvm_version clang-format
    tracked '*.cpp' '*.cppm' '*.h' | xargs -0 clang-format --dry-run -Werror
}

lint_shellcheck() {
    need shellcheck shellcheck
    # A shell script is named *.sh or says so in its first line.
    local scripts
    mapfile -t scripts < <(tracked | while IFS= read -r -d '' file; do
        if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then
            echo "$file"
        fi
    done)
    shellcheck "${scripts[@]}"
}

lint_pyflakes() {
    need pyflakes3 pyflakes3
    tracked '*.py' | xargs -0 pyflakes3
}

# The types of every tracked Python file, as mypy.ini asks; no cache, so
# that nothing is written into the tree.
lint_mypy() {
    need mypy mypy
    tracked '*.py' | xargs -0 mypy --config-file mypy.ini --cache-dir /dev/null
}

# The manual pages, by mandoc's own lint.
lint_mandoc() {
    need mandoc mandoc
    tracked '*.[1-9]' | xargs -0 mandoc -T lint -W warning
}

# The preset files as tests/support/presets.py writes them: each foreign
# architecture's presets from the table of cmake/linux-cross.cmake.
lint_presets() {
    python3 -m tests.support.presets --check
}

# lint.sh clang-tidy BUILD_DIR PATTERN: the files of BUILD_DIR's compile
# database that PATTERN matches.
lint_clang_tidy() {
    need run-clang-tidy clang-tidy
    need_llvm_version clang-tidy
    local build=${1:?"the build folder"} pattern=${2:?"a pattern of the files to check"}
    local log=$build/clang-tidy.log
    # Only the findings: the tool's own progress would hide them.
    run-clang-tidy -p "$build" -quiet "$pattern" >"$log" 2>&1 || {
        grep -E 'warning:|error:' "$log" || cat "$log"
        exit 1
    }
}

checks=$(declare -F | sed -n 's/^declare -f lint_//p' | tr _ - | paste -sd ' ')
check=${1:?"usage: tests/lint/lint.sh --list | CHECK [ARGUMENTS], CHECK among: $checks"}
shift
if [[ $check == --list ]]; then
    tr ' ' '\n' <<<"$checks"
    exit 0
fi
declare -F "lint_${check//-/_}" >/dev/null || {
    echo "unknown check: $check; the checks are: $checks" >&2
    exit 2
}
[[ -e .git ]] || skip "not a git checkout"
"lint_${check//-/_}" "$@"
