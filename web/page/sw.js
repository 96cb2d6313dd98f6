// The page's service worker: it keeps one version of the site for use
// without a network. The build writes the cache's name, which changes with
// every file of the site, the list of the files and those among them that
// keep their names (the page, the manifest); every other file's name carries
// a hash of its content, so a file of that name is always the same bytes.
//
// Online the page and the manifest come from the server (asking it whether
// the browser's copy is still current), so a new version is what the next
// visit shows, and the page names its own version's files: those are taken
// from the kept copy when it has them, else from the server. Without a
// network the kept copy answers for the page too, and it names the kept
// files only. So a visitor gets one version's files together, or none. A
// new version installs itself in full or not at all, takes over at once and
// deletes the copies of earlier ones; the page asks for it on every visit.
'use strict';

const CACHE = '{{Cache}}';
const FILES = {{Files}};
const NAMED = new Set({{Named}});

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

// The file's name as the list has it: "./" for the site's folder.
function fileOf(url) {
  const scope = new URL(self.registration.scope);
  const path = url.pathname.slice(scope.pathname.length);
  return path === '' ? './' : path;
}

async function kept(request) {
  const cache = await caches.open(CACHE);
  return cache.match(request, { ignoreSearch: true });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const file = fileOf(url);
  if (request.mode === 'navigate' || NAMED.has(file)) {
    event.respondWith(
      fetch(request, { cache: 'no-cache' }).catch(async () => {
        const copy = await kept(request);
        if (copy) return copy;
        if (request.mode === 'navigate') return (await kept(new Request('index.html'))) || Response.error();
        return Response.error();
      }),
    );
    return;
  }
  event.respondWith(kept(request).then((copy) => copy || fetch(request)));
});
