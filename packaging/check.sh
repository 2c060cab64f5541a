#!/usr/bin/env bash
# Checks a built package as a user's machine would see it: packaging/check.sh DEB BUILD_DIR
#   - lintian finds no error
#   - unpacked with dpkg-deb -x into a temporary folder, its executable runs headless for one
#     second and its screenshot equals the build tree's (same seed, fresh settings for each)
#   - the unpacked executable without its asset folder stops with one clear message
#   - the window's X11 class is the desktop entry's name
#   - desktop-file-validate accepts the desktop entry, appstreamcli the listing (offline),
#     and man renders the man page without a warning
set -euo pipefail
deb=$1
build=$2
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "package check failed: $*" >&2
  exit 1
}

echo "-- lintian"
lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian reports errors"; }
grep -v "^running with root privileges" "$tmp/lintian.log" || true

echo "-- unpacked headless run"
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
exe="$root/usr/bin/ectometer"
shot() {  # shot EXE NAME: one second headless with settings of its own, into $tmp/NAME.png
  mkdir -p "$tmp/$2-home"
  HOME="$tmp/$2-home" XDG_CONFIG_HOME="$tmp/$2-home/.config" \
    "$1" --headless --seconds 1 --seed 1 --screenshot "$tmp/$2.png" >"$tmp/$2.log" 2>&1 \
    || { cat "$tmp/$2.log"; fail "$1 did not run"; }
}
shot "$exe" package
shot "$build/ectometer" build
cmp -s "$tmp/package.png" "$tmp/build.png" || fail "the unpacked package's screenshot differs from the build tree's"
echo "same screenshot as the build tree: $(stat -c %s "$tmp/package.png") bytes"

echo "-- without its assets"
mkdir -p "$tmp/alone/bin"
cp "$exe" "$tmp/alone/bin/"
status=0
"$tmp/alone/bin/ectometer" --headless --seconds 1 >"$tmp/alone.out" 2>"$tmp/alone.err" || status=$?
[ "$status" -eq 1 ] || fail "without assets the app exited with $status, not 1"
[ "$(wc -l <"$tmp/alone.err")" -eq 1 ] && grep -q "assets folder is missing" "$tmp/alone.err" \
  || { cat "$tmp/alone.err"; fail "without assets the app did not say so in one line"; }
cat "$tmp/alone.err"

echo "-- window class"
# The desktop puts a window under the menu entry whose name is its class: run the unpacked app
# in a window on a virtual display and read the class back.
id=$(basename "$root"/usr/share/applications/*.desktop .desktop)
class=$(SDL_VIDEODRIVER= HOME="$tmp/package-home" XDG_CONFIG_HOME="$tmp/package-home/.config" xvfb-run -a sh -c '
  "$1" --seconds 8 >/dev/null 2>&1 &
  app=$!
  for i in $(seq 40); do
    class=$(xprop -name Ectometer WM_CLASS 2>/dev/null) && break
    sleep 0.25
  done
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
  echo "$class"' sh "$exe")
echo "$class"
[ "$class" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] || fail "the window's class is not the desktop entry's name $id"

echo "-- desktop entry, listing, man page"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
page=$(MANWIDTH=80 man -l "$root/usr/share/man/man6/ectometer.6.gz" 2>"$tmp/man.err")
[ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err"; fail "man warns about the page"; }
grep -q "FILES" <<<"$page" && grep -q "F11" <<<"$page" || fail "the man page lacks its files or keys"
echo "man page: $(wc -l <<<"$page") lines"
echo "package checks passed"
