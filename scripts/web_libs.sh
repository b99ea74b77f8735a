#!/usr/bin/env bash
# Builds the third-party libraries of the web build from Debian's source packages with
# emscripten, once per set of versions, and prints the prefix they were installed into.
#   scripts/web_libs.sh [BUILD_DIR]      (default build-web)
# The sources come through a private apt configuration under BUILD_DIR/apt (its own deb-src
# list, state and cache folders), so the system's apt sources stay as they are. The result is
# kept in $SEXTET_WEB_CACHE (default ~/.cache/sextet/web-libs) under a key made of the
# packages' versions, emscripten's and this script's, and reused while that key holds.
# Emscripten's ports are never used: they download from the internet.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-web}")"
cache_root="${SEXTET_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sextet/web-libs}"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && jobs=6
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emscripten's optimiser needs Debian's acorn

# Source packages in build order; the header-only ones are taken from their installed -dev
# packages (the same Debian versions the desktop build uses).
sources=(freetype libsdl2 libsdl2-ttf bullet box2d)
headers=(/usr/include/glm /usr/include/nlohmann /usr/include/stb)

say() { echo "web-libs: $*" >&2; }
trap 'say "failed at line $LINENO: $BASH_COMMAND"' ERR

# The Debian mirror the system already uses for bookworm, from its apt sources.
mirror() {
    local uri
    uri="$(grep -hs -A3 '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '/^URIs:/ {u=$2} /^Suites:.*bookworm( |$)/ {print u; exit}')"
    [ -n "$uri" ] || uri="$(grep -hsE '^deb .* bookworm( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk '{print $2; exit}')"
    echo "${uri:-http://deb.debian.org/debian}"
}

apt_dir="$build/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State=$apt_dir/state" -o "Dir::State::status=/var/lib/dpkg/status" -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")

apt_setup() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
    local m keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    m="$(mirror)"
    printf 'deb-src [signed-by=%s] %s bookworm main\n' "$keyring" "$m" >"$apt_dir/sources.list"
    # Refreshed once a day at most; a fresh list is what picks up a new version. (Our own
    # stamp: apt gives the lists the archive's dates.)
    local stamp="$apt_dir/state/updated"
    if [ -z "$(find "$stamp" -mtime -1 2>/dev/null)" ] || ! grep -qs "$m" "$stamp"; then
        say "updating the private source list from $m"
        apt-get "${apt_opts[@]}" update -qq >&2
        echo "$m" >"$stamp"
    fi
}

version_of() {
    apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

apt_setup
key_text="emscripten $(emcc --version 2>/dev/null | head -1)"
for s in "${sources[@]}"; do
    v="$(version_of "$s")"
    [ -n "$v" ] || { say "no source package \"$s\" in the private list"; exit 1; }
    key_text+=" $s=$v"
done
for h in "${headers[@]}"; do
    [ -d "$h" ] || { say "missing $h (scripts/deps.sh installs it)"; exit 1; }
    key_text+=" $h=$(dpkg-query -W -f='${Version}' "$(dpkg -S "$h" 2>/dev/null | head -1 | cut -d: -f1)" 2>/dev/null)"
done
key_text+=" script=$(sha256sum "$0" | cut -c1-16)"
key="$(echo "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
    say "reusing $prefix"
    echo "$prefix"
    exit 0
fi

say "building into $prefix ($key_text)"
start=$(date +%s)
work="$build/web-libs-src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include"
cd "$work"
for s in "${sources[@]}"; do
    apt-get "${apt_opts[@]}" source -qq "$s" >"$work/source-$s.log" 2>&1 || { cat "$work/source-$s.log" >&2; exit 1; }
done
src() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
build_cmake() {   # name, source folder, cmake options...
    local name="$1" dir="$2"
    shift 2
    say "building $name"
    emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
        { tail -30 "$work/$name.log" >&2; exit 1; }
    emmake cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 ||
        { tail -30 "$work/$name.log" >&2; exit 1; }
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log" >&2; exit 1; }
}

build_cmake freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_cmake sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build_cmake sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_INSTALL=ON
build_cmake bullet "$(src bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
build_cmake box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
for h in "${headers[@]}"; do cp -r "$h" "$prefix/include/"; done

echo "$key_text" >"$prefix/versions.txt"
secs=$(($(date +%s) - start))
echo "$secs" >"$prefix/build-seconds.txt"
touch "$prefix/.complete"
rm -rf "$work"
say "built in ${secs} s"
echo "$prefix"
