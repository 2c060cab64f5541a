#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the unit and end-to-end suite, the
# same suite under AddressSanitizer + UndefinedBehaviorSanitizer, a short bounded run of every
# fuzz target (clang/libFuzzer), builds (does not run) the benchmarks, and builds the app with
# clang and libc++, the toolchain of the web build, so a header only libstdc++ pulls in by
# accident is caught here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

echo "== build and test (RelWithDebInfo)"
mkdir -p build
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECTO_TESTS=ON -DECTO_BENCH=ON
(cd build && ctest --output-on-failure -j"$jobs" --timeout 300)

# The Debian package, packed from build/ above (no second build), then checked the way a user's
# machine sees it: lintian, unpacked headless run and screenshot, desktop entry, listing, man page.
echo "== Debian package"
bash scripts/package.sh >build/package.log 2>&1 || { tail -50 build/package.log; exit 1; }
bash packaging/check.sh "$(tail -1 build/package.log)" build

echo "== build and test with AddressSanitizer + UndefinedBehaviorSanitizer"
mkdir -p build-asan
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DECTO_SANITIZE=ON -DECTO_TESTS=ON -DECTO_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs" --timeout 600)

echo "== fuzz targets (short bounded runs)"
mkdir -p build-fuzz
fuzzers=()
for f in tests/fuzz/*Fuzz.cpp; do fuzzers+=("$(basename "$f" .cpp)"); done
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECTO_FUZZ=ON -DECTO_TESTS=ON -DECTO_BENCH=OFF >build-fuzz.configure.log 2>&1 || { cat build-fuzz.configure.log; exit 1; }
cmake --build build-fuzz -j"$jobs" --target "${fuzzers[@]}"
for f in "${fuzzers[@]}"; do
  echo "-- $f"
  corpus="build-fuzz/corpus/$f"
  mkdir -p "$corpus"
  ./build-fuzz/tests/"$f" -max_total_time=15 -rss_limit_mb=2048 "$corpus" 2>build-fuzz/"$f".log || { tail -50 build-fuzz/"$f".log; exit 1; }
  grep -E "^(#[0-9]+: *)?Done|DONE" build-fuzz/"$f".log | tail -1 || true
done
echo "fuzz: ${#fuzzers[@]} targets ran without a crash"

echo "== the app with clang and libc++ (build only)"
mkdir -p build-libcxx
CC=clang CXX=clang++ CXXFLAGS="-stdlib=libc++" LDFLAGS="-stdlib=libc++" \
  cmake -S . -B build-libcxx -DCMAKE_BUILD_TYPE=Release -DECTO_TESTS=OFF -DECTO_BENCH=OFF >build-libcxx.configure.log 2>&1 \
  || { cat build-libcxx.configure.log; exit 1; }
cmake --build build-libcxx -j"$jobs" --target ectometer

# The browser build (scripts/web.sh, its libraries cached outside the clone) and its tests in
# headless Chromium, compared with the desktop build above and using its assets.
echo "== the web build and its browser tests"
ECTO_WEB_HOST_BUILD=build ECTO_DESKTOP=build/ectometer bash tests/web/run.sh
