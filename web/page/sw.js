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
// files only. A page from the server is shown only once the scripts and
// style sheets that it names are at hand (kept, or fetched first into a
// cache of their own); if one of them cannot be had, the kept page answers
// instead. So a visitor gets one version's files together. A new version
// installs itself in full or not at all, takes over at once and deletes the
// copies of earlier ones; the page asks for it on every visit.
'use strict';

const CACHE = '{{Cache}}';
const FILES = {{Files}};
const NAMED = new Set({{Named}});
// The files of a newer page than the kept one, fetched before it is shown.
const NEXT = `${CACHE}-next`;
// The scripts and style sheets that a page names.
const PARTS = /<(?:script\b[^>]*\ssrc|link\b[^>]*\srel="stylesheet"[^>]*\shref)="([^"]+)"/g;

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

async function keptOrFetched(request) {
  const copy = (await kept(request)) || (await (await caches.open(NEXT)).match(request, { ignoreSearch: true }));
  return copy || fetch(request);
}

// The page from the server once every script and style sheet it names is
// at hand; else the kept page, or without one the server's.
async function page(request) {
  const fresh = await fetch(request, { cache: 'no-cache' });
  if (!fresh.ok) return fresh;
  const names = [...(await fresh.clone().text()).matchAll(PARTS)].map((match) => match[1]);
  const next = await caches.open(NEXT);
  try {
    await Promise.all(
      names.map(async (name) => {
        const url = new URL(name, request.url);
        if (url.origin !== self.location.origin || (await kept(url.href)) || (await next.match(url.href))) return;
        const part = await fetch(url.href);
        if (!part.ok) throw new Error(`${name}: ${part.status}`);
        await next.put(url.href, part);
      }),
    );
  } catch {
    return (await kept(new Request('index.html'))) || fresh;
  }
  return fresh;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const file = fileOf(url);
  if (request.mode === 'navigate' || NAMED.has(file)) {
    const online = request.mode === 'navigate' ? page(request) : fetch(request, { cache: 'no-cache' });
    event.respondWith(
      online.catch(async () => {
        const copy = await kept(request);
        if (copy) return copy;
        if (request.mode === 'navigate') return (await kept(new Request('index.html'))) || Response.error();
        return Response.error();
      }),
    );
    return;
  }
  event.respondWith(keptOrFetched(request));
});
