#!/usr/bin/env bash
# The installed tree: its files, their validators, the binary run from / with the assets found
# beside it, and the clear refusal when they are missing.
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" --component sextet >/dev/null || { echo "FAIL: install"; exit 1; }

id=org.sextet.Sextet
for f in bin/sextet share/sextet/config/services.json share/sextet/lvls7 \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done

# PNG header: width and height, big-endian, at bytes 16..23.
size="$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/256x256/apps/$id.png" | tr -s ' ')"
[ "$size" = " 0 0 1 0 0 0 1 0" ] || fail "icon is not 256x256 (header bytes:$size)"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null || fail "metainfo"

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

[ $failures -eq 0 ] && echo "install test passed"
exit $failures
