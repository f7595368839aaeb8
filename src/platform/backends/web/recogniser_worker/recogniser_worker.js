// The worker's side of the page's camera tracker (prepended to the recogniser's program). The page
// posts {pages: URL} once, then {picture: ImageBitmap, time, generation} one at a time (the next only after
// the answer) and {reset: true} when the camera stops. Each picture is read into RGBA here, off
// the page's thread, tracked, and answered with {text, width, height, pixels, generation}, the RGBA bytes
// handed back as a transferable ArrayBuffer for the page to show behind the 3D view; the pages'
// load is answered with {ready: true} or {failed: REASON}.
"use strict";
var Module = Module || {};
(function () {
  let ready = false;
  let pending = [];
  let canvas = null;
  let context = null;
  let heap = 0;
  let heapSize = 0;

  function load(url) {
    fetch(url)
      .then((response) => {
        if (!response.ok) throw new Error(url + ": HTTP " + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => {
        FS.writeFile("/pages.trained", new Uint8Array(bytes));
        const failure = ccall("ardeno_recogniser_load", "number", ["string"], ["/pages.trained"]);
        if (failure) throw new Error(UTF8ToString(failure));
        ready = true;
        postMessage({ ready: true });
      })
      .catch((failure) => postMessage({ failed: failure.message }));
  }

  function track(picture, time, generation) {
    const width = picture.width;
    const height = picture.height;
    if (!canvas || canvas.width !== width || canvas.height !== height) {
      canvas = new OffscreenCanvas(width, height);
      context = canvas.getContext("2d", { willReadFrequently: true });
    }
    context.drawImage(picture, 0, 0);
    picture.close();
    const pixels = context.getImageData(0, 0, width, height).data;
    if (heapSize < pixels.length) {
      if (heap) _free(heap);
      heap = _malloc(pixels.length);
      heapSize = pixels.length;
    }
    HEAPU8.set(pixels, heap);
    const text = UTF8ToString(_ardeno_recogniser_track(heap, width, height, time));
    postMessage({ text: text, width: width, height: height, pixels: pixels.buffer, generation: generation },
      [pixels.buffer]);
  }

  function handle(message) {
    if (message.pages) load(message.pages);
    else if (message.reset) _ardeno_recogniser_reset();
    else if (message.picture) {
      if (ready) track(message.picture, message.time, message.generation);
      else {
        message.picture.close();
        postMessage({ text: "", width: 0, height: 0, pixels: null, generation: message.generation });
      }
    }
  }

  // Messages that arrive before the program has started wait for it.
  Module.onRuntimeInitialized = function () {
    const waiting = pending;
    pending = null;
    waiting.forEach(handle);
  };
  self.onmessage = function (event) {
    if (pending) pending.push(event.data);
    else handle(event.data);
  };
})();
