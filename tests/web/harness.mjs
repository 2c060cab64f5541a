// What the browser tests (and the web measures in bench/web/) share: a static server for
// build-web/, Debian's Chromium started headless through puppeteer-core, and the page's own
// handles (the automation driver, its first frame, a PNG of what the app draws).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// ECTO_WEB_SITE may name another site folder to serve (an older build, for the measures).
export const site = process.env.ECTO_WEB_SITE ? path.resolve(process.env.ECTO_WEB_SITE) : path.join(repo, 'build-web');
const chromium = process.env.ECTO_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.data': 'application/octet-stream',
};
// As web/serve.py (and docs/deployment.md): names with a content hash are kept for good, the
// rest is asked for again each time.
const hashed = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// Serves `root` on 127.0.0.1 as a host should: a file's .br or .gz beside it when the browser
// takes that encoding, the caching headers by name. `extra` maps a path to a body served in
// place of a file (a config.json for one test); both can be changed while it runs
// (`server.root`, `server.extra`), as a site that deploys a new build.
export async function serve(root = site, extra = {}) {
  const state = { root, extra };
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const headers = {
      'Content-Type': types[path.extname(p)] || 'application/octet-stream',
      'Cache-Control': hashed.test(p) ? 'public, max-age=31536000, immutable' : 'no-cache',
    };
    if (p in state.extra) {
      res.writeHead(200, headers);
      return res.end(Buffer.from(state.extra[p]));
    }
    const base = path.resolve(state.root);
    const file = path.join(base, path.normalize(p));
    if (!file.startsWith(base + path.sep)) return res.writeHead(403).end();
    const accepted = req.headers['accept-encoding'] || '';
    let body = file;
    for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${enc}\\b`).test(accepted) && fs.existsSync(file + ext)) {
        body = file + ext;
        headers['Content-Encoding'] = enc;
        break;
      }
    }
    fs.readFile(body, (e, bytes) => {
      if (e) return res.writeHead(404).end();
      res.writeHead(200, headers);
      res.end(bytes);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => server.close(),
    set root(dir) { state.root = dir; },
    set extra(map) { state.extra = map; },
  };
}

// A fresh profile each time, so nothing carries over from an earlier run.
export function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required', '--mute-audio', '--lang=en-US'],
  });
}

// A phone of the size the measures and tests take: 390 x 844 CSS pixels at 3 device pixels each.
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Pages `open` made that are still open: a test that fails half-way leaves its page open, and
// that page would hold the preference store's lock against every later test in the browser.
export const openPages = new Set();

// Opens the page at the desktop's window size (or `viewport`, such as `phone`) and collects its
// errors and console lines; `prepare(page)` runs before the page loads.
export async function open(browser, url, viewport = { width: 540, height: 960 }, prepare = null) {
  const page = await browser.newPage();
  if (prepare) await prepare(page);
  openPages.add(page);
  page.once('close', () => openPages.delete(page));
  await page.setViewport(viewport);
  page.errors = [];
  page.console = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => page.console.push({ type: m.type(), text: m.text() }));
  await page.goto(url);
  return page;
}

// Before `page` loads: its animation frames come from a timer at `hz` (drift-corrected) in place
// of the display's, as on a 30 Hz or a 120 Hz screen.
export function forceFrameRate(page, hz) {
  return page.evaluateOnNewDocument((interval) => {
    let next = 0;
    window.requestAnimationFrame = (callback) => {
      const now = performance.now();
      next = Math.max(next + interval, now);
      return setTimeout(() => callback(performance.now()), next - now);
    };
    window.cancelAnimationFrame = (id) => clearTimeout(id);
  }, 1000 / hz);
}

// Logic steps and animation frames per second over `seconds`, as the page counts them.
export async function paceOver(page, seconds) {
  const counts = () => page.evaluate(() => ({ at: performance.now(), ...window.ectometer.frameCounts() }));
  const a = await counts();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = await counts();
  const s = (b.at - a.at) / 1000;
  return { steps: (b.steps - a.steps) / s, frames: (b.frames - a.frames) / s };
}

// Waits for the app's first frame, or for the page's plain message; returns the message.
export async function started(page, timeout = 60000) {
  await page.waitForFunction(
    () => (window.ectometer && window.ectometer.timing.firstFrame !== null) || !document.getElementById('message').hidden,
    { timeout });
  return page.evaluate(() => (document.getElementById('message').hidden ? null : document.getElementById('message').innerText));
}

// One driver command; the parsed answer (the raw line as `.line`).
export async function drive(page, line) {
  const text = await page.evaluate((l) => window.ectometer.drive(l), line);
  const answer = text ? JSON.parse(text) : {};
  answer.line = text;
  return answer;
}

// Polls a `get` until `test(answer)` holds.
export async function until(page, line, test, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const a = await drive(page, line);
    if (test(a)) return a;
    if (Date.now() > end) throw new Error(`${line}: still ${a.line} after ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// What the app draws, as PNG bytes (the driver's screenshot, read back from the page's files).
export async function screenshot(page) {
  const a = await drive(page, 'screenshot /tmp/web-test.png');
  if (!a.ok) throw new Error('screenshot failed: ' + a.line);
  const b64 = await page.evaluate(() => {
    const bytes = Module.FS.readFile('/tmp/web-test.png');
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// Compares two PNGs of one size in the page: the mean difference per channel (0-255) and the
// share of pixels where some channel differs by more than `far`.
export async function comparePngs(page, a, b, far = 64) {
  return page.evaluate(async (a64, b64, far) => {
    const pixels = async (b64) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [x, y] = [await pixels(a64), await pixels(b64)];
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    let sum = 0, farCount = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(x.data[i + c] - y.data[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > far) farCount += 1;
    }
    const n = x.width * x.height;
    return { mean: sum / (3 * n), far: farCount / n };
  }, a.toString('base64'), b.toString('base64'), far);
}
