// Browser tests of the web build (build-web/, made by scripts/web.sh) in headless Chromium. The
// behaviour itself is tested on the desktop; these check that the page runs the same app: it
// starts and draws, looks like the desktop, takes taps, keeps its preferences over a reload and
// reports bad settings as the desktop does. ECTO_DESKTOP names the desktop build to compare with.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { comparePngs, drive, launch, open, repo, screenshot, serve, started, until } from './harness.mjs';

const desktop = process.env.ECTO_DESKTOP || path.join(repo, 'build/ectometer');
const notice = 'PopUpOk/GO_Content';
let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Runs the desktop app headless on an empty preference folder; its stdout, stderr and status.
function runDesktop(args, script = '') {
  const prefs = fs.mkdtempSync(path.join(os.tmpdir(), 'ecto-web-test-'));
  const r = spawnSync(desktop, ['--headless', '--prefs-dir', prefs, ...args], {
    input: script, encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' },
  });
  fs.rmSync(prefs, { recursive: true, force: true });
  return r;
}

const withoutStamp = (line) => line.replace(/^\[[^\]]*\] /, '');

test('the page starts, draws its first frame and answers the driver like the desktop', async () => {
  const page = await open(browser, server.url + '?seed=7');
  assert.equal(await started(page), null);
  assert.deepEqual(page.errors, []);
  assert.equal(await page.evaluate(() => document.getElementById('loading').hidden ||
    document.getElementById('loading').classList.contains('done')), true);
  const tree = await drive(page, 'tree');
  assert.equal(tree.ok, true);
  assert.ok(tree.scenes.some((s) => s.name === 'Scene_Main'), tree.line);
  // Not a blank canvas: the detector's brass body fills the middle of the screen.
  const png = await screenshot(page);
  assert.ok(png.length > 20000, `a ${png.length}-byte screenshot is too plain to be the app`);
  const bad = await drive(page, 'frobnicate');
  const desktopBad = runDesktop(['--script', '-'], 'frobnicate\nquit\n');
  assert.equal(bad.line, desktopBad.stdout.split('\n')[0]);
  await page.close();
});

test('the first-start notice looks as the desktop draws it for the same seed', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ecto-web-shot-'));
  const desktopShot = path.join(dir, 'desktop.png');
  const r = runDesktop(['--seed', '7', '--script', '-'], `frames 1\nsync\nwait 3\nscreenshot ${desktopShot}\nquit\n`);
  assert.equal(r.status, 0, r.stderr);

  const page = await open(browser, server.url + '?seed=7');
  assert.equal(await started(page), null);
  await until(page, `get ${notice}/CG_Content`, (a) => a.ok && a.opacity === 1);
  await new Promise((res) => setTimeout(res, 3000));  // the banner slides in after a second
  const diff = await comparePngs(page, await screenshot(page), fs.readFileSync(desktopShot));
  fs.rmSync(dir, { recursive: true, force: true });
  t.diagnostic(`web vs desktop: ${JSON.stringify(diff)}`);
  // WebGL filters and blends a little differently from SDL's software renderer, and the web's
  // pictures are quantised: small differences everywhere, large ones on few pixels.
  assert.ok(diff.mean < 3 && diff.far < 0.01, `web vs desktop: ${JSON.stringify(diff)}`);
  await page.close();
});

// Reference units (1080 x 1920, y up from the centre) to page pixels of a 540 x 960 canvas.
const toPage = ([x, y]) => [270 + x / 2, 480 - y / 2];

test('taps on OK and on the power button switch the meter on; preferences survive a reload', async () => {
  const page = await open(browser, server.url);
  assert.equal(await started(page), null);
  const ok = await until(page, `get ${notice}/CG_Content/Button_Close`, (a) => a.ok && a.active);
  await until(page, `get ${notice}/CG_Content`, (a) => a.opacity === 1);
  await page.mouse.click(...toPage(ok.position));
  await until(page, `get ${notice}`, (a) => a.active === false);

  const power = await drive(page, 'get Button_OnOff');
  await drive(page, 'events');  // from here on
  await page.touchscreen.tap(...toPage(power.position));
  const on = await until(page, 'get Button_OnOff/Image_Active', (a) => a.opacity === 1);
  assert.equal(on.ok, true);
  const events = await drive(page, 'events');
  assert.ok(events.events.some((e) => e.type === 'sound' && e.name === 'emf_bg_sound' && e.action === 'play'),
    events.line);
  assert.equal((await drive(page, 'pref EntertainmentNoticeShown')).value, 1);

  // The preference folder is written to the browser's storage after each change.
  await new Promise((res) => setTimeout(res, 500));
  await page.reload();
  assert.equal(await started(page), null);
  assert.equal((await drive(page, 'pref EntertainmentNoticeShown')).value, 1);
  await drive(page, 'frames 2');
  assert.equal((await drive(page, `get ${notice}`)).active, false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('sound goes through Web Audio: decoded clips, the limiter worklet on the bus, no script processor', async (t) => {
  const page = await open(browser, server.url);
  assert.equal(await started(page), null);
  // The first-start notice was closed by an earlier test in this browser's storage.
  await drive(page, 'frames 2');
  assert.equal((await drive(page, `get ${notice}`)).active, false);
  const power = await drive(page, 'get Button_OnOff');
  await page.touchscreen.tap(...toPage(power.position));
  await until(page, 'get Button_OnOff/Image_Active', (a) => a.opacity === 1);
  // The hum and the switch-on sound play from buffers the browser decoded; the mix runs through
  // the worklet limiter and never reaches full scale; SDL opened no audio of its own.
  await page.waitForFunction(() => Module.ectoAudio && Module.ectoAudio.limiter &&
    Module.ectoAudio.voices.some((v) => v && v.playing && v.source && v.source.buffer), { timeout: 10000 });
  const mix = await page.evaluate(async () => {
    const A = Module.ectoAudio;
    const tap = A.ctx.createAnalyser();
    tap.fftSize = 2048;
    A.limiter.connect(tap);
    const data = new Float32Array(tap.fftSize);
    let peak = 0, sum = 0, n = 0;
    for (let i = 0; i < 40; i++) {
      await new Promise((r) => setTimeout(r, 25));
      tap.getFloatTimeDomainData(data);
      for (const x of data) { peak = Math.max(peak, Math.abs(x)); sum += x * x; n++; }
    }
    return { state: A.ctx.state, peak, rms: Math.sqrt(sum / n), sdlAudio: !!(Module.SDL2 && Module.SDL2.audioContext) };
  });
  t.diagnostic(`the browser's mix, EMF meter on, 1 s: ${JSON.stringify(mix)}`);
  assert.equal(mix.state, 'running', JSON.stringify(mix));
  assert.equal(mix.sdlAudio, false, 'SDL opened an audio context (a script processor) of its own');
  assert.ok(mix.rms > 0.001, `the hum is not heard: ${JSON.stringify(mix)}`);
  assert.ok(mix.peak < 0.97, `the mix reaches full scale: ${JSON.stringify(mix)}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('bad settings in the address give the desktop\'s messages, not a crash', async () => {
  // Refused by the settings check (a trailing slash, plain http): the app does not start, and
  // the page says why, in the desktop's words.
  for (const value of ['https://example.org/', 'http://example.org']) {
    const d = runDesktop(['--frames', '1', '--set', `server_base_address=${value}`]);
    const page = await open(browser, server.url + '?server_base_address=' + encodeURIComponent(value));
    const message = await started(page);
    assert.deepEqual(page.errors, [], value);
    assert.equal(d.status, 2, value);
    assert.equal(message, d.stderr.trim(), value);
    await page.close();
  }
});

test('a password in the server address reaches no log line or record in the browser', async () => {
  const value = 'https://alice:S3cretPW@127.0.0.1:9';
  const page = await open(browser, server.url + '?server_base_address=' + encodeURIComponent(value));
  assert.equal(await started(page), null);
  await drive(page, 'sync');
  const events = await drive(page, 'events');
  assert.ok(!events.line.includes('S3cretPW') && !events.line.includes('alice'), events.line);
  assert.ok(
    events.events.some((e) => e.type === 'http' && e.url === 'https://127.0.0.1:9/games/settings/ectometer'),
    events.line,
  );
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('installable: the manifest names the app and its icons, and it starts again offline', async () => {
  const page = await open(browser, server.url);
  assert.equal(await started(page), null);
  const manifest = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    const m = await (await fetch(href)).json();
    const icons = await Promise.all(m.icons.map(async (i) => (await fetch(new URL(i.src, href))).ok));
    return { ...m, iconsLoad: icons };
  });
  assert.equal(manifest.name, 'Ectometer');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.deepEqual(manifest.iconsLoad, [true, true]);
  // Once the service worker has cached the build, the page starts with the network gone.
  assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.ready).active.state), 'activated');
  await page.setOfflineMode(true);
  await page.reload();
  assert.equal(await started(page), null);
  await drive(page, 'sync');
  assert.equal((await drive(page, 'get Scene_DetectorMain')).active, true);
  assert.deepEqual(page.errors, []);
  await page.close();
});
