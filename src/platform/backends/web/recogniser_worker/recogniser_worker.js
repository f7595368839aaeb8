// The worker's side of the page's camera tracker (prepended to the recogniser's program). The page
// posts {pages: URL} once, then {picture: VideoFrame, time, generation} one at a time (the next only
// after the answer) and {reset: true} when the camera stops. Each frame's planes are copied once,
// as the camera gave them (the luma is the recogniser's grey), into this program's memory, the
// frame closed, the picture tracked, and answered with {text, generation, readMs, trackMs}: the
// light and the poses as text, and how long the copy and the tracking took. The page keeps its own
// copy of the frame to show. The pages' load is answered with {ready: true} or {failed: REASON}.
"use strict";
var Module = Module || {};
(function () {
  // The layouts the program reads as they are; any other frame is converted to RGBA on the copy.
  const kLayouts = { I420: 0, I420A: 0, NV12: 1 };
  const kRgba = 2;
  let ready = false;
  let pending = [];
  let heap = 0;
  let heapSize = 0;
  let readFailed = false;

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

  function answer(text, generation, readMs, trackMs) {
    postMessage({ text: text, generation: generation, readMs: readMs, trackMs: trackMs });
  }

  function track(frame, time, generation) {
    const started = performance.now();
    const layout = frame.format in kLayouts ? kLayouts[frame.format] : kRgba;
    const options = layout === kRgba ? { format: "RGBA" } : {};
    const width = frame.visibleRect.width;
    const height = frame.visibleRect.height;
    const space = frame.colorSpace;
    const fail = (failure) => {
      frame.close();
      if (!readFailed) postMessage({ failed: "the camera's pictures cannot be read (" + failure.message + ")" });
      readFailed = true;
      answer("", generation, 0, 0);
    };
    let copied;
    try {
      const size = frame.allocationSize(options);
      if (heapSize < size) {
        if (heap) _free(heap);
        heap = _malloc(size);
        heapSize = size;
      }
      copied = frame.copyTo(HEAPU8.subarray(heap, heap + size), options);
    } catch (failure) {
      fail(failure);
      return;
    }
    copied.then((planes) => {
      frame.close();
      const read = performance.now();
      const plane = (i) => planes[Math.min(i, planes.length - 1)];
      const text = UTF8ToString(_ardeno_recogniser_track(heap, layout, width, height, plane(0).offset,
        plane(0).stride, plane(1).offset, plane(1).stride, plane(2).offset, plane(2).stride,
        space.fullRange ? 1 : 0, space.matrix === "bt709" ? 1 : 0, time));
      answer(text, generation, read - started, performance.now() - read);
    }, fail);
  }

  function handle(message) {
    if (message.pages) load(message.pages);
    else if (message.reset) _ardeno_recogniser_reset();
    else if (message.picture) {
      if (ready) track(message.picture, message.time, message.generation);
      else {
        message.picture.close();
        answer("", message.generation, 0, 0);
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
