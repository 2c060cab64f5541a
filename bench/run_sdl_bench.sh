#!/usr/bin/env bash
# Runs the SDL backend's benchmarks (the engine against a bare SDL2 program, in the same run)
# and prints each measure's ratio and goal:
#
#   bash bench/run_sdl_bench.sh [BUILD_DIR] [--reps N] [--frames N] [--idle-seconds S] [--app-seconds S]
#   bash bench/run_sdl_bench.sh [BUILD_DIR] --mix [--seconds S]
#
# --mix runs the mix's rows instead (ecto_sdl_bench_mix): each skin's sound recorded through SDL's
# disk driver, its peak and full-scale samples, and the audio callback's cost against SDL_mixer.
#
# BUILD_DIR defaults to build/ (build it with the test command, or
# `cmake --build BUILD_DIR --target ecto_sdl_bench`). The display in $DISPLAY is used; without
# one, Xvfb is started on a free display when it is installed (and stopped at the end), else
# SDL's dummy video driver is used. SDL_VIDEODRIVER=dummy forces the latter. Sound goes to SDL's
# dummy audio driver unless SDL_AUDIODRIVER says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$1; shift; fi
program=ecto_sdl_bench
if [ "${1:-}" = "--mix" ]; then program=ecto_sdl_bench_mix; shift; fi
if [ ! -x "$build/$program" ]; then
  echo "no $build/$program: build it first (cmake --build $build --target $program)" >&2
  exit 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

xvfb_pid=
stop_xvfb() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap stop_xvfb EXIT
if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  if command -v Xvfb >/dev/null 2>&1; then
    for n in $(seq 90 120); do
      if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
    done
    Xvfb ":$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    export DISPLAY=":$display"
  else
    export SDL_VIDEODRIVER=dummy
  fi
fi
"$build/$program" "$@"
