// The game's files kept for playing offline. scripts/web-app.mjs writes the build's
// fingerprint and file list into the copy beside the page, so every new build is a new
// worker with a cache of its own, and the old build's cache goes once it takes over.
// Online, every file comes from the network (a new build is never served stale); offline,
// from the cache of the last build this browser loaded.
const kBuild = '@BUILD@';
const kFiles = '@FILES@';
const kPrefix = 'bartender-';
const kCache = kPrefix + kBuild;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith(kPrefix) && key !== kCache)
                                    .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

async function FromCache(request) {
  const cache = await caches.open(kCache);
  const found = await cache.match(request, { ignoreSearch: true });
  // The page itself, asked for as the folder or with a query ("./", "?stats").
  return found ?? (request.mode === 'navigate' ? cache.match('index.html') : undefined);
}

async function Fetch(request) {
  try {
    const response = await fetch(request);
    if (response.ok) return response;
    return (await FromCache(request)) ?? response;
  } catch (error) {
    const cached = await FromCache(request);
    if (cached) return cached;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(Fetch(request));
});
