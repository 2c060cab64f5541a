// The web build's measures, run by hand after scripts/web.sh (and tests/web/run.sh once, which
// installs puppeteer-core):  node bench/web/measure.mjs [RUNS] [ROW...]
// ROW picks rows by name (size, start, phone, slow-phone, switch, frames, pace, dpr3; default all):
//   - download size: every file a visitor downloads (all of build-web/ but the bare page and
//     the compressed copies), as the server sends it (its .br, else its .gz, else itself), and
//     everything for all four skins gzipped
//   - start to first frame: navigation start to the first frame drawn, with a cold cache, the
//     app against the bare SDL2 page (build-web/bare/, same libraries and options), alternating,
//     median of RUNS (default 5): unthrottled, then as a phone on mobile data (9 Mbit/s, 60 ms,
//     CPU 4x slower; and 1.6 Mbit/s, 150 ms, CPU 4x), with the bytes moved before the first frame
//   - choosing a skin not yet loaded (9 Mbit/s, 60 ms, CPU 4x): from the tap on its row to the
//     first frame that shows it, and whether the loading pop-up showed its progress bar
//   - frame cost over 300 frames, the live EMF meter (switched on, start-up show over) against
//     the bare page: the mean time of the main loop's callback, and the page's main thread busy
//     time per frame (DevTools' TaskDuration: the callback plus the browser's own frame work)
//   - pace: logic steps per second with the animation frame forced to 30 and 120 Hz (the
//     page's requestAnimationFrame replaced by a timer at that rate: harness.mjs
//     forceFrameRate), goal 60 +- 3 at both (row "pace")
//   - a phone's screen: the live EMF meter at 390 x 844 CSS pixels, device pixel ratio 3, the CPU
//     slowed 6x (DevTools' throttling of the page's main thread): frames per second (goal >= 58)
//     and main thread busy time per frame, against the bare page in the same conditions (row "dpr3")
// Each prints its figures and the ratio to the bare page. bench/web/lighthouse.sh runs the public
// audit beside these.
import fs from 'node:fs';
import path from 'node:path';
import { drive, forceFrameRate, launch, paceOver, phone as phoneScreen, serve, site, started, until } from '../../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 5);
const only = process.argv.slice(3);
const want = (row) => !only.length || only.includes(row);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

// Every file of the site a visitor downloads, with the bytes a server sends for it.
function siteFiles(dir = site, rel = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const r = path.join(rel, e.name);
    if (e.isDirectory()) {
      if (r !== 'bare') out.push(...siteFiles(dir, r));
    } else if (!/\.(br|gz)$/.test(e.name)) {
      const full = path.join(dir, r);
      const size = (f) => (fs.existsSync(f) ? fs.statSync(f).size : null);
      const raw = fs.statSync(full).size;
      out.push({ file: r, raw, gzip: size(full + '.gz') ?? raw, brotli: size(full + '.br') ?? size(full + '.gz') ?? raw });
    }
  }
  return out;
}

function sizes() {
  const files = siteFiles().sort((a, b) => b.raw - a.raw);
  let raw = 0, gz = 0, br = 0;
  for (const f of files) {
    console.log(`  ${f.file.padEnd(34)} ${String(f.raw).padStart(9)} raw ${String(f.gzip).padStart(9)} gzip ${String(f.brotli).padStart(9)} brotli`);
    raw += f.raw; gz += f.gzip; br += f.brotli;
  }
  console.log(`download, everything for all four skins: ${mb(raw)} raw, ${mb(gz)} gzip (goal <= 4.5 MB), ${mb(br)} brotli`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const phone = { fast: { mbps: 9, latency: 60, cpu: 4 }, slow: { mbps: 1.6, latency: 150, cpu: 4 } };

// A cold context (empty cache and storage), throttled as `net` says; counts the bytes of every
// request of the page as they finish.
async function coldPage(browser, net) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  const cdp = await page.createCDPSession();
  const moved = { bytes: 0, at: [] };
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (e) => {
    moved.bytes += e.encodedDataLength;
    moved.at.push([e.timestamp, e.encodedDataLength]);
  });
  let start = null;
  cdp.on('Network.requestWillBeSent', (e) => {
    if (start === null) start = e.timestamp;
  });
  if (net) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: net.latency, downloadThroughput: (net.mbps * 1e6) / 8, uploadThroughput: (net.mbps * 1e6) / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: net.cpu });
  }
  // The bytes finished within `ms` of the first request.
  moved.before = (ms) => moved.at.filter(([t]) => (t - start) * 1000 <= ms).reduce((n, [, b]) => n + b, 0);
  return { context, page, cdp, moved };
}

async function firstFrame(browser, url, net) {
  const { context, page, moved } = await coldPage(browser, net);
  await page.goto(url);
  const message = await started(page, 120000);
  if (message) throw new Error(message);
  const ms = await page.evaluate(() => window.ectometer.timing.firstFrame);
  const bytes = moved.before(ms);
  await context.close();
  return { ms, bytes };
}

async function startRow(browser, server, label, net, goal) {
  const app = [], bare = [];
  for (let i = 0; i < runs; ++i) {
    app.push(await firstFrame(browser, server.url, net));
    bare.push(await firstFrame(browser, server.url + 'bare/', net));
  }
  const a = median(app.map((r) => r.ms)), b = median(bare.map((r) => r.ms));
  const bytes = median(app.map((r) => r.bytes));
  console.log(`start to first frame, ${label}: app ${a.toFixed(0)} ms (${mb(bytes)} moved before it), ` +
    `bare ${b.toFixed(0)} ms (medians of ${runs}), ratio ${(a / b).toFixed(2)}${goal ? ` (goal ${goal})` : ''}`);
}

// From the tap on the radio's row to the first frame that shows it, on a cold first visit (its
// package, the largest, is the idle prefetch's last: not fetched yet at the tap).
async function skinSwitch(browser, server, net) {
  const { context, page } = await coldPage(browser, net);
  await page.goto(server.url);
  const message = await started(page, 120000);
  if (message) throw new Error(message);
  await until(page, 'get PopUpOk/GO_Content/CG_Content/Button_Close', (a) => a.ok && a.active, 30000);
  await until(page, 'get PopUpOk/GO_Content/CG_Content', (a) => a.opacity === 1, 30000);
  await drive(page, 'press Button_Close');
  await until(page, 'get PopUpOk/GO_Content', (a) => a.active === false, 30000);
  await drive(page, 'wait 0.5');  // the detector's buttons take presses a moment after it shows
  await drive(page, 'press Trigget_Click_ButtonGoToShop');
  await until(page, 'get SceneShop', (a) => a.ok && a.active, 30000);
  for (let i = 0; i < 3; ++i) await drive(page, 'key right');
  await drive(page, 'wait 0.8');  // the strip settles on the row
  await until(page, 'get arrayRows[3]/buttonAction', (a) => a.ok && a.active, 30000);
  const notYet = await page.evaluate(() => !window.ectometer.packages().find((p) => p.name === 'radio').mounted);
  // Polled in the page, one look a frame, so the figure is not the driver's round trips.
  const t0 = await page.evaluate(() => performance.now());
  const tap = await drive(page, 'tap arrayRows[3]/buttonAction');
  if (!tap.ok) throw new Error('the radio\'s row: ' + tap.line);
  const seen = await page.evaluate(async (t0) => {
    let bar = false;
    for (;;) {
      const skin = JSON.parse(await window.ectometer.drive('get Scene_DetectorRadio'));
      const progress = JSON.parse(await window.ectometer.drive('get PopUpLoader/GO_Content/CG_Content/GO_Progress'));
      bar = bar || !!progress.active;
      if (skin.ok && skin.active) return { ms: performance.now() - t0, bar };
      if (performance.now() - t0 > 60000) throw new Error('the radio did not show: ' + JSON.stringify(skin));
      await new Promise((r) => requestAnimationFrame(r));
    }
  }, t0);
  await context.close();
  console.log(`choosing a skin not yet loaded, 9 Mbit/s 60 ms CPU 4x: ${seen.ms.toFixed(0)} ms to its first frame ` +
    `(goal <= 1500), package not fetched before the tap: ${notYet}, progress bar shown: ${seen.bar}`);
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
  await page.setViewport(phoneScreen);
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
  console.log(`a phone (${phoneScreen.width} x ${phoneScreen.height} at DPR ${phoneScreen.deviceScaleFactor}, backing store ` +
    `${app.backing.join(' x ')}), CPU slowed 6x, live EMF meter (goal >= 58 fps):`);
  console.log(`  frames per second: app ${app.fps.toFixed(1)}, bare ${bare.fps.toFixed(1)}`);
  console.log(`  main thread busy per frame: app ${app.taskMs.toFixed(2)} ms, bare ${bare.taskMs.toFixed(2)} ms, ` +
    `ratio ${(app.taskMs / bare.taskMs).toFixed(2)}`);
}

if (want('size')) sizes();
const server = await serve();
const browser = await launch();
try {
  if (want('start')) await startRow(browser, server, 'unthrottled');
  if (want('phone')) await startRow(browser, server, '9 Mbit/s 60 ms CPU 4x', phone.fast, '<= 2500 ms, <= 2 MB');
  if (want('slow-phone')) await startRow(browser, server, '1.6 Mbit/s 150 ms CPU 4x', phone.slow, '<= 12000 ms');
  if (want('switch')) await skinSwitch(browser, server, phone.fast);
  if (want('frames')) {
    const fa = await frameCost(browser, server.url, true), fb = await frameCost(browser, server.url + 'bare/', false);
    const line = (what, x, y) => `${what}: live EMF meter ${x.toFixed(3)} ms, bare ${y.toFixed(3)} ms, ratio ${(x / y).toFixed(2)}`;
    console.log('frame cost (goal <= 1.5):');
    console.log('  ' + line('main loop callback', fa.callback, fb.callback));
    console.log('  ' + line('main thread busy per frame (CDP TaskDuration)', fa.task, fb.task));
  }
  if (want('pace')) await paceRows(browser, server);
  if (want('dpr3')) await phoneRows(browser, server);
} finally {
  await browser.close();
  server.close();
}
