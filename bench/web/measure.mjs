// The web build's measures, run by hand after scripts/web.sh (and tests/web/run.sh once, which
// installs puppeteer-core):  node bench/web/measure.mjs [RUNS]
//   - download size: every file of build-web/ the page loads, raw, gzip -9 and brotli, as a web
//     server would send them
//   - start to first frame: navigation start to the first frame drawn, with a cold cache, the
//     app against the bare SDL2 page (build-web/bare/, same libraries and options), alternating,
//     median of RUNS (default 5)
//   - frame cost over 300 frames, the live EMF meter (switched on, start-up show over) against
//     the bare page: the mean time of the main loop's callback, and the page's main thread busy
//     time per frame (DevTools' TaskDuration: the callback plus the browser's own frame work)
//   - pace: logic steps per second with the animation frame forced to 30 and 120 Hz (the
//     page's requestAnimationFrame replaced by a timer at that rate: harness.mjs
//     forceFrameRate), goal 60 +- 3 at both
//   - a phone: the live EMF meter at 390 x 844 CSS pixels, device pixel ratio 3, the CPU slowed
//     6x (DevTools' throttling of the page's main thread): frames per second (goal >= 58) and
//     main thread busy time per frame, against the bare page in the same conditions
// Each prints its figures and the ratio to the bare page.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { drive, forceFrameRate, launch, paceOver, phone, serve, site, started, until } from '../../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 5);
const pageFiles = ['index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'sw.js', 'ectometer.js',
  'ectometer.wasm', 'ectometer.data', 'icons/icon-192.png'];

function sizes() {
  let raw = 0, gz = 0, br = 0;
  for (const f of pageFiles) {
    const body = fs.readFileSync(path.join(site, f));
    const g = zlib.gzipSync(body, { level: 9 }).length;
    const b = zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    console.log(`  ${f.padEnd(22)} ${String(body.length).padStart(9)} raw ${String(g).padStart(9)} gzip ${String(b).padStart(9)} brotli`);
    raw += body.length; gz += g; br += b;
  }
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log(`download: ${mb(raw)} raw, ${mb(gz)} gzip -9, ${mb(br)} brotli (goal <= 6 MB)`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function firstFrame(browser, url) {
  const context = await browser.createBrowserContext();  // a cold cache and empty storage
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  await page.goto(url);
  const message = await started(page);
  if (message) throw new Error(message);
  const ms = await page.evaluate(() => window.ectometer.timing.firstFrame);
  await context.close();
  return ms;
}

// Closes the first-start notice and switches the EMF meter on.
async function switchMeterOn(page) {
  await until(page, 'get PopUpOk/GO_Content/CG_Content', (a) => a.opacity === 1);
  await drive(page, 'press Button_Close');
  await until(page, 'get PopUpOk/GO_Content', (a) => a.active === false);
  await drive(page, 'press Trigget_Click_ButtonOnOff');
}

async function frameCost(browser, url, live) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  await page.goto(url);
  await started(page);
  if (live) {
    await until(page, 'get PopUpOk/GO_Content/CG_Content', (a) => a.opacity === 1);
    await drive(page, 'press Button_Close');
    await until(page, 'get PopUpOk/GO_Content', (a) => a.active === false);
    await drive(page, 'press Trigget_Click_ButtonOnOff');
  }
  await new Promise((r) => setTimeout(r, 3500));  // the start-up show is 2.3 s
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const busyBefore = await busy();
  const frames = await page.evaluate(async () => {
    const t = window.ectometer.timing;
    t.frames = 0;
    t.frameMs = 0;
    while (t.frames < 300) await new Promise((r) => setTimeout(r, 50));
    return { frames: t.frames, callbackMs: t.frameMs / t.frames };
  });
  const taskMs = ((await busy()) - busyBefore) * 1000 / frames.frames;
  await context.close();
  return { callback: frames.callbackMs, task: taskMs };
}

// ---- pace: logic steps per second whatever the display's rate --------------------------------
async function stepsPerSecond(browser, url, hz, seconds = 4) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  await forceFrameRate(page, hz);
  await page.goto(url);
  const message = await started(page);
  if (message) throw new Error(message);
  await switchMeterOn(page);
  await new Promise((r) => setTimeout(r, 1000));
  const pace = await paceOver(page, seconds);
  await context.close();
  return pace;
}

async function paceRows(browser, server) {
  console.log('pace, live EMF meter (goal 60 +- 3 logic steps a second at both rates):');
  for (const hz of [30, 120]) {
    const r = await stepsPerSecond(browser, server.url, hz);
    console.log(`  animation frame forced to ${hz} Hz: ${r.frames.toFixed(1)} frames/s, ${r.steps.toFixed(1)} logic steps/s`);
  }
}

// ---- a phone: the live meter at DPR 3 with the CPU slowed 6x -----------------------------------
async function phoneFrames(browser, url, live, seconds = 5) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await page.goto(url);
  const message = await started(page);
  if (message) throw new Error(message);
  if (live) await switchMeterOn(page);
  await new Promise((r) => setTimeout(r, 3500));  // the start-up show is 2.3 s
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
  await cdp.send('Performance.enable');
  await new Promise((r) => setTimeout(r, 1000));  // settled under the throttle
  const sample = async () => {
    const busy = (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const t = await page.evaluate(() => ({ at: performance.now(), frames: window.ectometer.timing.frames,
      backing: [canvas.width, canvas.height] }));
    return { busy, ...t };
  };
  const a = await sample();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = await sample();
  await context.close();
  const frames = b.frames - a.frames;
  return { fps: frames / ((b.at - a.at) / 1000), taskMs: ((b.busy - a.busy) * 1000) / frames, backing: b.backing };
}

async function phoneRows(browser, server) {
  const app = await phoneFrames(browser, server.url, true), bare = await phoneFrames(browser, server.url + 'bare/', false);
  console.log(`a phone (${phone.width} x ${phone.height} at DPR ${phone.deviceScaleFactor}, backing store ` +
    `${app.backing.join(' x ')}), CPU slowed 6x, live EMF meter (goal >= 58 fps):`);
  console.log(`  frames per second: app ${app.fps.toFixed(1)}, bare ${bare.fps.toFixed(1)}`);
  console.log(`  main thread busy per frame: app ${app.taskMs.toFixed(2)} ms, bare ${bare.taskMs.toFixed(2)} ms, ` +
    `ratio ${(app.taskMs / bare.taskMs).toFixed(2)}`);
}

sizes();
const server = await serve();
const browser = await launch();
try {
  const app = [], bare = [];
  for (let i = 0; i < runs; ++i) {
    app.push(await firstFrame(browser, server.url));
    bare.push(await firstFrame(browser, server.url + 'bare/'));
  }
  const a = median(app), b = median(bare);
  console.log(`start to first frame: app ${a.toFixed(0)} ms, bare ${b.toFixed(0)} ms (medians of ${runs}), ` +
    `ratio ${(a / b).toFixed(2)} (goal <= 2)`);
  const fa = await frameCost(browser, server.url, true), fb = await frameCost(browser, server.url + 'bare/', false);
  const line = (what, x, y) => `${what}: live EMF meter ${x.toFixed(3)} ms, bare ${y.toFixed(3)} ms, ratio ${(x / y).toFixed(2)}`;
  console.log('frame cost (goal <= 1.5):');
  console.log('  ' + line('main loop callback', fa.callback, fb.callback));
  console.log('  ' + line('main thread busy per frame (CDP TaskDuration)', fa.task, fb.task));
  await paceRows(browser, server);
  await phoneRows(browser, server);
} finally {
  await browser.close();
  server.close();
}
