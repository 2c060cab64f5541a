// Browser tests of the web build (build-web/, made by scripts/web.sh) in headless Chromium. The
// behaviour itself is tested on the desktop; these check that the page runs the same app: it
// starts and draws, looks like the desktop, takes taps, keeps its preferences over a reload and
// reports bad settings as the desktop does. ECTO_DESKTOP names the desktop build to compare with.
import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { comparePngs, drive, forceFrameRate, launch, open, openPages, paceOver, phone, repo, screenshot, serve, started, until } from './harness.mjs';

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
afterEach(async () => {
  for (const page of [...openPages]) await page.close().catch(() => {});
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

// A one-line text's translation in po/<language>.po.
function translated(language, msgid) {
  const po = fs.readFileSync(path.join(repo, 'po', language + '.po'), 'utf8');
  const m = po.match(new RegExp('\nmsgid ' + JSON.stringify(msgid).replace(/[.?()[\]]/g, '\\$&') + '\nmsgstr (".*")\n'));
  assert.ok(m, `no translation of "${msgid}" in po/${language}.po`);
  return JSON.parse(m[1]);
}

test('the page starts, draws its first frame and answers the driver like the desktop', async () => {
  const page = await open(browser, server.url + '?seed=7');
  assert.equal(await started(page), null);
  assert.deepEqual(page.errors, []);
  // The loading view is gone: not drawn over the canvas, not in the accessibility tree.
  await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).display === 'none');
  const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
  assert.ok(!JSON.stringify(snapshot).includes('"status"'), JSON.stringify(snapshot));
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

test('the page and the app speak the browser\'s language, or the one the site\'s config.json names', async () => {
  const noticeText = 'get PopUpOk/GO_Content/CG_Content/Text_Message';
  const desktopNotice = (language) =>
    JSON.parse(runDesktop(['--set', `language=${language}`, '--script', '-'], `frames 2\n${noticeText}\nquit\n`)
      .stdout.split('\n')[1]).text;
  const german = (page) => page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['de-AT', 'en-US'] });
  });
  const site = await serve(undefined, { '/config.json': JSON.stringify({ language: 'fr' }) });
  for (const [url, want] of [[server.url, 'de'], [site.url, 'fr']]) {
    const page = await open(browser, url, undefined, german);
    assert.equal(await started(page), null, want);
    await drive(page, 'frames 2');
    const text = (await drive(page, noticeText)).text;
    assert.equal(text, desktopNotice(want), want);
    assert.notEqual(text, desktopNotice('en'), want);
    assert.equal(await page.evaluate(() => document.documentElement.lang), want);
    // The page's own words too: a second tab says in the same language that one is open.
    const second = await open(browser, url, undefined, german);
    const said = await started(second);
    assert.ok(said && said.startsWith(translated(want, 'Ectometer is open in another tab.')), said);
    assert.equal(await second.$eval('#message button', (b) => b.textContent), translated(want, 'Use it here'));
    assert.deepEqual([...page.errors, ...second.errors], [], want);
    await second.close();
    await page.close();
  }
  site.close();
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

test('a link sets only seed and message_log; the rest is ignored with one log line', async () => {
  const query = '?seed=7&message_log=true&fbclid=IwAR0&server_base_address=' + encodeURIComponent('https://example.org/') +
    '&ads_app_key=KEY123&share_text=Hello&settings_id=x&android_app_id=y';
  const page = await open(browser, server.url + query);
  assert.equal(await started(page), null, 'an address never stops the app');
  await drive(page, 'sync');
  assert.equal((await drive(page, 'get Button_Show')).active, true, 'message_log from the address');
  const events = (await drive(page, 'events')).events;
  const logs = events.filter((e) => e.type === 'log').map((e) => e.text);
  const ignored = logs.filter((t) => t.startsWith('Address parameters ignored'));
  assert.equal(ignored.length, 1, logs.join('\n'));
  assert.match(ignored[0], /: fbclid, server_base_address, ads_app_key, share_text, settings_id, android_app_id$/);
  assert.ok(!logs.some((t) => t.includes('KEY123') || t.includes('example.org')), logs.join('\n'));
  assert.ok(!events.some((e) => e.type === 'http'), 'no request to an address from a link');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the site\'s config.json: its mistakes stop the app with the reason on screen, in the page\'s words', async () => {
  // Refused by the settings check (a trailing slash, plain http), as on the desktop. Many
  // mistakes make the message longer than a phone's screen: it scrolls, and starts with the
  // first reason.
  for (const value of ['https://example.org/', 'http://example.org']) {
    const d = runDesktop(['--frames', '1', '--set', `server_base_address=${value}`]);
    assert.equal(d.status, 2, value);
    const reason = d.stderr.split('\n')[0].replace(/^ectometer: --set server_base_address=\S*: value /, '');
    const bad = { server_base_address: value };
    for (let i = 0; i < 30; ++i) bad['unknown_' + i] = i;
    const site = await serve(undefined, { '/config.json': JSON.stringify(bad) });
    const page = await open(browser, site.url, phone);
    const message = await started(page);
    assert.notEqual(message, null, value);
    const first = await page.evaluate(() => {
      const p = document.querySelector('#message p');
      const r = p.getBoundingClientRect();
      const m = document.getElementById('message');
      return { text: p.innerText, top: r.top, bottom: r.bottom, scrolls: m.scrollHeight > m.clientHeight,
        overflow: getComputedStyle(m).overflowY };
    });
    assert.equal(first.text, `config.json: key "server_base_address": "${value}" ${reason}`);
    assert.ok(first.top >= 0 && first.bottom <= phone.height, JSON.stringify(first));
    assert.ok(first.scrolls && first.overflow === 'auto', JSON.stringify(first));
    assert.ok(!message.includes('--set') && !message.includes('Usage'), message);
    assert.deepEqual(page.errors, [], value);
    await page.close();
    site.close();
  }
});

test('on a phone: the canvas is drawn at the device pixel ratio and touches land where the driver says', async () => {
  const page = await open(browser, server.url, phone);
  assert.equal(await started(page), null);
  const canvas = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
  assert.deepEqual(canvas, [3 * phone.width, 3 * phone.height, phone.width, phone.height]);
  await until(page, `get ${notice}/CG_Content`, (a) => a.opacity === 1);
  await drive(page, 'press Button_Close');
  // The driver switches the meter on at its pixel (the canvas's, 3 to a CSS pixel here); a real
  // touch at the same place switches it off.
  // The power button takes presses once the notice has gone and the meter is ready; on a busy
  // machine that can be a few frames after the notice's close.
  const on = await until(page, 'press Trigget_Click_ButtonOnOff', (a) => a.ok);
  assert.equal(on.clicked, true, on.line);
  await drive(page, 'events');
  await page.touchscreen.tap(on.x / 3, on.y / 3);
  await until(page, 'get Button_OnOff/Image_Active', (a) => a.opacity === 0);
  const events = await drive(page, 'events');
  assert.ok(events.events.some((e) => e.type === 'screen_awake' && e.on === false), events.line);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the logic keeps 60 steps a second whether the display runs at 30 or at 120 Hz', async () => {
  for (const hz of [30, 120]) {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960 });
    await forceFrameRate(page, hz);
    await page.goto(server.url);
    assert.equal(await started(page), null);
    const pace = await paceOver(page, 2);
    // Wide bounds: a loaded machine delays timers, which the steps make up for; the figures
    // that count are the measure's (bench/web/measure.mjs).
    assert.ok(pace.steps > 54 && pace.steps < 66, `${hz} Hz: ${JSON.stringify(pace)}`);
    assert.ok(hz === 30 ? pace.frames < 40 : pace.frames > 66, `${hz} Hz: ${JSON.stringify(pace)}`);
    await page.close();
  }
});

test('two tabs: the second says so, "Use it here" takes the store over, and the first tab\'s choice survives', async () => {
  const context = await browser.createBrowserContext();  // its own storage, shared by its two tabs
  const first = await open(context, server.url);
  assert.equal(await started(first), null);
  await until(first, `get ${notice}/CG_Content`, (a) => a.opacity === 1);
  await drive(first, 'press Button_Close');
  await until(first, 'pref EntertainmentNoticeShown', (a) => a.value === 1);
  await first.waitForFunction(() => !window.ectometer.storageBusy());

  const second = await open(context, server.url);
  assert.match(await started(second), /^Ectometer is open in another tab\./);
  assert.equal((await drive(first, 'pref EntertainmentNoticeShown')).value, 1, 'the first tab runs on');
  await second.click('#message button');
  assert.equal(await started(second), null);
  await first.waitForFunction(() => /now open in another tab/.test(document.getElementById('message').innerText));
  assert.equal((await drive(first, 'frames 1')).ok, false, 'the first tab has stopped');
  assert.equal((await drive(second, 'pref EntertainmentNoticeShown')).value, 1);
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});

test('storage cleared while the page is open is opened again, and the next choice is kept', async () => {
  const context = await browser.createBrowserContext();
  const page = await open(context, server.url);
  assert.equal(await started(page), null);
  // What the browser's "clear site data" does to the open page's database.
  const cdp = await page.createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
  await until(page, `get ${notice}/CG_Content`, (a) => a.opacity === 1);
  await drive(page, 'press Button_Close');
  await until(page, 'pref EntertainmentNoticeShown', (a) => a.value === 1);
  await page.waitForFunction(() => !window.ectometer.storageBusy(), { timeout: 30000 });
  assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), true, 'no "cannot be kept" notice');
  await page.reload();
  assert.equal(await started(page), null);
  assert.equal((await drive(page, 'pref EntertainmentNoticeShown')).value, 1);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a password in the server address reaches no log line or record in the browser', async () => {
  const value = 'https://alice:S3cretPW@127.0.0.1:9';
  const site = await serve(undefined, { '/config.json': JSON.stringify({ server_base_address: value }) });
  const page = await open(browser, site.url);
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
  site.close();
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
  assert.equal(manifest.id, './');
  assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'), JSON.stringify(manifest.icons));
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.deepEqual(manifest.iconsLoad, [true, true, true]);
  // Zooming is the reader's choice; only the canvas keeps gestures to itself.
  const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  assert.doesNotMatch(viewport, /user-scalable=no|maximum-scale/);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction), 'none');
  // Nothing a desktop would say, and no error for the site's settings.
  const said = page.console.map((m) => m.text).join('\n');
  assert.doesNotMatch(said, /hold S|right mouse|this desktop|config\.json/);
  assert.ok(!page.console.some((m) => m.type === 'error'), said);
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
