#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, FreeType, libwebp, SDL2_image, SDL2_ttf, SDL2_mixer) from
# Debian's own source packages with Debian's Emscripten, into a prefix cached outside the clone:
#   ${XDG_CACHE_HOME:-~/.cache}/ectometer/web-deps-<key>/
# The key hashes the source versions, the options below and the emcc version, so the prefix is
# rebuilt only when one of them changes. Prints the prefix on its last line of standard output.
# Called by scripts/web.sh (which installs emscripten first); usable alone.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
log() { echo "web-deps: $*" >&2; }

# The smallest options that serve the app: no threads (so no cross-origin isolation headers are
# needed), PNG through SDL2_image's built-in loader and WebP through libwebp's decoder (the web's
# pictures are WebP: a third of the bytes of PNG), WAV and OGG in SDL2_mixer, no HarfBuzz.
# -O2, not -Os: the page decodes every picture and sound at start-up with these libraries.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" -DBUILD_SHARED_LIBS=OFF)
opts_sdl2=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF)
opts_freetype=(-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
               -DFT_DISABLE_BROTLI=ON)
# Only the decoder is used (SDL2_image links libwebp's decoding half); no threads, no SIMD (the
# page is built without either).
opts_webp=(-DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF
           -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF
           -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_USE_THREAD=OFF -DWEBP_ENABLE_SIMD=OFF)
# VENDORED=OFF so that it takes the libwebp above (Debian's source has no vendored copies); PNG
# still goes through the built-in loader, so its installed config's call for libpng is answered
# in web/web.cmake.
opts_image=(-DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
            -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_WEBP_SHARED=OFF
            -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF
            -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF
            -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF)
opts_ttf=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)
opts_mixer=(-DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF
            -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
            -DSDL2MIXER_SAMPLES=OFF)
sources=(libsdl2 freetype libwebp libsdl2-image libsdl2-ttf libsdl2-mixer)

# apt-get source needs deb-src entries for the system's suites: add them beside each deb entry.
ensure_deb_src() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
    log "adding deb-src entries to the apt sources"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && grep -q 'debian' "$f" && "${sudo_cmd[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
        "${sudo_cmd[@]}" sed -i -E 's/^deb (.*debian.*)$/deb \1\ndeb-src \1/' /etc/apt/sources.list
    fi
    "${sudo_cmd[@]}" apt-get update -q >&2
}

# The version apt would fetch for a source package, without fetching it.
source_version() {
    apt-get source --print-uris -qq "$1" 2>/dev/null | grep -oE "/$1_[^_']+\.dsc" | head -1 |
        sed -E "s|^/$1_(.*)\.dsc$|\1|; s|%2[bB]|+|g"
}

ensure_deb_src
versions=""
for s in "${sources[@]}"; do
    v=$(source_version "$s")
    if [ -z "$v" ]; then
        "${sudo_cmd[@]}" apt-get update -q >&2
        v=$(source_version "$s")
    fi
    [ -n "$v" ] || { log "error: apt-get source cannot find the source package $s"; exit 1; }
    versions+="$s=$v "
done
emcc_version=$(emcc --version | sed -n 1p)  # sed reads it all: head may break the pipe
key_text="$versions|$emcc_version|${common[*]}|${opts_sdl2[*]}|${opts_freetype[*]}|${opts_webp[*]}|${opts_image[*]}|${opts_ttf[*]}|${opts_mixer[*]}"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/ectometer"
prefix="$cache/web-deps-$key"
if [ -f "$prefix/.complete" ]; then
    log "cached libraries: $prefix"
    touch "$prefix/.complete"
    echo "$prefix"
    exit 0
fi

log "building the libraries into $prefix ($versions; $emcc_version)"
work="$cache/web-deps-$key.work"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
# emcc's JS optimiser needs Debian's node modules, which a NodeSource node does not search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
(cd "$work/src" && apt-get source -qq "${sources[@]}" >"$work/apt-source.log" 2>&1) ||
    { cat "$work/apt-source.log" >&2; exit 1; }

build_one() {  # build_one SOURCE_PACKAGE OPTIONS...
    local pkg=$1
    shift
    local dir
    dir=$(find "$work/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
    [ -n "$dir" ] || { log "error: no unpacked source for $pkg"; exit 1; }
    log "building $pkg"
    local b="$work/build-$pkg"
    emcmake cmake -S "$dir" -B "$b" "${common[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$b.log" 2>&1 ||
        { tail -40 "$b.log" >&2; exit 1; }
    { cmake --build "$b" -j"$jobs" && cmake --install "$b"; } >>"$b.log" 2>&1 || { tail -40 "$b.log" >&2; exit 1; }
}

build_one libsdl2 "${opts_sdl2[@]}"
build_one freetype "${opts_freetype[@]}"
build_one libwebp "${opts_webp[@]}"
build_one libsdl2-image "${opts_image[@]}"
build_one libsdl2-ttf "${opts_ttf[@]}"
build_one libsdl2-mixer "${opts_mixer[@]}"
printf '%s\n' "$key_text" >"$prefix/.key"
touch "$prefix/.complete"
rm -rf "$work"
# Prefixes of earlier versions or options go once unused for a week (each use touches its
# .complete), not at once: other clones sharing this cache may still build with them.
for old in "$cache"/web-deps-*; do
    [ "$old" = "$prefix" ] || [ ! -d "$old" ] && continue
    marker=$old/.complete
    [ -f "$marker" ] || marker=$old  # unfinished, or another build's work folder
    [ -n "$(find "$marker" -maxdepth 0 -mtime +7)" ] && rm -rf "$old"
done
log "libraries ready: $prefix"
echo "$prefix"
