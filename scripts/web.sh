#!/usr/bin/env bash
# Builds Ectometer for the browser into build-web/ (index.html, the page's script, ectometer.wasm
# and its loader, the assets package ectometer.data, the manifest, the service worker, icons):
#   bash scripts/web.sh                 build
#   bash scripts/web.sh --serve [PORT]  build, then serve build-web/ on 127.0.0.1 (default 8080)
# Installs what is missing (Debian's emscripten among it), builds the libraries once into a
# cache outside the clone (scripts/web-deps.sh), the assets with the desktop's tools
# (build-web-work/host), packs them smaller for the network (sounds as Ogg Vorbis, pictures
# quantised), then the page (build-web-work/wasm). The baseline page of the measures lands in
# build-web/bare/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=false
port=8080
case "${1:-}" in
    "") ;;
    --serve)
        serve=true
        if [ -n "${2:-}" ]; then port=$2; fi
        [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
            { echo "web.sh: PORT must be a number from 1 to 65535, not '$port'" >&2; exit 2; }
        ;;
    -h | --help)
        sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "web.sh: unknown argument '$1' (usage: bash scripts/web.sh [--serve [PORT]])" >&2
        exit 2
        ;;
esac

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
site=$root/build-web
work=$root/build-web-work
log() { echo "web.sh: $*"; }

bash scripts/deps.sh emscripten ninja-build dpkg-dev pngquant fonttools
# emcc's JS optimiser needs Debian's node modules (acorn), which a NodeSource node does not search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

prefix=$(bash scripts/web-deps.sh | tail -1)

# ---- the assets, built by the desktop's own rules ---------------------------------------------
# ECTO_WEB_HOST_BUILD may name a configured desktop build folder whose assets to use (the test
# command passes its own, so they are not built twice).
mkdir -p "$work"
host=${ECTO_WEB_HOST_BUILD:-$work/host}
log "building the assets in $host"
if [ -z "${ECTO_WEB_HOST_BUILD:-}" ]; then
    cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DECTO_TESTS=OFF -DECTO_BENCH=OFF \
        >"$work/host.configure.log" 2>&1 || { cat "$work/host.configure.log"; exit 1; }
fi
cmake --build "$host" -j"$jobs" --target ecto_assets >"$work/host.build.log" 2>&1 ||
    { tail -40 "$work/host.build.log"; exit 1; }

# The package holds what the app loads: pictures (not the preview compositions), fonts and
# sounds. A staged file is redone only when its source is newer; files whose source is gone go.
src=$host/assets
stage=$work/assets
mkdir -p "$stage"
changed=false
stage_one() {  # stage_one RELATIVE_PATH
    local rel=$1 in="$src/$1" out="$stage/$1"
    [ "$out" -nt "$in" ] && return 0
    mkdir -p "$(dirname "$out")"
    case "$rel" in
        # SDL2_mixer reads the format from the data, so a clip keeps its name (NAME.wav) and
        # holds Ogg Vorbis: a tenth of the bytes for the same sound.
        sounds/*.wav) sox "$in" -t ogg -C 6 "$out.part" ;;
        # 8-bit palettes with alpha at a quality the eye does not tell apart on a phone; a
        # picture that would not get smaller (or lose too much) is copied.
        *.png) pngquant --quality=65-90 --speed 1 --strip --skip-if-larger --force --output "$out.part" -- "$in" ||
            cp "$in" "$out.part" ;;
        # The fonts cut down to the Latin, punctuation and symbol blocks the app's texts use.
        fonts/*.ttf) /usr/bin/pyftsubset "$in" --output-file="$out.part" --layout-features='*' \
            --unicodes='U+0020-007E,U+00A0-024F,U+2000-206F,U+20A0-20CF,U+2100-218F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF' ;;
        *) cp "$in" "$out.part" ;;
    esac
    mv "$out.part" "$out"
    changed=true
}
# A change of the packing rules above redoes the whole stage.
recipe=$(sed -n '/^stage_one() {/,/^}/p' "$0" | sha256sum | cut -c1-16)
if [ "$(cat "$stage/.recipe" 2>/dev/null)" != "$recipe" ]; then
    rm -rf "$stage"
    mkdir -p "$stage"
    echo "$recipe" >"$stage/.recipe"
fi
mapfile -t wanted < <(cd "$src" && find art fonts sounds -type f \( -name '*.png' -o -name '*.ttf' -o -name '*.wav' \) \
    ! -name 'preview.png' ! -name '.*' | sort)
for rel in "${wanted[@]}"; do stage_one "$rel"; done
while IFS= read -r rel; do
    if [ ! -f "$src/$rel" ] || [[ "$rel" == */preview.png ]]; then
        rm -f "$stage/$rel"
        changed=true
    fi
done < <(cd "$stage" && find . -type f ! -name '.stamp' ! -name '.recipe' | sed 's|^\./||')
if $changed || [ ! -f "$stage/.stamp" ]; then touch "$stage/.stamp"; fi

# ---- the page ---------------------------------------------------------------------------------
log "building the page"
emcmake cmake -S . -B "$work/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DECTO_WEB_DEPS="$prefix" \
    -DECTO_WEB_ASSETS="$stage" >"$work/wasm.configure.log" 2>&1 || { cat "$work/wasm.configure.log"; exit 1; }
cmake --build "$work/wasm" -j"$jobs" >"$work/wasm.build.log" 2>&1 || { grep -E 'error|Error' -A3 "$work/wasm.build.log" | head -60; exit 1; }

rm -rf "$site.part"
mkdir -p "$site.part/icons" "$site.part/bare"
cp "$work/wasm/site/ectometer.js" "$work/wasm/site/ectometer.wasm" "$work/wasm/site/ectometer.data" "$site.part/"
cp web/page/index.html web/page/page.js web/page/page.css web/page/manifest.webmanifest "$site.part/"
cp web/page/bare.html "$site.part/bare/index.html"
cp "$work/wasm/site/bare/bare.js" "$work/wasm/site/bare/bare.wasm" "$site.part/bare/"
cp web/page/page.js web/page/page.css "$site.part/bare/"
for size in 192 512; do
    rsvg-convert -w $size -h $size --format=png --output="$site.part/icons/icon-$size.png" assets/art/ui/app_icon.svg
done
rsvg-convert -w 512 -h 512 --format=png --output="$site.part/icons/icon-maskable-512.png" web/page/icon-maskable.svg
# The site's settings: empty, every key at its default (docs/configuration.md); a site puts its own here.
cp web/page/config.json "$site.part/"
# The service worker's cache is named after this build's files, so a new build replaces the
# old cache as a whole.
build_id=$(cd "$site.part" && cat ectometer.js ectometer.wasm ectometer.data index.html page.js page.css \
    manifest.webmanifest | sha256sum | cut -c1-16)
sed "s/@BUILD_ID@/$build_id/" web/page/sw.js >"$site.part/sw.js"
rm -rf "$site"
mv "$site.part" "$site"
log "built $site (build $build_id)"

if $serve; then
    log "serving $site at http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
