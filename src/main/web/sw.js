// Ardeno Catalogue's service worker: keeps the whole site (the page, the program, the preloaded and
// the late content) in a cache named by the site's version, so that the page opens offline after
// the first visit. The build writes the version and the file list (cmake/web_site.cmake). A new
// version fills its own cache while the old one still serves; once complete it waits, and takes
// over when the page asks (index.html, as it opens, before its program starts) or when no page of
// the old version is left, removing the caches of older versions. Other requests (a script run by
// ?script=) go to the network.
"use strict";
const kVersion = "@SITE_VERSION@";
const kFiles = @SITE_FILES@;
const kPrefix = "ardeno-catalogue-";
const kCache = kPrefix + kVersion;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(kPrefix) && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's own address carries the query that becomes the command line: one cached page serves all.
  const options = { ignoreSearch: request.mode === "navigate" };
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(request, options))
    .then((hit) => hit || fetch(request)));
});
