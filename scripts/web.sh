#!/usr/bin/env bash
# Builds Ectometer for the browser into build-web/ (index.html, the page's script, the module and
# its loader, the asset packages, the manifest, the service worker, icons; web/site.py names
# each by its content and writes a .gz and a .br beside every file that compresses):
#   bash scripts/web.sh                 build
#   bash scripts/web.sh --serve [PORT]  build, then serve build-web/ on 127.0.0.1 (default 8080)
#                                       as a host should (web/serve.py, docs/deployment.md)
# Installs what is missing (Debian's emscripten among it), builds the libraries once into a
# cache outside the clone (scripts/web-deps.sh), the assets with the desktop's tools
# (build-web-work/host), packs them smaller for the network (web/encode.py: pictures as WebP,
# sounds as Ogg Vorbis, each at the lowest quality its check accepts), then the page
# (build-web-work/wasm) and the site (web/site.py). The baseline page of the measures lands in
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

bash scripts/deps.sh emscripten ninja-build dpkg-dev pngquant fonttools brotli python3-pil python3-numpy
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

# The packages hold what the app loads: pictures, fonts, sounds and the language catalogues. A staged file is redone only
# when its source is newer; files whose source is gone go. The stage's own bookkeeping (.recipe,
# and encoding.txt, each file's chosen form) stays beside them, never in a package: web/site.py
# packs only art/, fonts/, sounds/ and locale/.
src=$host/assets
stage=$work/assets
mkdir -p "$stage"
encode=()
stage_one() {  # stage_one RELATIVE_PATH
    local rel=$1 in="$src/$1" out="$stage/$1"
    [ "$out" -nt "$in" ] && return 0
    mkdir -p "$(dirname "$out")"
    case "$rel" in
        # Pictures as WebP and sounds as Ogg Vorbis, under their own names, in one batch below.
        *.png | sounds/*.wav) encode+=("$rel"); return 0 ;;
        # The fonts cut down to the Latin, Cyrillic (Russian and Ukrainian letters), punctuation and
        # symbol blocks the app's texts use; the catalogue test checks every translated letter is kept.
        fonts/*.ttf) /usr/bin/pyftsubset "$in" --output-file="$out.part" --layout-features='*' \
            --unicodes='U+0020-007E,U+00A0-024F,U+0400-045F,U+0490-0491,U+2000-206F,U+20A0-20CF,U+2100-218F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF' ;;
        *) cp "$in" "$out.part" ;;
    esac
    mv "$out.part" "$out"
}
# A change of the packing rules above or of the encoder redoes the whole stage.
recipe=$( (sed -n '/^stage_one() {/,/^}/p' "$0"; cat web/encode.py web/pictures.json) | sha256sum | cut -c1-16)
if [ "$(cat "$stage/.recipe" 2>/dev/null)" != "$recipe" ]; then
    rm -rf "$stage"
    mkdir -p "$stage"
    echo "$recipe" >"$stage/.recipe"
fi
mapfile -t wanted < <(cd "$src" && find art fonts sounds locale -type f \( -name '*.png' -o -name '*.ttf' -o -name '*.wav' -o -name '*.mo' \) \
    ! -name '.*' | sort)
for rel in "${wanted[@]}"; do stage_one "$rel"; done
if [ ${#encode[@]} -gt 0 ]; then
    log "encoding ${#encode[@]} pictures and sounds"
    ECTO_JOBS=$jobs /usr/bin/python3 web/encode.py "$src" "$stage" "${encode[@]}"
fi
while IFS= read -r rel; do
    [ -f "$src/$rel" ] || rm -f "$stage/$rel"
done < <(cd "$stage" && find art fonts sounds -type f 2>/dev/null)

# ---- the page ---------------------------------------------------------------------------------
log "building the page"
emcmake cmake -S . -B "$work/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DECTO_WEB_DEPS="$prefix" \
    >"$work/wasm.configure.log" 2>&1 || { cat "$work/wasm.configure.log"; exit 1; }
cmake --build "$work/wasm" -j"$jobs" >"$work/wasm.build.log" 2>&1 || { grep -E 'error|Error' -A3 "$work/wasm.build.log" | head -60; exit 1; }

rm -rf "$work/icons"
mkdir -p "$work/icons"
for size in 192 512; do
    rsvg-convert -w $size -h $size --format=png --output="$work/icons/icon-$size.png" assets/art/ui/app_icon.svg
done
rsvg-convert -w 512 -h 512 --format=png --output="$work/icons/icon-maskable-512.png" web/page/icon-maskable.svg
build_id=$(/usr/bin/python3 web/site.py --module "$work/wasm/site" --stage "$stage" --packages web/packages.txt \
    --page web/page --icons "$work/icons" --out "$site.part")
# The site's settings: empty, every key at its default (docs/configuration.md); a site puts its own here.
cp web/page/config.json "$site.part/"
rm -rf "$site"
mv "$site.part" "$site"
log "built $site (build $build_id)"

if $serve; then
    log "serving $site at http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec /usr/bin/python3 web/serve.py "$site" "$port"
fi
