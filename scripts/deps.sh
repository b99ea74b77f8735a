#!/usr/bin/env bash
# Installs the Debian packages Sextet needs; does nothing when all are present.
#   scripts/deps.sh [GROUP...]   building and running, plus each GROUP named:
#     test      what the test suite runs besides the build (make test)
#     package   the Debian package tools (make package)
#     fuzz      the fuzzing toolchain, about 260 MB (make fuzz; CI)
#     web       emscripten and the source-package tools (make web)
#     web-test  Chromium and a WebSocket client for its DevTools protocol (make test-web)
set -euo pipefail

# The test and benchmark libraries are here too: configuring the build looks for them.
packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libglm-dev
  libbullet-dev libbox2d-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core libgl1-mesa-dri
  libcpp-httplib-dev libsqlite3-dev libpq-dev libsodium-dev
)
for group in "$@"; do
  case "$group" in
    test) packages+=(xvfb xauth desktop-file-utils appstream lintian dpkg-dev postgresql) ;;
    package) packages+=(dpkg-dev) ;;
    fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    web) packages+=(emscripten dpkg-dev debian-archive-keyring) ;;
    web-test) packages+=(emscripten dpkg-dev debian-archive-keyring chromium python3-websocket) ;;
    *) echo "deps: unknown group \"$group\" (test, package, fuzz, web or web-test)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "deps: missing packages (${missing[*]}) and neither root nor password-less sudo is available" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
