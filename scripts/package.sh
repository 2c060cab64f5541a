#!/usr/bin/env bash
# Builds the Debian package of Ectometer into dist/ (dist/ectometer_VERSION_ARCH.deb) with
# CPack: installs what is missing, builds build/ (an existing build/ keeps its options, so the
# test command's build is reused), and packs what `cmake --install` lays out under /usr.
# The path of the package is the last line printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build
if [ ! -f "$dir/CMakeCache.txt" ]; then
  mkdir -p "$dir"
  bash scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECTO_TESTS=OFF -DECTO_BENCH=OFF
else
  cmake --build "$dir" -j"$(nproc 2>/dev/null || echo 2)"
fi
if [ ! -f "$dir/CPackConfig.cmake" ]; then
  echo "$dir/ has no packaging rules: sanitizer and fuzz builds are never packed; use a plain build" >&2
  exit 1
fi
rm -rf "$dir/cpack"
cpack --config "$dir/CPackConfig.cmake" -B "$dir/cpack" >"$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log" >&2; exit 1; }
mkdir -p dist
deb=$(ls "$dir"/cpack/ectometer_*.deb)
rm -f dist/ectometer_*.deb
cp "$deb" dist/
echo "dist/$(basename "$deb")"
