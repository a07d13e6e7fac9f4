// The offline copy of the game. The build puts `Build` in front of this file: its version (a
// hash of every file it lists) and each file with its hash. Each build's files are kept
// together in one cache named after the worker's scope and the version, and are only ever
// served together, so a page never mixes the script of one build with the WebAssembly of
// another. Copies of the game under other paths of the same site have caches of their own,
// which this worker leaves alone.
'use strict';

const Scope = new URL(self.registration.scope);
const CachePrefix = `purrholm:${Scope.pathname}:`;
const CacheName = `${CachePrefix}${Build.version}`;
const PageFile = 'index.html';
const BuildFileNames = new Set(Build.files.map((file) => file.name));

// A file that does not match its hash (the server was mid-update) fails the install, and the
// browser keeps the previous build and tries again later.
self.addEventListener('install', (event) => {
  event.waitUntil(keepBuildFiles());
});

async function keepBuildFiles() {
  const cache = await caches.open(CacheName);
  try {
    await Promise.all(Build.files.map(async ({ name, integrity }) =>
      cache.put(name, await fetchOfBuild(name, integrity))));
  } catch (error) {
    await caches.delete(CacheName);
    throw error;
  }
}

// The page installs the worker once it has drawn a frame, so every file it lists (the page,
// its script and icon, the game's three files) is still in the browser's HTTP cache, stale or
// not. Each is taken from there, but only when it is this build's: after an update the cache
// may well hold the previous build's. Anything else is fetched anew. The page is held under the address it was opened at, mostly the scope's; a
// file the cache does not hold is not fetched there and then, but fresh below.
async function fetchOfBuild(name, integrity) {
  const held = name === PageFile ? [self.registration.scope, name] : [name];
  for (const url of held) {
    try {
      return await fetchWhole(new Request(url, { integrity, cache: 'only-if-cached', mode: 'same-origin' }));
    } catch (error) {
      // not there, or not this build's
    }
  }
  return fetchWhole(new Request(name, { integrity, cache: 'reload' }));
}

// The hash is checked by fetch itself: a file that does not match it rejects.
async function fetchWhole(request) {
  const response = await fetch(request);
  if (!response.ok) throw new Error(`${request.url}: ${response.status}`);
  return response;
}

// The page says when it has all it needs; until then a new build waits.
self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

// Once this build is the one in charge, the scope's older copies go: those named as above,
// and those of builds from before the scope was in the name, `purrholm-<version>` for every
// copy on the site alike; of those, the scope's own are the ones that hold its page.
const UnscopedCacheName = /^purrholm-[0-9a-f]{16}$/;

self.addEventListener('activate', (event) => {
  event.waitUntil(deleteOlderCopies());
});

async function deleteOlderCopies() {
  const names = await caches.keys();
  const older = await Promise.all(names.map(async (name) => name !== CacheName &&
    (name.startsWith(CachePrefix) || await isUnscopedCopyOfScope(name))));
  await Promise.all(names.filter((name, i) => older[i]).map((name) => caches.delete(name)));
}

async function isUnscopedCopyOfScope(name) {
  if (!UnscopedCacheName.test(name)) return false;
  const cache = await caches.open(name);
  return Boolean(await cache.match(new URL(PageFile, Scope).href));
}

self.addEventListener('fetch', (event) => {
  const name = buildFileName(event.request);
  if (name) event.respondWith(fromCache(name, event.request));
});

// The build file a request asks for, or null for anything else (left to the network).
function buildFileName(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== Scope.origin || !url.pathname.startsWith(Scope.pathname)) return null;
  let name = url.pathname.slice(Scope.pathname.length);
  if (name === '' && request.mode === 'navigate') name = PageFile;
  return BuildFileNames.has(name) ? name : null;
}

async function fromCache(name, request) {
  return (await caches.match(name, { cacheName: CacheName })) || fetch(request);
}
