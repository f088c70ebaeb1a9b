#!/usr/bin/env bash
# Installs what the cross build and the Wine test run need, and only what is missing:
# Debian's packages (as root or through sudo), then expat and GoogleTest built with the
# MinGW toolchain into a dependency prefix inside the build folder. Safe to run again.
#
#   tools/setup.sh [BUILD_DIR]      (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
prefix="$build_dir/deps"
toolchain="$root/cmake/i686-w64-mingw32.cmake"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-tools
    wine wine32:i386 cmake ninja-build libboost-dev googletest dpkg-dev make locales
)

missing_packages() {
    local p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

apt_updated=0
apt_update_once() {
    [ "$apt_updated" -eq 1 ] || { as_root apt-get update -qq; apt_updated=1; }
}

has_source_entries() {
    grep -rhsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*\bdeb-src\b)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
        >/dev/null 2>&1
}

# Source entries mirror the machine's own binary entries for its Debian release (same
# archive, same suites), so no archive host is ever named by the project itself.
add_source_entries() {
    local out=/etc/apt/sources.list.d/paxumecat-deb-src
    local codename f
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk -v c="$codename" '$1 == "deb" {
                 i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                 if ($(i + 1) == c || index($(i + 1), c "-") == 1) { $1 = "deb-src"; print } }' "$f"
    done | as_root tee "$out.list" >/dev/null
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v c="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
                 if (!match($0, /(^|\n)Suites:[^\n]*/)) next
                 n = split(substr($0, RSTART, RLENGTH), s, /[ \t\n]+/); ours = 0
                 for (k = 1; k <= n; k++) if (s[k] == c || index(s[k], c "-") == 1) ours = 1
                 if (!ours) next
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done | as_root tee "$out.sources" >/dev/null
    [ -s "$out.list" ] || as_root rm -f "$out.list"
    [ -s "$out.sources" ] || as_root rm -f "$out.sources"
    apt_updated=0
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    apt_updated=0
fi

mapfile -t need < <(missing_packages)
if [ "${#need[@]}" -gt 0 ]; then
    apt_update_once
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi

# Newest source version first; a suite whose mirror lacks the source files gives way to the
# next one that has them.
fetch_source() {
    local name=$1 dest=$2 version
    [ -n "$(apt-cache showsrc "$name" 2>/dev/null)" ] || apt_update_once
    for version in $(apt-cache showsrc "$name" | awk '/^Version:/ { print $2 }' | sort -rV); do
        if (cd "$dest" && apt-get source -qq "$name=$version" >/dev/null 2>&1); then
            return 0
        fi
        rm -rf "${dest:?}"/*
    done
    echo "setup: no source of $name could be fetched" >&2
    return 1
}

# Quiet on success; the whole log on failure.
cmake_cross() {
    local log="$2.log"
    mkdir -p "$(dirname "$log")"
    if ! { cmake -G Ninja -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${@:3}" && cmake --build "$2" && cmake --install "$2"; } >"$log" 2>&1
    then
        cat "$log" >&2
        return 1
    fi
}

if [ ! -f "$prefix/lib/libexpat.a" ]; then
    # No document this module reads carries a DTD, so the parser is built without DTD support.
    if ! has_source_entries; then
        add_source_entries
    fi
    src="$build_dir/deps-src/expat"
    rm -rf "$src" && mkdir -p "$src"
    fetch_source expat "$src"
    expat_dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'expat-*' | head -n 1)
    # Debian's source tree keeps the library one level down, beside its own packaging.
    [ -f "$expat_dir/CMakeLists.txt" ] || expat_dir="$expat_dir/expat"
    cmake_cross "$expat_dir" "$src/build" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_DOCS=OFF \
        -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_DTD=OFF
    echo "setup: expat built into $prefix"
fi

if [ ! -f "$prefix/lib/libgtest.a" ]; then
    cmake_cross /usr/src/googletest "$build_dir/deps-src/googletest" -DBUILD_GMOCK=ON \
        -Dgtest_force_shared_crt=OFF -DCMAKE_CXX_FLAGS="-static"
    echo "setup: GoogleTest built into $prefix"
fi

# The cross build sees Boost through a folder that holds only a link to it, so no other
# header of the build machine can leak into the Windows build.
if [ ! -e "$prefix/boost-include/boost" ]; then
    mkdir -p "$prefix/boost-include"
    ln -sfn /usr/include/boost "$prefix/boost-include/boost"
fi

# One test runs under the Japanese locale, from which Wine takes the ANSI code page 932. It is
# compiled into the build folder (LOCPATH), so the machine's own locales stay as they are.
if [ ! -f "$build_dir/locale/ja_JP.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$build_dir/locale"
    localedef -i ja_JP -f UTF-8 "$build_dir/locale/ja_JP.UTF-8"
fi
