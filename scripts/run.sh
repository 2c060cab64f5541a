#!/usr/bin/env bash
# Installs what is missing, builds, and runs Ectometer. Arguments go to the app
# (for example: bash scripts/run.sh --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
mkdir -p build
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECTO_TESTS=OFF -DECTO_BENCH=OFF >/dev/null
exec ./build/ectometer "$@"
