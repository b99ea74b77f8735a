#!/usr/bin/env bash
# The installed tree: its files, their validators, the binary run from / with the assets found
# beside it, and the clear refusal when they are missing; then the Debian package: lintian, its
# layout and dependencies, and its binary run from where the package puts it.
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
skipped=()
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A validator that is not installed skips its part (and the test), never passes it.
have() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "SKIP: $1 is not installed (scripts/deps.sh test installs it); its checks did not run"
  skipped+=("$1")
  return 1
}

cmake --install "$build" --prefix "$prefix" --component sextet >/dev/null || { echo "FAIL: install"; exit 1; }

id=org.sextet.Sextet
for f in bin/sextet share/sextet/config/services.json share/sextet/lvls7 \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
         share/man/man6/sextet.6.gz share/doc/sextet/copyright share/doc/sextet/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done

# PNG header: width and height, big-endian, at bytes 16..23.
size="$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/256x256/apps/$id.png" | tr -s ' ')"
[ "$size" = " 0 0 1 0 0 0 1 0" ] || fail "icon is not 256x256 (header bytes:$size)"

if have desktop-file-validate; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
fi
if have appstreamcli; then
  check="$(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" 2>&1)" || fail "metainfo: $check"
fi
# Stand-in addresses have no place in what is shipped.
grep -n "example\.\(org\|com\)" "$prefix/share/metainfo/$id.metainfo.xml" && fail "placeholder address in the metainfo"
# "Rate us" leads to the app's page in the desktop's software centre, not a phone store.
grep -q "\"rateUs\": *\"appstream://$id\"" "$prefix/share/sextet/config/services.json" ||
  fail "the rate link is not appstream://$id: $(grep rateUs "$prefix/share/sextet/config/services.json")"

# The installed binary, started from /, with no hint where its assets are.
unset SEXTET_ASSETS_DIR
out="$(cd / && "$prefix/bin/sextet" --headless --frames 60 --data-dir "$work/data" --verbose 2>&1)"
[ $? -eq 0 ] || fail "installed binary exited non-zero: $out"
grep -q "assets: $prefix/share/sextet$" <<<"$out" || fail "assets not taken beside the binary: $out"

ver="$("$prefix/bin/sextet" --version)"
[[ "$ver" =~ ^sextet\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $ver"
"$prefix/bin/sextet" --help | grep -q "Desktop controls" || fail "--help lacks the controls"

# Assets gone: one line naming the folder, exit 1, no data folder made.
mv "$prefix/share/sextet" "$prefix/share/sextet.away"
out="$(cd / && "$prefix/bin/sextet" --headless --frames 5 --data-dir "$work/data2" 2>&1)"
rc=$?
[ $rc -eq 1 ] || fail "missing assets gave exit $rc"
[ "$(wc -l <<<"$out")" -eq 1 ] && grep -q "share/sextet" <<<"$out" || fail "missing assets message: $out"
[ ! -e "$work/data2" ] || fail "data folder written although the assets are missing"

if [ "$(id -u)" -ne 0 ]; then   # root reads anything, so the permission case needs a user
  mv "$prefix/share/sextet.away" "$prefix/share/sextet"
  chmod 000 "$prefix/share/sextet"
  out="$(cd / && "$prefix/bin/sextet" --headless --frames 5 --data-dir "$work/data3" 2>&1)"
  [ $? -eq 1 ] && grep -q "not readable" <<<"$out" || fail "unreadable assets: $out"
  chmod 755 "$prefix/share/sextet"
fi

# The Debian package, built as `make package` builds it but into this test's own folder.
check_package() {
  (cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { fail "cpack: $(tail -n 5 "$work/cpack.log")"; return; }
  local deb out
  deb="$(ls "$work"/pkg/sextet_*.deb)"
  if have lintian; then
    out="$(lintian --fail-on error,warning "$deb" 2>&1)" || fail "lintian: $out"
  fi
  out="$(dpkg-deb -f "$deb" Depends)"
  grep -q "libsdl2-2.0-0 (>= " <<<"$out" || fail "Depends without the libraries' versions: $out"
  dpkg-deb -x "$deb" "$work/root"
  [ -x "$work/root/usr/games/sextet" ] && [ ! -e "$work/root/usr/bin" ] || fail "the game is not alone in /usr/games"
  out="$(cd / && "$work/root/usr/games/sextet" --headless --frames 5 --data-dir "$work/data4" --verbose 2>&1)" ||
    fail "packaged binary exited non-zero: $out"
  grep -q "assets: $work/root/usr/share/sextet$" <<<"$out" || fail "packaged binary did not take its assets beside it: $out"
}
have dpkg-shlibdeps && check_package   # CPack takes the Depends from it

if [ $failures -ne 0 ]; then exit 1; fi
if [ ${#skipped[@]} -ne 0 ]; then
  echo "install test skipped: ${skipped[*]} missing"
  exit 77
fi
echo "install test passed"
