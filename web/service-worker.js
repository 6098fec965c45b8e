// The page's service worker: keeps one build's files (page, style, scripts, module, font, icons,
// manifest) in a cache named after that build, and answers the page's requests from it, so the
// game opens and plays without the network and a page never runs files of two builds.
//
// Cache first, not network first: a page whose files came half from the network and half from
// the cache could mix two builds, and on a slow connection the cache answers at once. Updates
// still arrive: the browser fetches this script again on every visit, and a new build changes
// it (its version and file digests below are written when the build is made).
//   install   fetch every file of the build, check it against its digest, keep it;
//   activate  delete every other build's cache and take over the open pages;
//   message   'update-now' from a page that has all its files: the new build may take over at
//             once, unless other pages are open, which might still be loading files.
'use strict';

const VERSION = '@BUILD_VERSION@';
// File name -> SHA-256 of its bytes in this build.
const FILES = /* @BUILD_FILES@ */ {};
// This game's names, among the files of the build: its caches' prefix.
importScripts('game-config.js');
const PREFIX = self.__breloGameConfig.cachePrefix;
const CACHE = PREFIX + VERSION;

const hex = (buffer) =>
  [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

async function keepBuild() {
  const cache = await caches.open(CACHE);
  try {
    for (const [name, digest] of Object.entries(FILES)) {
      // Past the browser's HTTP cache, which may still hold the previous build's file.
      const response = await fetch(new Request(name, {cache: 'reload'}));
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      // A server caught half-way through an update serves files of two builds: refuse them and
      // keep the build in use; the browser tries again on the next visit.
      if (
        hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer())) !== digest
      ) {
        throw new Error(`${name} is not the file of build ${VERSION}`);
      }
      await cache.put(name, response);
    }
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener('install', (event) => event.waitUntil(keepBuild()));

self.addEventListener('activate', (event) =>
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  ),
);

self.addEventListener('message', (event) => {
  if (event.data !== 'update-now') return;
  event.waitUntil(
    self.clients.matchAll({type: 'window'}).then((pages) => {
      if (pages.length <= 1) return self.skipWaiting();
      return undefined;
    }),
  );
});

// The folder this worker serves; its files are named relative to it.
const base = new URL('./', self.location).pathname;

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (
    request.method !== 'GET' ||
    url.origin !== self.location.origin ||
    !url.pathname.startsWith(base)
  ) {
    return;
  }
  let name = url.pathname.slice(base.length);
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!Object.hasOwn(FILES, name)) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(name))
      .then((cached) => cached || fetch(request)),
  );
});
