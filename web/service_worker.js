// Keeps the browser game for offline play. The build writes this file next to the game with
// the build's version and the game's files filled in (web/stamp_build.cmake): a new build is a
// new version, so the browser sees a changed worker on the next visit, installs it, and that
// worker fetches the new files into a cache of its own before it drops the old one.
//
// The game is played from the cache: a visit never waits for the network, and plays with none.
// A new build is fetched while the old one is playing and is played from the next visit on.
"use strict";

const kBuildVersion = "@TAVLON_BUILD_VERSION@";
const kAppFiles = [@TAVLON_APP_FILES@];
const kCachePrefix = "tavlon-";
const kCacheName = kCachePrefix + kBuildVersion;
// The page is kept under the folder's own address, the one the player opens.
const kPageKey = "./";

function cacheKeyOf(file) {
  return file === "index.html" ? kPageKey : file;
}

// Every file of this build, revalidated with the server ("no-cache"), so a browser's HTTP
// cache cannot slip an older build's file into this build's cache.
async function keepThisBuild() {
  const cache = await caches.open(kCacheName);
  await Promise.all(kAppFiles.map(async (file) => {
    const response = await fetch(file, { cache: "no-cache" });
    if (!response.ok) throw new Error(`Tavlon: ${file} could not be fetched (${response.status})`);
    await cache.put(cacheKeyOf(file), response);
  }));
}

async function dropOlderBuilds() {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(kCachePrefix) && name !== kCacheName)
                         .map((name) => caches.delete(name)));
}

self.addEventListener("install", (event) => {
  // A failed fetch fails the install: the older build stays in charge, whole.
  event.waitUntil(keepThisBuild().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(dropOlderBuilds().then(() => self.clients.claim()));
});

async function fromCache(request) {
  const cache = await caches.open(kCacheName);
  const key = request.mode === "navigate" ? kPageKey : request;
  const kept = await cache.match(key, { ignoreSearch: true });
  return kept || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromCache(request));
});
