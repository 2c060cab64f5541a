#!/usr/bin/env bash
# Lighthouse's mobile audit (its default profile: a mid-range phone on a slow 4G link, CPU 4x
# slower) of the browser build as scripts/web.sh --serve serves it, run by hand after a build:
#   bash bench/web/lighthouse.sh [RUNS]
# Installs the pinned lighthouse from npm once into ~/.cache/ectometer/ (it drives Debian's
# Chromium; no browser is downloaded), serves build-web/ with web/serve.py on a free port, and
# prints the four category scores and the main timings of each run; the reports land in
# build-web-work/lighthouse/. ECTO_WEB_SITE may name another site folder (an older build).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-1}
version=12.2.3
site=${ECTO_WEB_SITE:-build-web}
[ -f "$site/index.html" ] || { echo "lighthouse.sh: $site/ is missing: run bash scripts/web.sh first" >&2; exit 1; }
command -v npm >/dev/null || bash scripts/deps.sh npm
tool="${XDG_CACHE_HOME:-$HOME/.cache}/ectometer/lighthouse-$version"
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
    rm -rf "$tool.part"
    mkdir -p "$tool.part"
    (cd "$tool.part" && npm install --no-audit --no-fund --loglevel=error "lighthouse@$version")
    rm -rf "$tool"
    mv "$tool.part" "$tool"
fi

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 web/serve.py "$site" "$port" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
done

flags="--headless=new --use-gl=angle --use-angle=swiftshader --enable-unsafe-swiftshader"
[ "$(id -u)" -eq 0 ] && flags+=" --no-sandbox"  # Chromium refuses its sandbox to root
out=build-web-work/lighthouse
mkdir -p "$out"
for i in $(seq "$runs"); do
    CHROME_PATH=/usr/bin/chromium "$tool/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" --quiet \
        --chrome-flags="$flags" --output=json --output-path="$out/report-$i.json"
    node -e '
        const r = require(process.argv[1]);
        const c = Object.values(r.categories).map((x) => `${x.id} ${x.score}`).join(", ");
        const a = (id) => r.audits[id].displayValue;
        console.log(`run ${process.argv[2]}: ${c}; FCP ${a("first-contentful-paint")}, LCP ${a("largest-contentful-paint")}, ` +
          `TBT ${a("total-blocking-time")}, ${a("total-byte-weight")}`);
        for (const x of Object.values(r.categories)) for (const ref of x.auditRefs) {
          const au = r.audits[ref.id];
          if (ref.weight > 0 && au.score !== null && au.score < 1) console.log(`  ${x.id}: ${ref.id} ${au.score} ${au.displayValue || ""}`);
        }' "$PWD/$out/report-$i.json" "$i"
done
