# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by the scripts of .ci/ and by assurance/fuzz/run: installs the Debian
# packages that are missing, asking apt for its lists only once and only if
# needed. Each step's packages are listed in .ci/packages/STEP.

step() { printf '\n==> %s\n' "$*"; }

apt_updated=false
need_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done
    if ((${#missing[@]})); then
        step "installing ${missing[*]}"
        local sudo=()
        ((EUID == 0)) || sudo=(sudo)
        # A package of another architecture (NAME:armhf) needs dpkg to
        # know that architecture, and apt its lists.
        local arch
        for package in "${missing[@]}"; do
            [[ $package == *:* ]] || continue
            arch=${package##*:}
            if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
                "${sudo[@]}" dpkg --add-architecture "$arch"
                apt_updated=false
            fi
        done
        if ! $apt_updated; then
            "${sudo[@]}" apt-get update -q
            apt_updated=true
        fi
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# Prints the packages that .ci/packages/LIST names, one a line, with
# comments after #.
packages_of() {
    local list
    list=$(dirname "${BASH_SOURCE[0]}")/packages/$1
    [[ -f $list ]] || {
        echo "no package list $list" >&2
        return 1
    }
    sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list"
}

# Installs the packages that .ci/packages/LIST names.
need_packages_of() {
    local packages
    mapfile -t packages < <(packages_of "$1")
    ((${#packages[@]})) || return 1
    need_packages "${packages[@]}"
}

# Makes a locale such as fr_FR.UTF-8 available, for the checks that run
# the tools in a translated locale.
need_locale() {
    local name=$1
    local short=${name/UTF-8/utf8}
    locale -a | grep -qx "$short" && return
    need_packages locales
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    grep -qx "$name UTF-8" /etc/locale.gen || echo "$name UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen "$name" >/dev/null
}

# Makes an unprivileged user for the builds that must not run as root, and
# prints its home.
need_build_user() {
    id "$1" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash "$1"
    getent passwd "$1" | cut -d: -f6
}
