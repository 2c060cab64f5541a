// Ectometer's service worker: keeps every file of one build (the page, the module, all asset
// packages, the icons) in a cache named after the build, so that after one visit the app and
// every skin start without a network.
//   - A build is kept whole or not at all: a new build's worker fills its own cache and waits;
//     the page hands over to it at its next start (page.js), never while it runs, so a page never
//     mixes two builds' files. The old cache goes when the new worker takes over.
//   - Files named by their content's hash cannot be stale, so the HTTP cache may serve them
//     (on a first visit the page has just fetched them); the few plain names (index.html, the
//     manifest, the icons) are fetched past the HTTP cache, so an old copy never fills a new build.
//   - config.json is the site's, not the build's: from the network first, the last copy seen
//     when the network fails or is slow.
// web/site.py fills in the build's id and its files.
const CACHE = 'ectometer-@BUILD_ID@';
const FILES = [/* @FILES@ */];
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;
const CONFIG_TIMEOUT_MS = 3000;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: HASHED.test(f) ? 'default' : 'reload' })))));
});

// The page asks for the hand-over when it starts and finds this worker waiting.
self.addEventListener('message', (event) => {
  if (event.data === 'ectometer-take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('ectometer-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// config.json from the network within the time-out, stored for the next offline start; the
// stored copy when the network fails or takes longer (the answer still updates the store).
async function config(request) {
  const cache = await caches.open(CACHE);
  const network = fetch(request).then((answer) => {
    if (answer.ok) cache.put(request, answer.clone());
    return answer;
  });
  network.catch(() => {});  // a late failure after the time-out is no one's error
  const late = new Promise((resolve) => setTimeout(resolve, CONFIG_TIMEOUT_MS));
  try {
    const first = await Promise.race([network, late]);
    if (first) return first;
  } catch (e) {
    // offline: the stored copy below
  }
  const stored = await cache.match(request, { ignoreSearch: true });
  if (stored) return stored;
  return network;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/config.json')) {
    event.respondWith(config(request));
    return;
  }
  event.respondWith(caches.open(CACHE).then(async (cache) =>
    (await cache.match(request, { ignoreSearch: request.mode === 'navigate' })) || fetch(request)));
});
