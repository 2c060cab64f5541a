// The page around Ectometer's WebAssembly build (and around the bare baseline page).
//
//   - checks for WebAssembly and WebGL, and says so plainly when either is missing
//   - the loading view: a progress bar over the .wasm and the asset packages the first frame
//     needs, gone at the app's first frame; a plain message when loading fails; those
//     downloads (and the app's loader) start once the view is painted, so a slow link shows it
//     at once
//   - the asset packages (their index is in index.html, written by web/site.py): the base and the
//     current skin's before the app starts, any other skin's when the app first asks for its
//     scene, and the rest in idle time after the first frame
//   - the settings: the site's config.json beside the page (every key) and the address query
//     (?key=value), handed to the app as they are (--site, --address): the app checks them
//     with the desktop's rules and takes only seed and message_log from the address
//   - one tab at a time: the preference store is held through an exclusive Web Lock; a second
//     tab says so and offers "Use it here", which takes the store over and stops the first
//   - the preference folder on the browser's persistent storage (IndexedDB), read before the
//     app starts and written after each change (the app asks: flushStorage); storage cleared
//     while the page is open is opened again, or the page says preferences are no longer kept
//   - a screen wake lock while the app asks for one (a detector is on), taken again whenever
//     the page becomes visible
//   - on the first touch or key: sound unlocked, the motion sensor asked for (iOS), and on a
//     phone fullscreen in portrait
//   - the page's visibility passed to the app (pause and resume), sound suspended while hidden
//   - new tabs, sharing, vibration for the app (Module.ectoPage)
//   - window.ectometer.drive(line): one automation command, a Promise of its one-line answer
//   - the service worker that keeps the app for offline starts, registered after the first frame;
//     a new build's worker, installed during an earlier visit, takes over at the next start
(function () {
  'use strict';
  const script = document.currentScript;
  const appScript = script.dataset.app;
  const serviceWorker = script.dataset.serviceWorker;
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');
  const timing = { firstFrame: null, frames: 0, frameMs: 0 };
  let started = false;
  let failed = false;

  // ---- the page's own words, in the user's language -------------------------------------------
  // The build fills this in from the catalogues (web/site.py reads po/*.po): for each language
  // the page's texts, English to translated. The app speaks from its own catalogues and makes
  // the same choice (platform/core/LanguageChoice): the site's "language" setting in
  // config.json, else the browser's languages; an exact match, then the base language, then
  // another region of it, else English.
  const pageTexts = /*@PAGE_TEXTS@*/{};
  function matchLanguage(tag) {
    const parts = String(tag || '').split(/[.@]/)[0].split(/[-_]/);
    if (!parts[0]) return '';
    const base = parts[0].toLowerCase();
    const full = parts.length > 1 ? base + '_' + parts[1].toUpperCase() : base;
    const have = ['en'].concat(Object.keys(pageTexts));
    return have.find((l) => l === full) || have.find((l) => l === base) ||
      have.find((l) => l.split('_')[0] === base) || '';
  }
  function browserLanguages() {
    return navigator.languages && navigator.languages.length ? Array.from(navigator.languages) : [navigator.language];
  }
  function chooseLanguage(setting) {
    if (setting && setting !== 'auto') return matchLanguage(setting) || 'en';
    for (const wanted of browserLanguages()) {
      const match = matchLanguage(wanted);
      if (match) return match;
    }
    return 'en';
  }
  let language = 'en';
  function useLanguage(setting) {
    language = chooseLanguage(setting);
    document.documentElement.lang = language.replace('_', '-');
  }
  useLanguage('auto');
  // `text` in the page's language; "{name}" marks are filled from `values`.
  function tr(text, values) {
    const own = pageTexts[language];
    let out = (own && own[text]) || text;
    for (const [name, value] of Object.entries(values || {})) out = out.split('{' + name + '}').join(value);
    return out;
  }

  // The page's message in place of the app: one paragraph per line, the reason first, and an
  // optional button ([label, action]).
  function showView(text, button) {
    message.textContent = '';
    const box = document.createElement('div');
    box.className = 'box';
    for (const line of String(text).split('\n')) {
      if (!line.trim()) continue;
      const p = document.createElement('p');
      p.textContent = line;
      box.appendChild(p);
    }
    if (button) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = button[0];
      b.addEventListener('click', button[1], { once: true });
      box.appendChild(b);
    }
    message.appendChild(box);
    message.scrollTop = 0;
    message.hidden = false;
    loading.hidden = true;
    canvas.hidden = true;
  }
  function showMessage(text) {
    failed = true;
    showView(text);
  }


  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage(tr('Ectometer needs WebAssembly, which this browser lacks or has switched off.') + '\n' +
      tr('Try a current version of Chrome, Firefox, Safari or Edge.'));
    return;
  }
  // Only the API's presence: a trial context costs a noticeable part of the start on slow
  // devices. A browser that has the API but gives no context fails in the app, which says so.
  if (typeof WebGLRenderingContext === 'undefined') {
    showMessage(tr('Ectometer needs WebGL, which this browser lacks or has switched off.') + '\n' +
      tr('Check that hardware acceleration is on in the browser\'s settings.'));
    return;
  }

  // ---- pixel density ---------------------------------------------------------------------------
  // The app draws its canvas at the device pixel ratio (SDL reads it from devicePixelRatio), up
  // to this cap: past it a phone's eye sees no difference while the frame costs grow with the
  // pixels. At 3 the live meter keeps 60 fps with the CPU slowed 6x (bench/web/measure.mjs, row
  // dpr3); denser screens are not measured, so they get 3.
  const maxPixelRatio = 3;
  (function capPixelRatio() {
    const own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
    if (!own || !own.get || !own.configurable) return;
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      enumerable: own.enumerable,
      get: () => Math.min(maxPixelRatio, own.get.call(window) || 1),
    });
  })();

  // ---- render targets ------------------------------------------------------------------------
  // SDL's renderer asks WebGL whether a render target is complete every time it switches to one,
  // and the browser answers that synchronously from the GPU process: milliseconds a frame. A
  // framebuffer stays complete while the same texture is attached, so its first answer is kept.
  (function keepFramebufferAnswers(proto) {
    const attach = proto.framebufferTexture2D, check = proto.checkFramebufferStatus;
    const attached = new WeakMap(), complete = new WeakMap();
    proto.framebufferTexture2D = function (target, attachment, textarget, texture, level) {
      const fb = this.getParameter(this.FRAMEBUFFER_BINDING);
      if (fb) attached.set(fb, texture);
      return attach.call(this, target, attachment, textarget, texture, level);
    };
    proto.checkFramebufferStatus = function (target) {
      const fb = this.getParameter(this.FRAMEBUFFER_BINDING);
      const texture = fb && attached.get(fb);
      if (texture && complete.get(fb) === texture) return this.FRAMEBUFFER_COMPLETE;
      const status = check.call(this, target);
      if (texture && status === this.FRAMEBUFFER_COMPLETE) complete.set(fb, texture);
      return status;
    };
  })(WebGLRenderingContext.prototype);

  // ---- loading progress: the .wasm (fetched here) and the asset packages the first frame
  // needs (fetched here too) ----------------------------------------------------------------
  const parts = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = parts.wasm[0] + parts.data[0];
    const total = Math.max(parts.wasm[1], parts.wasm[0]) + Math.max(parts.data[1], parts.data[0]);
    progress.style.width = (total > 0 ? Math.min(100, (100 * done) / total) : 0).toFixed(1) + '%';
  }

  // The answer's body counted into the progress bar as it streams in, still a Response, so
  // WebAssembly compiles it while it downloads.
  async function fetchWithProgress(url, part) {
    const answer = await fetch(url);
    if (!answer.ok) throw new Error(url + ': HTTP status ' + answer.status);
    parts[part][1] = Number(answer.headers.get('Content-Length')) || 0;
    if (!answer.body || typeof ReadableStream === 'undefined') return answer;
    const reader = answer.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        parts[part][0] += value.length;
        showProgress();
        controller.enqueue(value);
      },
    });
    return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
  }

  // Fetched from the start (startDownloads below), compiled once the loader asks.
  const wasmUrl = appScript.replace(/\.js$/, '.wasm');
  let wasmFetch = null;
  const fetchWasm = () => wasmFetch || (wasmFetch = fetchWithProgress(wasmUrl, 'wasm'));

  async function instantiate(imports) {
    const answer = await fetchWasm();
    if (WebAssembly.instantiateStreaming) {
      try {
        return await WebAssembly.instantiateStreaming(answer.clone(), imports);
      } catch (e) {
        // A browser that refuses streamed compilation: the bytes once more, compiled whole.
      }
    }
    return WebAssembly.instantiate(await answer.arrayBuffer(), imports);
  }

  function loadFailed(what) {
    if (failed || started) return;
    showMessage(tr('Ectometer could not be loaded ({what}).', { what }) + '\n' +
      tr('Check the connection, then reload the page.'));
  }

  // ---- asset packages ---------------------------------------------------------------------
  // Each package is its files one after another; the index says which file lies where. A skin's
  // package is fetched once, on the first of: the page's start (the current skin's), the app
  // asking for its scene, the idle prefetch. A failed fetch is tried again (the app waits on its
  // "Loading" pop-up meanwhile), at once when the browser comes back online.
  const assetIndex = document.getElementById('ecto-assets');
  const packages = assetIndex ? JSON.parse(assetIndex.textContent).packages : [];
  const HINT = 'ectometer.skin-package';  // the package of the skin the app last asked for
  function readHint() {
    try {
      return localStorage.getItem(HINT);
    } catch (e) {
      return null;
    }
  }
  function writeHint(name) {
    try {
      localStorage.setItem(HINT, name);
    } catch (e) {
      // private mode: the first frame waits for the default skin's package, then this one's
    }
  }
  for (const p of packages) {
    p.got = 0;           // bytes received
    p.mounted = false;   // its files are in the app's file system
    p.fetching = null;   // the Promise of its bytes
  }
  // The base and the current skin's: the skin the app last asked for, the default one on a
  // first visit (or when that package is gone from this build).
  const hinted = packages.find((p) => p.scene && p.name === readHint());
  const atStart = packages.filter((p) => p.name === 'base' || (hinted ? p === hinted : p.start && p.scene));
  const laterFiles = new Map();  // file path -> its package, for the files not mounted yet
  for (const p of packages) for (const [path] of p.files) laterFiles.set('/assets/' + path, p);

  const waitMs = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  function backOnline(ms) {
    return new Promise((resolve) => {
      const done = () => {
        window.removeEventListener('online', done);
        resolve();
      };
      window.addEventListener('online', done);
      setTimeout(done, ms);
    });
  }
  async function fetchPackage(p, onBytes) {
    for (let attempt = 0; ; ++attempt) {
      try {
        const answer = await fetch(p.file);
        if (!answer.ok) throw new Error(p.file + ': HTTP status ' + answer.status);
        if (!answer.body) {  // a browser without streamed bodies: no progress, the bytes whole
          const whole = new Uint8Array(await answer.arrayBuffer());
          if (whole.length !== p.bytes) throw new Error(p.file + ': not the size its index says');
          p.got = whole.length;
          return whole;
        }
        const body = new Uint8Array(p.bytes);
        let at = 0;
        const reader = answer.body.getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          if (at + value.length > body.length) throw new Error(p.file + ': longer than its index says');
          body.set(value, at);
          at += value.length;
          p.got = at;
          if (onBytes) onBytes();
        }
        if (at !== body.length) throw new Error(p.file + ': shorter than its index says');
        return body;
      } catch (e) {
        p.got = 0;
        if (onBytes) onBytes();
        console.warn('Ectometer: ' + (e.message || e) + '; trying again');
        await backOnline(Math.min(15000, 2000 * 2 ** attempt));
      }
    }
  }
  function startFetch(p, onBytes) {
    if (!p.fetching) p.fetching = fetchPackage(p, onBytes);
    return p.fetching;
  }
  function mount(p, body) {
    if (p.mounted) return;
    const FS = Module.FS;
    for (const [path, offset, length] of p.files) {
      const file = '/assets/' + path;
      FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
      FS.writeFile(file, body.subarray(offset, offset + length), { canOwn: true });
      laterFiles.delete(file);
    }
    p.mounted = true;
    p.mountedAt = performance.now();
  }
  const startBytes = atStart.reduce((n, p) => n + p.bytes, 0);
  function startProgress() {
    parts.data = [atStart.reduce((n, p) => n + p.got, 0), startBytes];
    showProgress();
  }

  function mountStartPackages() {
    if (!atStart.length) return;  // the bare page has none
    Module.addRunDependency('ecto-assets');
    Promise.all(atStart.map((p) => p.fetching)).then((bodies) => {
      atStart.forEach((p, i) => mount(p, bodies[i]));
      Module.removeRunDependency('ecto-assets');
    });
  }

  let asked = Promise.resolve();  // the packages the app is waiting for, which the prefetch lets pass
  function mountLater(p) {
    if (p.fetching) return;
    const arrived = startFetch(p).then((body) => mount(p, body));
    asked = Promise.all([asked, arrived]);
  }
  // The app asks before it builds a scene: how much of the scene's package is there, 0 to 1
  // (1: its files are in place), or -1 when the scene has no package of its own.
  function sceneContent(scene) {
    const p = packages.find((q) => q.scene === scene);
    if (!p) return -1;
    writeHint(p.name);
    if (p.mounted) return 1;
    mountLater(p);
    return Math.min(0.99, p.got / Math.max(1, p.bytes));
  }

  // After the first frame, when the browser is idle: every other package, one at a time, so a
  // skin chosen later starts at once (and, cached by the service worker, offline).
  const idle = (fn) => (window.requestIdleCallback ? requestIdleCallback(fn, { timeout: 3000 }) : setTimeout(fn, 1000));
  async function prefetch() {
    for (const p of packages) {
      await asked;  // a package the app waits for gets the whole link
      if (p.mounted || p.fetching) continue;
      await new Promise((resolve) => idle(resolve));
      if (!p.fetching) mount(p, await startFetch(p));
    }
  }

  // ---- settings: the site's config.json, then the address, for the app to check ------------
  // A missing config.json is an ordinary site: every key keeps its default.
  const args = [];
  const configRead = fetch('config.json', { cache: 'no-cache' }).then(async (answer) => {
    if (answer.status === 404) return [];
    if (!answer.ok) return ['config.json could not be read (HTTP status ' + answer.status + ').'];
    let settings;
    try {
      settings = JSON.parse(await answer.text());
    } catch (e) {
      return ['config.json is not valid JSON (' + e.message + ').'];
    }
    if (!settings || typeof settings !== 'object' || Array.isArray(settings))
      return ['config.json must be one JSON object of settings, such as {"message_log": true}.'];
    const errors = [];
    for (const [k, v] of Object.entries(settings)) {
      if (k === 'language' && typeof v === 'string') useLanguage(v);  // the page's own words too
      if (typeof v === 'string' || typeof v === 'number' || typeof v === 'boolean') args.push('--site', k + '=' + String(v));
      else errors.push('config.json: key "' + k + '": must be a string, a number or true/false');
    }
    return errors;
  }, () => []).then((errors) => {
    // The app takes seed and message_log from here, and logs the names of the rest.
    for (const [k, v] of new URLSearchParams(location.search)) args.push('--address', k + '=' + v);
    return errors;
  });

  // ---- one tab at a time -------------------------------------------------------------------
  // Each tab holds the preference folder in memory and writes all of it back: two tabs would
  // overwrite each other's choices. So the store belongs to the tab that holds this lock, for
  // as long as it lives; a tab that takes it over ("Use it here") stops the one that had it.
  const storeLock = 'ectometer-preferences';
  const takeOverKey = 'ectometer-use-it-here';
  let storeLost = false;
  // Resolves true once this tab holds the store (at once where the browser has no Web Locks),
  // false when another tab holds it.
  function holdStore(takeOver) {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request(storeLock, takeOver ? { steal: true } : { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        if (lock) return new Promise(() => {});  // held until the page goes or another tab takes it
        return null;
      }).catch((e) => {
        if (e && e.name === 'AbortError') storeTaken();
        else resolve(true);  // the lock itself failed: run as a browser without Web Locks would
      });
    });
  }
  function storeTaken() {
    storeLost = true;
    if (Module._ecto_page_stop) Module._ecto_page_stop();
    const ctx = audioContext();
    if (ctx) ctx.suspend().catch(() => {});
    keepAwake(false);
    showView(tr('Ectometer is now open in another tab.') + '\n' +
      tr('This tab has stopped, so that your settings are kept in one place.'),
      [tr('Use it here'), () => {
        try {
          sessionStorage.setItem(takeOverKey, '1');
        } catch (e) {
          // No session storage: after the reload the tab offers the button once more.
        }
        location.reload();
      }]);
  }
  function refused(resume) {
    showView(tr('Ectometer is open in another tab.') + '\n' +
      tr('Only one tab at a time can keep your settings. Use it here, and the other tab stops.'),
      [tr('Use it here'), () => {
        message.hidden = true;
        loading.hidden = false;
        canvas.hidden = false;
        holdStore(true).then(resume);
      }]);
  }

  // ---- storage ----------------------------------------------------------------------------
  let flushing = false;
  let flushAgain = false;
  let storageReopened = false;
  let flushCount = 0;
  const flushTimeoutMs = 5000;
  function flushStorage() {
    if (typeof IDBFS === 'undefined' || storeLost) return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    // A database deleted under the page may never answer: a write that takes this long has
    // failed, and a late answer to it is ignored.
    const flush = ++flushCount;
    const finish = (error) => {
      if (flush !== flushCount || !flushing) return;
      clearTimeout(watchdog);
      flushing = false;
      ++flushCount;
      if (error) storageFailed(error);
      if (flushAgain) {
        flushAgain = false;
        flushStorage();
      }
    };
    const watchdog = setTimeout(() => finish(new Error('no answer in ' + flushTimeoutMs / 1000 + ' s')), flushTimeoutMs);
    Module.FS.syncfs(false, finish);
  }
  // The browser's "clear site data" closes and deletes the database under the open page, and
  // every later write fails. The folder is written into a new database once; if that fails
  // too, the page says once that preferences are no longer kept.
  function storageFailed(error) {
    if (storageReopened) {
      console.warn('Ectometer: preferences not written to the browser\'s storage:', error);
      if (!notice.dataset.told) {
        notice.dataset.told = '1';
        notice.textContent = tr('Your settings can no longer be kept: this browser\'s storage for the site is not available. They last until the page closes.');
        notice.hidden = false;
        setTimeout(() => { notice.hidden = true; }, 10000);
      }
      return;
    }
    storageReopened = true;
    console.warn('Ectometer: the browser\'s storage went away under the page (' + (error && error.message || error) +
      '); preferences are written into it anew');
    if (IDBFS.dbs) delete IDBFS.dbs['/prefs'];  // the closed connection: the next sync opens anew
    flushAgain = true;
  }

  function mountStorage() {
    if (typeof IDBFS === 'undefined') return;  // the bare page has none
    Module.addRunDependency('ecto-prefs');
    const read = () => {
      const FS = Module.FS;
      FS.mkdir('/prefs');
      try {
        FS.mount(IDBFS, {}, '/prefs');
      } catch (e) {
        console.warn('Ectometer: no persistent storage; preferences last until the page closes', e);
        Module.removeRunDependency('ecto-prefs');
        return;
      }
      FS.syncfs(true, (error) => {
        if (error) console.warn('Ectometer: stored preferences could not be read:', error);
        Module.removeRunDependency('ecto-prefs');
      });
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    };
    // Read only once the store is this tab's: what the other tab wrote last is then in it.
    let takeOver = false;
    try {
      takeOver = sessionStorage.getItem(takeOverKey) === '1';
      sessionStorage.removeItem(takeOverKey);
    } catch (e) {
      // No session storage: the tab asks again.
    }
    holdStore(takeOver).then((held) => (held ? read() : refused(read)));
  }

  function waitForSettings() {
    Module.addRunDependency('ecto-config');
    configRead.then((errors) => {
      if (errors.length) {
        showMessage(errors.map((e) => 'ectometer: ' + e).join('\n'));
        return;  // the app does not start
      }
      Module.removeRunDependency('ecto-config');
    });
  }

  // ---- the first gesture, visibility ------------------------------------------------------
  function audioContext() {
    return (Module.ectoAudio && Module.ectoAudio.ctx) || (Module.SDL2 && Module.SDL2.audioContext);
  }
  let gestured = false;
  function onGesture(event) {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume().catch(() => {});
    if (gestured) return;
    gestured = true;
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function')
      DeviceMotionEvent.requestPermission().catch(() => {});
    const phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    if (phone && event.type !== 'keydown' && document.fullscreenEnabled && !document.fullscreenElement) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
      }).catch(() => {});
    }
  }
  for (const type of ['pointerup', 'touchend', 'keydown', 'mousedown'])
    window.addEventListener(type, onGesture, { capture: true, passive: true });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('visibilitychange', () => {
    if (storeLost) return;
    const visible = !document.hidden;
    const ctx = audioContext();
    if (ctx) (visible ? ctx.resume() : ctx.suspend()).catch(() => {});
    if (started && Module._ecto_page_visible) Module._ecto_page_visible(visible ? 1 : 0);
    // The browser drops a wake lock when the page is hidden; it is asked for again here.
    if (visible) takeWakeLock();
    else releaseWakeLock();
  });

  // ---- the screen wake lock ---------------------------------------------------------------
  let wantAwake = false;
  let wakeLock = null;
  let wakeRequest = null;
  function takeWakeLock() {
    if (!wantAwake || wakeLock || wakeRequest || document.hidden || !navigator.wakeLock) return;
    wakeRequest = navigator.wakeLock.request('screen').then((lock) => {
      wakeRequest = null;
      wakeLock = lock;
      lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
      if (!wantAwake || document.hidden) releaseWakeLock();
    }, () => {
      // Refused (a battery saver, no permission): the screen dims as usual.
      wakeRequest = null;
    });
  }
  function releaseWakeLock() {
    if (!wakeLock) return;
    const lock = wakeLock;
    wakeLock = null;
    lock.release().catch(() => {});
  }
  function keepAwake(on) {
    wantAwake = on;
    if (on) takeWakeLock();
    else releaseWakeLock();
  }
  // ---- the safe area ----------------------------------------------------------------------
  // The notch, rounded corners and home bar, in CSS pixels of the canvas (which fills the
  // viewport; viewport-fit=cover turns env() on): the app keeps its controls inside them while
  // its backdrops reach the edges. Read from a hidden probe padded by env(safe-area-inset-*),
  // sent to the app when it changes.
  const safeProbe = document.createElement('div');
  safeProbe.setAttribute('aria-hidden', 'true');
  safeProbe.style.cssText =
    'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.documentElement.appendChild(safeProbe);
  let safeSent = '';
  function sendSafeArea() {
    if (!started || !Module._ecto_safe_area) return;
    const style = getComputedStyle(safeProbe);
    const inset = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map(
      (p) => parseFloat(p) || 0);
    const key = inset.join(',');
    if (key === safeSent) return;
    safeSent = key;
    Module._ecto_safe_area(inset[0], inset[1], inset[2], inset[3]);
  }
  window.addEventListener('resize', sendSafeArea);
  window.addEventListener('orientationchange', sendSafeArea);

  // ---- the automation driver --------------------------------------------------------------
  const queue = [];
  let driving = false;
  const nextTick = () => new Promise((resolve) => setTimeout(resolve, 16));
  async function runQueue() {
    if (driving) return;
    driving = true;
    while (queue.length) {
      const { line, resolve } = queue.shift();
      while (!started && !failed) await nextTick();
      if (!started || !Module._ecto_drive) {
        resolve(JSON.stringify({ ok: false, error: 'the app is not running' }));
        continue;
      }
      // The page answers between frames, so work that only the browser finishes (an HTTP
      // answer) is waited for here, across frames, before `sync` itself runs.
      if (/^\s*sync\b/.test(line)) {
        const until = performance.now() + 10000;
        while (Module._ecto_pending() && performance.now() < until) await nextTick();
      }
      resolve(Module.ccall('ecto_drive', 'string', ['string'], [String(line)]));
    }
    driving = false;
  }
  window.ectometer = {
    drive(line) {
      return new Promise((resolve) => {
        queue.push({ line, resolve });
        runQueue();
      });
    },
    timing,
    // Whether the page holds a screen wake lock now, and whether the app asks for one.
    screenAwake: () => ({ wanted: wantAwake, held: !!wakeLock }),
    // Whether preferences are being written to the browser's storage now.
    storageBusy: () => flushing || flushAgain,
    // The asset packages and whether each is in place (for the tests and the measures).
    packages: () => packages.map((p) => ({ name: p.name, mounted: p.mounted, mountedAt: p.mountedAt ?? null })),
    // Logic steps (always 60 a second while the page is visible) and animation frames so far.
    frameCounts() {
      if (!started || !Module._ecto_logic_steps) return { steps: 0, frames: 0 };
      return { steps: Module._ecto_logic_steps(), frames: Module._ecto_display_frames() };
    },
  };

  // ---- the module -------------------------------------------------------------------------
  window.Module = {
    canvas,
    arguments: args,
    preRun: [mountStorage, waitForSettings, mountStartPackages],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        parts.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    instantiateWasm: (imports, receive) => {
      instantiate(imports)
        .then((r) => receive(r.instance, r.module))
        .catch((e) => loadFailed(e.message || String(e)));
      return {};
    },
    onAbort: (what) => {
      if (!failed) {
        showMessage(tr('Ectometer stopped because of an error ({what}).', { what }) + '\n' +
          tr('Reload the page to start again.'));
      }
    },
    ectoPage: {
      showError: showMessage,
      sceneContent,
      arrivesLater: (path) => laterFiles.has(path),
      // The browser's languages for the app's own choice (the site's setting reaches the app
      // through config.json, as every setting does).
      languages: () => browserLanguages().join(','),
      firstFrame() {
        started = true;
        afterFirstFrame();
        timing.firstFrame = performance.now();
        progress.style.width = '100%';
        loading.classList.add('done');
        // Faded out, then gone: not drawn, not hit, not read out by a screen reader.
        setTimeout(() => { loading.hidden = true; }, 400);
        canvas.focus();
        sendSafeArea();
      },
      openTab(url) {
        // With noopener the browser hands back no window, blocked or not: nothing to check.
        window.open(url, '_blank', 'noopener');
        return true;
      },
      share(text, path) {
        let file = null;
        if (path) {
          try {
            const bytes = Module.FS.readFile(path);
            Module.FS.unlink(path);
            file = new File([bytes], path.substring(path.lastIndexOf('/') + 1), { type: 'image/png' });
          } catch (e) {
            console.warn('Ectometer: share card not readable', e);
          }
        }
        if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
          navigator.share({ files: [file], text }).catch(() => {});
          return;
        }
        if (navigator.share) navigator.share({ text }).catch(() => {});
        else if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
        if (file) {
          const a = document.createElement('a');
          a.href = URL.createObjectURL(file);
          a.download = file.name;
          document.body.appendChild(a);
          a.click();
          a.remove();
          setTimeout(() => URL.revokeObjectURL(a.href), 10000);
        }
      },
      vibrate(ms) {
        return !!(navigator.vibrate && navigator.vibrate(ms));
      },
      flushStorage,
      keepAwake,
    },
    // The cost of each frame, for the measures (tests/web): the time the frame callback takes.
    preMainLoop: () => { timing.frameStart = performance.now(); },
    postMainLoop: () => {
      timing.frames += 1;
      timing.frameMs += performance.now() - timing.frameStart;
    },
  };

  window.addEventListener('error', (e) => {
    if (!started) loadFailed(e.message || 'a script failed');
  });

  // ---- the downloads, once the loading view is on screen ------------------------------------
  // The module and the first packages are a megabyte or two: started at once, they share a
  // phone's link with the page's style, icon and text, which then show late. So they start
  // once the loading view is on screen whole (its icon painted, as the browser reports it where
  // it can): a round trip later than the earliest possible, while the view appears at once. A
  // page opened hidden gets no paint: the timer starts it anyway.
  function startDownloads() {
    if (startDownloads.done) return;
    startDownloads.done = true;
    fetchWasm().catch(() => {});  // a failure is reported where the loader asks for it
    for (const p of atStart) startFetch(p, startProgress);
    const tag = document.createElement('script');
    tag.src = appScript;
    tag.onerror = () => loadFailed(appScript + ' did not load');
    document.body.appendChild(tag);
  }
  (function afterLoadingShown() {
    setTimeout(startDownloads, 1000);
    const icon = loading.querySelector('img');
    const nextFrames = () => requestAnimationFrame(() => requestAnimationFrame(startDownloads));
    if (!icon) {  // the bare page
      nextFrames();
      return;
    }
    icon.addEventListener('error', startDownloads);
    const reported = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
    if (reported.includes('largest-contentful-paint')) {
      const paints = new PerformanceObserver((list) => {
        if (!list.getEntries().some((e) => e.element === icon)) return;
        paints.disconnect();
        startDownloads();
      });
      paints.observe({ type: 'largest-contentful-paint', buffered: true });
    } else {
      (icon.decode ? icon.decode() : Promise.resolve()).catch(() => {}).then(nextFrames);
    }
  })();

  // ---- the service worker ---------------------------------------------------------------
  // A new build's worker that an earlier visit installed waits for this start: it takes over now,
  // before the app runs, and the page loads again from the new build, whole.
  const workers = serviceWorker && 'serviceWorker' in navigator && window.isSecureContext;
  if (workers) {
    navigator.serviceWorker.getRegistration().then((registration) => {
      if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return;
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
      registration.waiting.postMessage('ectometer-take-over');
    }).catch(() => {});
  }
  // After the first frame and the prefetch, so that its install (every file) neither competes
  // with what the first frame needs nor fetches a package a second time: the files the page has
  // just loaded come from the HTTP cache (their hashed names are kept for good).
  function registerServiceWorker() {
    if (!workers) return;
    navigator.serviceWorker.register(serviceWorker).catch(() => {});
  }
  function afterFirstFrame() {
    const fetched = packages.length ? prefetch() : Promise.resolve();
    Promise.race([fetched, waitMs(30000)]).then(registerServiceWorker);
  }
})();
