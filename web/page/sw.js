// Ectometer's service worker: keeps the page, the WebAssembly, the assets and the icons in a
// cache named after the build, so the app starts without a network once it has loaded. A new
// build is a new cache name: installing it fills the new cache, activating it deletes the old.
const CACHE = 'ectometer-@BUILD_ID@';
const FILES = ['./', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'ectometer.js', 'ectometer.wasm',
  'ectometer.data', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('ectometer-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files from the cache (the page whatever its query); anything else, such as
// config.json, from the network, falling back to the last copy seen.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    if (cached) return cached;
    try {
      const answer = await fetch(request);
      if (answer.ok && url.pathname.endsWith('/config.json')) cache.put(request, answer.clone());
      return answer;
    } catch (error) {
      const old = await cache.match(request);
      if (old) return old;
      throw error;
    }
  }));
});
