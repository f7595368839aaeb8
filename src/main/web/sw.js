// Ardeno Catalogue's service worker: keeps the whole site (the page, the program, the preloaded and
// the late content) in a cache named by the site's version, so that the page opens offline after
// the first visit. The build writes the version and the file list (cmake/web_site.cmake). A new
// version fills its own cache while the old one still serves, takes over once complete (the next
// visit opens it) and removes the caches of older versions. Other requests (a script run by
// ?script=) go to the network.
"use strict";
const kVersion = "@SITE_VERSION@";
const kFiles = @SITE_FILES@;
const kPrefix = "ardeno-catalogue-";
const kCache = kPrefix + kVersion;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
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
