// How the web build reaches a visitor (build-web/, made by scripts/web.sh): the settings of the
// site reach a returning visitor, a new build takes over whole, every skin works offline after
// one visit, and no picture lost more in its smaller form than its limit allows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { drive, launch, open, repo, serve, site, started, until } from './harness.mjs';

const work = path.join(repo, 'build-web-work');
const host = process.env.ECTO_WEB_HOST_BUILD ? path.resolve(repo, process.env.ECTO_WEB_HOST_BUILD) : path.join(work, 'host');
let browser;

before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// The service worker of this build controls the page (after the first frame and the prefetch).
async function offlineReady(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
    window.ectometer.packages().every((p) => p.mounted), { timeout: 60000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
}

async function httpUrls(page) {
  await drive(page, 'sync');
  return (await drive(page, 'events')).events.filter((e) => e.type === 'http').map((e) => e.url);
}

test('a changed config.json reaches a returning visitor, and its last copy serves offline', async () => {
  const server = await serve(site, { '/config.json': '{"server_base_address": "https://first.invalid"}' });
  const context = await browser.createBrowserContext();
  const page = await open(context, server.url);
  assert.equal(await started(page), null);
  assert.ok((await httpUrls(page)).some((u) => u.startsWith('https://first.invalid/')));
  await offlineReady(page);

  server.extra = { '/config.json': '{"server_base_address": "https://second.invalid"}' };
  await page.reload();
  assert.equal(await started(page), null);
  assert.ok((await httpUrls(page)).some((u) => u.startsWith('https://second.invalid/')));

  await page.setOfflineMode(true);
  await page.reload();
  assert.equal(await started(page), null);
  assert.ok((await httpUrls(page)).some((u) => u.startsWith('https://second.invalid/')));
  await context.close();
  server.close();
});

// A second build from the first one's parts, its page script and its module's loader marked, so
// each start can tell which build's page runs with which build's module.
function markedBuild(dir, mark) {
  const pageDir = path.join(dir, 'page'), moduleDir = path.join(dir, 'module');
  fs.cpSync(path.join(repo, 'web/page'), pageDir, { recursive: true });
  fs.cpSync(path.join(work, 'wasm/site'), moduleDir, { recursive: true });
  fs.appendFileSync(path.join(pageDir, 'page.js'), `\nwindow.ectoPageBuild = '${mark}';\n`);
  fs.appendFileSync(path.join(moduleDir, 'ectometer.js'), `\nModule.ectoModuleBuild = '${mark}';\n`);
  const out = path.join(dir, 'site');
  execFileSync('/usr/bin/python3', [path.join(repo, 'web/site.py'), '--module', moduleDir, '--stage', path.join(work, 'assets'),
    '--packages', path.join(repo, 'web/packages.txt'), '--page', pageDir, '--icons', path.join(work, 'icons'),
    '--out', out, '--no-compress']);
  return out;
}

test('two builds served one after the other: every start runs one build\'s page with its own module', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ecto-builds-'));
  const [first, second] = [markedBuild(path.join(dir, 'a'), 'A'), markedBuild(path.join(dir, 'b'), 'B')];
  const server = await serve(first);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // Every document notes the pair it runs as soon as both are known, across reloads.
  await page.evaluateOnNewDocument(() => {
    const note = setInterval(() => {
      const pageBuild = window.ectoPageBuild, moduleBuild = window.Module && window.Module.ectoModuleBuild;
      if (!pageBuild || !moduleBuild) return;
      clearInterval(note);
      const seen = JSON.parse(sessionStorage.getItem('builds') || '[]');
      seen.push(pageBuild + moduleBuild);
      sessionStorage.setItem('builds', JSON.stringify(seen));
    }, 5);
  });
  await page.goto(server.url);
  assert.equal(await started(page), null);
  await offlineReady(page);

  server.root = second;
  // The first build stays until its successor is installed; the start after that runs the new one.
  await page.reload();
  assert.equal(await started(page), null);
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    while (!registration.waiting) await new Promise((r) => setTimeout(r, 50));
  });
  await page.reload();
  await page.waitForFunction(() => window.ectoPageBuild === 'B' && window.ectometer.timing.firstFrame !== null,
    { timeout: 60000 });
  const seen = await page.evaluate(() => JSON.parse(sessionStorage.getItem('builds')));
  assert.ok(seen.every((pair) => pair === 'AA' || pair === 'BB'), JSON.stringify(seen));
  assert.equal(seen.at(-1), 'BB', JSON.stringify(seen));
  assert.deepEqual(errors, []);
  await context.close();
  server.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

test('after one visit and the idle prefetch, every skin\'s package is there offline and a skin not loaded yet is chosen', async () => {
  const server = await serve();
  const context = await browser.createBrowserContext();
  const page = await open(context, server.url);
  assert.equal(await started(page), null);
  await offlineReady(page);

  await page.setOfflineMode(true);
  await page.reload();
  assert.equal(await started(page), null);
  // Only the base and the current skin's are in place at the first frame; the others come from
  // the service worker's cache (the idle prefetch may have mounted some since).
  const { packages, firstFrame } = await page.evaluate(() =>
    ({ packages: window.ectometer.packages(), firstFrame: window.ectometer.timing.firstFrame }));
  assert.deepEqual(packages.filter((p) => p.mounted && p.mountedAt <= firstFrame).map((p) => p.name), ['base', 'emf']);
  const files = await page.evaluate(() => [...document.querySelectorAll('#ecto-assets')].flatMap((s) =>
    JSON.parse(s.textContent).packages.map((p) => p.file)));
  const fetched = await page.evaluate(async (files) =>
    Promise.all(files.map(async (f) => (await fetch(f)).ok)), files);
  assert.deepEqual(fetched, files.map(() => true));

  await until(page, 'get PopUpOk/GO_Content/CG_Content', (a) => a.opacity === 1);
  await drive(page, 'press Button_Close');
  await until(page, 'get PopUpOk/GO_Content', (a) => a.active === false);
  await drive(page, 'wait 0.5');
  await drive(page, 'press Trigget_Click_ButtonGoToShop');
  await until(page, 'get SceneShop', (a) => a.ok && a.active);
  await drive(page, 'key right');
  await drive(page, 'wait 0.8');
  assert.equal((await drive(page, 'tap arrayRows[1]/buttonAction')).ok, true);
  await until(page, 'get Scene_DetectorSoviet', (a) => a.ok && a.active);
  assert.equal((await drive(page, 'pref CurrentSelectedSkin')).value, 'DetectorSoviet');
  assert.deepEqual(page.errors, []);
  await context.close();
  server.close();
});

// The limit and the measure are web/encode.py's; here the browser's own decoders read both
// forms. A preview is compared with its PNG halved as the encoder halves it (by the same library).
function halved(png) {
  return execFileSync('/usr/bin/python3', ['-c', `import sys, io
from PIL import Image
img = Image.open(sys.argv[1]).convert('RGBA')
out = io.BytesIO()
img.resize((img.width // 2, img.height // 2), Image.LANCZOS).save(out, 'PNG')
sys.stdout.buffer.write(out.getvalue())`, png], { maxBuffer: 64 << 20 });
}

test('every picture in its smaller form stays within its pixel-difference limit', async (t) => {
  const limits = JSON.parse(fs.readFileSync(path.join(repo, 'web/pictures.json'), 'utf8'));
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const index = JSON.parse(/<script type="application\/json" id="ecto-assets">(.*?)<\/script>/s.exec(html)[1]);
  const page = await browser.newPage();
  await page.goto('about:blank');
  let worst = { mean: 0 };
  let count = 0;
  for (const p of index.packages) {
    const body = fs.readFileSync(path.join(site, p.file));
    for (const [rel, offset, length] of p.files) {
      if (!rel.endsWith('.png')) continue;
      const small = body.subarray(offset, offset + length).toString('base64');
      const source = path.join(host, 'assets', rel);
      const png = (rel.endsWith('/preview.png') ? halved(source) : fs.readFileSync(source)).toString('base64');
      const d = await page.evaluate(async (small, png, far) => {
        const pixels = async (b64, type) => {
          const img = await createImageBitmap(await (await fetch(`data:${type};base64,` + b64)).blob(),
            { premultiplyAlpha: 'none' });
          const c = new OffscreenCanvas(img.width, img.height);
          const g = c.getContext('2d');
          g.drawImage(img, 0, 0);
          return g.getImageData(0, 0, img.width, img.height);
        };
        const x = await pixels(small, 'image/webp');
        const y = await pixels(png, 'image/png');
        if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
        let sum = 0, farCount = 0;
        for (let i = 0; i < x.data.length; i += 4) {
          const ax = x.data[i + 3], ay = y.data[i + 3];
          let worst = Math.abs(ax - ay);
          sum += worst;
          for (let c = 0; c < 3; ++c) {
            const e = Math.abs((x.data[i + c] * ax - y.data[i + c] * ay) / 255);
            sum += e;
            worst = Math.max(worst, e);
          }
          if (worst > far) farCount += 1;
        }
        const n = x.width * x.height;
        return { mean: sum / (4 * n), far: farCount / n };
      }, small, png, limits.far);
      count += 1;
      assert.ok(!d.size, `${rel}: ${JSON.stringify(d)}`);
      assert.ok(d.mean <= limits.mean && d.far <= limits.farShare, `${rel}: ${JSON.stringify(d)}`);
      if (d.mean > worst.mean) worst = { rel, ...d };
    }
  }
  t.diagnostic(`${count} pictures, the worst ${JSON.stringify(worst)}`);
  assert.ok(count > 100, `only ${count} pictures in the packages`);
  await page.close();
});
