// What the browser tests (and the web measures in bench/web/) share: a static server for
// build-web/, Debian's Chromium started headless through puppeteer-core, and the page's own
// handles (the automation driver, its first frame, a PNG of what the app draws).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = path.join(repo, 'build-web');
const chromium = process.env.ECTO_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.data': 'application/octet-stream',
};

// Serves `root` on 127.0.0.1 (gzip when asked, as a web server would); `extra` maps a path to a
// body served in place of a file (a config.json for one test).
export async function serve(root = site, extra = {}) {
  const packed = new Map();  // compressed once, as a server with precompressed files would
  const gzip = (key, body) => {
    if (!packed.has(key)) packed.set(key, zlib.gzipSync(body));
    return packed.get(key);
  };
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const send = (body, key) => {
      const headers = { 'Content-Type': types[path.extname(p)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = key ? gzip(key, body) : zlib.gzipSync(body);
        headers['Content-Encoding'] = 'gzip';
      }
      res.writeHead(200, headers);
      res.end(body);
    };
    if (p in extra) return send(Buffer.from(extra[p]));
    const file = path.join(root, path.normalize(p));
    if (!file.startsWith(root)) return res.writeHead(403).end();
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) return res.writeHead(404).end();
      fs.readFile(file, (e, body) => (e ? res.writeHead(404).end() : send(body, `${file}:${st.mtimeMs}`)));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// A fresh profile each time, so nothing carries over from an earlier run.
export function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
  });
}

// A phone of the size the measures and tests take: 390 x 844 CSS pixels at 3 device pixels each.
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Opens the page at the desktop's window size (or `viewport`, such as `phone`) and collects its
// errors and console lines.
export async function open(browser, url, viewport = { width: 540, height: 960 }) {
  const page = await browser.newPage();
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
