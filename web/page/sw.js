// The page's service worker: it keeps the site for use without a network.
// The build writes the cache's name, which changes with every file of the
// site, and the list of the files. Online every request goes to the server
// (asking it whether the browser's copy is still current), so a new version
// is what the next visit shows; the installed copy answers only when the
// server cannot be reached. A new version installs itself in full, takes
// over at once and deletes the copies of earlier ones.
'use strict';

const CACHE = '{{Cache}}';
const FILES = {{Files}};

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request, { cache: 'no-cache' }).catch(async () => {
      const cache = await caches.open(CACHE);
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      if (request.mode === 'navigate') return (await cache.match('index.html')) || Response.error();
      return Response.error();
    }),
  );
});
