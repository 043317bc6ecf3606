// Keeps the browser game for offline play. The build writes this file next to the game with
// the build's version and the digest of each of its files filled in (web/stamp_build.cmake):
// a new build is a new version, so the browser sees a changed worker on the next visit,
// installs it, and that worker fetches the new files into a cache of its own before it drops
// the old one.
//
// The game is played from the cache: a visit never waits for the network, and plays with none.
// A new build is fetched while the old one is playing and is played from the next visit on.
//
// A build is kept whole or not at all: every file is checked against the digest the build
// wrote, and an install that meets bytes of another build (a host part-way through a deploy
// still sending the old game with the new page) gives up; the build in charge stays, whole,
// and a later visit installs again.
"use strict";

const kBuildVersion = "@TAVLON_BUILD_VERSION@";
// Each file this build keeps and the SHA-256 of its bytes.
const kAppFiles = {@TAVLON_APP_DIGESTS@};
const kCachePrefix = "tavlon-";
const kCacheName = kCachePrefix + kBuildVersion;
// The page is kept under the folder's own address, the one the player opens.
const kPageKey = "./";

function cacheKeyOf(file) {
  return file === "index.html" ? kPageKey : file;
}

async function digestOf(response) {
  const hash = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, "0")).join("");
}

// `file` with this build's bytes: the copy the browser's HTTP cache holds when the page has
// just fetched it (so a first visit downloads each file once, even from a host that sends no
// validators), else the host's; a copy of other bytes (an older build's, kept by the HTTP
// cache) is fetched again from the host, and if the host too sends other bytes the install
// gives up.
async function fetchWhole(file) {
  let seen = "";
  for (const cache of ["force-cache", "reload"]) {
    const response = await fetch(cacheKeyOf(file), { cache });
    if (!response.ok) {
      seen = `status ${response.status}`;
      continue;
    }
    const digest = await digestOf(response);
    if (digest === kAppFiles[file]) return response;
    seen = `bytes of SHA-256 ${digest.slice(0, 16)}...`;
  }
  throw new Error(`Tavlon: build ${kBuildVersion} not kept: the host sends ${file} with ${seen}, ` +
                  `not this build's ${kAppFiles[file].slice(0, 16)}...; the build in use stays`);
}

async function keepThisBuild() {
  const responses = await Promise.all(Object.keys(kAppFiles).map(async (file) => [file, await fetchWhole(file)]));
  // Only a whole build reaches the cache.
  const cache = await caches.open(kCacheName);
  try {
    await Promise.all(responses.map(([file, response]) => cache.put(cacheKeyOf(file), response)));
  } catch (error) {
    await caches.delete(kCacheName);
    throw error;
  }
}

async function dropOlderBuilds() {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(kCachePrefix) && name !== kCacheName)
                         .map((name) => caches.delete(name)));
}

self.addEventListener("install", (event) => {
  // A failed install leaves the older build in charge, whole.
  event.waitUntil(keepThisBuild().then(() => self.skipWaiting(), (error) => {
    console.error(error.message);
    throw error;
  }));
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
