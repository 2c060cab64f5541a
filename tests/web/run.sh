#!/usr/bin/env bash
# The browser tests: builds the web version (scripts/web.sh, reusing its cached libraries),
# installs puppeteer-core from npm once into a cache keyed by package-lock.json (no browser is
# downloaded: the tests drive Debian's Chromium), then runs tests/web/*.test.mjs with node's
# test runner. ECTO_DESKTOP may name the desktop build they compare with (default build/ectometer).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/web.sh
# Debian's node comes with emscripten; its npm is a package of its own (NodeSource's node has one).
command -v npm >/dev/null || bash scripts/deps.sh npm
modules="${XDG_CACHE_HOME:-$HOME/.cache}/ectometer/web-tests-$(sha256sum tests/web/package-lock.json | cut -c1-16)"
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    rm -rf "$modules.part"
    mkdir -p "$modules.part"
    cp tests/web/package.json tests/web/package-lock.json "$modules.part/"
    (cd "$modules.part" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    rm -rf "$modules"
    mv "$modules.part" "$modules"
fi
ln -sfn "$modules/node_modules" tests/web/node_modules
# English, whatever the machine's locale: the tests read the app's English texts (the desktop's
# runs follow these variables, Chromium's navigator.languages its --lang).
export LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8
node --test tests/web/app.test.mjs tests/web/delivery.test.mjs
