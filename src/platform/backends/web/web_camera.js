// The page's camera (prepended to the app's program): the rear camera through the browser's media
// devices, asked when the AR scan starts following its pages, shown to nobody directly. Its
// pictures go one at a time to the recogniser's Web Worker (ardeno-recogniser.js) as video frames
// (the track's own where the browser offers them), the newest as soon as the last is answered; the
// page keeps a second handle on each frame sent (the same picture, no copy), and the worker answers
// with the light and the poses only. The newest answer, with its frame, waits in `answer` for the
// camera tracker (web_camera_tracker.cpp) to take it once a frame; the renderer then has the frame
// uploaded into its texture by the graphics context (`upload`), so the picture drawn is the one the
// poses were computed for. Nothing here blocks: the camera's start and the worker's work end in
// callbacks.
"use strict";
var Module = Module || {};
Module.ardenoCamera = (function () {
  // The size asked of the camera: the recogniser's working resolution.
  const kWorkingWidth = 1280;
  const kWorkingHeight = 720;
  const camera = {
    // idle, asking, running, refused, missing, insecure, failed, unsupported
    state: "idle",
    failure: "",
    focusWanted: false,
    focusRefused: false,
    answer: null,
    answers: 0,  // pictures the worker has answered, for measurements
    pagesFailed: "",
  };
  let stream = null;
  let video = null;
  let worker = null;
  let busy = false;
  let generation = 0;
  let sent = null;  // the page's handle on the frame the worker is reading
  let shown = null;  // the frame of the answer taken, until the renderer uploads it

  function close(frame) {
    if (frame) frame.close();
    return null;
  }

  function startWorker() {
    if (worker) return;
    worker = new Worker("ardeno-recogniser.js");
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.failed !== undefined) {
        camera.pagesFailed = message.failed;
        return;
      }
      if (message.ready) return;
      busy = false;
      camera.answers++;
      if (message.generation === generation && sent) {
        if (camera.answer) close(camera.answer.picture);
        camera.answer = { text: message.text, picture: sent };
      } else {
        close(sent);
      }
      sent = null;
      // The next picture goes at once, so the recogniser follows the camera at its own pace
      // rather than the drawing's; the tracker shows the newest answer each frame.
      camera.pump();
    };
    worker.onerror = (event) => {
      camera.pagesFailed = "the recogniser cannot start (" + (event.message || "worker error") + ")";
      event.preventDefault();
    };
    worker.postMessage({ pages: "pages.trained" });
  }

  function applyFocus(track) {
    if (!camera.focusWanted) return;
    const offered = track.getCapabilities ? (track.getCapabilities().focusMode || []) : [];
    if (!offered.includes("continuous")) {
      camera.focusRefused = true;
      return;
    }
    track.applyConstraints({ advanced: [{ focusMode: "continuous" }] }).catch(() => {
      camera.focusRefused = true;
    });
  }

  function refusal(failure) {
    switch (failure && failure.name) {
      case "NotAllowedError":
      case "SecurityError":
        return "refused";
      case "NotFoundError":
      case "OverconstrainedError":
        return "missing";
      default:
        return "failed";
    }
  }

  // A copy of text in the program's memory, for the camera tracker to read and free.
  camera.newText = function (text) {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  };

  // Where the browser hands out the track's own frames, the newest one not sent yet waits in
  // `latest` (older ones are let go at once, so the camera never runs out of buffers): they come
  // in the camera's memory, which the worker copies without the graphics process. Elsewhere the
  // frames are taken from a video playing the stream, each new one once (`fresh`, where the
  // browser tells of each frame; else every free moment of the worker takes one).
  let latest = null;
  let fresh = true;
  function readTrack(track) {
    const reader = new MediaStreamTrackProcessor({ track: track }).readable.getReader();
    const asked = generation;
    const next = () =>
      reader.read().then(
        (result) => {
          if (result.done) return;
          if (asked !== generation) {
            result.value.close();
            reader.cancel().catch(() => {});
            return;
          }
          close(latest);
          latest = result.value;
          camera.pump();
          next();
        },
        () => {});
    next();
  }

  function playVideo(given) {
    // In the page but out of sight: some browsers play a video only there.
    video = document.createElement("video");
    video.muted = true;
    video.playsInline = true;
    video.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;pointer-events:none";
    video.srcObject = given;
    document.body.appendChild(video);
    video.play().catch(() => {});
    const playing = video;
    if (!playing.requestVideoFrameCallback) return;
    const next = () => {
      fresh = true;
      if (video === playing) playing.requestVideoFrameCallback(next);
    };
    playing.requestVideoFrameCallback(next);
  }

  // The newest frame not sent yet, or null.
  function takeFrame() {
    if (latest) {
      const frame = latest;
      latest = null;
      return frame;
    }
    if (!video || !fresh || video.readyState < 2 || video.videoWidth === 0) return null;
    fresh = !video.requestVideoFrameCallback;
    try {
      return new VideoFrame(video);
    } catch (failure) {
      return null;  // no picture to take yet
    }
  }

  camera.start = function () {
    if (camera.state === "asking" || camera.state === "running") return;
    if (!window.isSecureContext) {
      camera.state = "insecure";
      return;
    }
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      camera.state = "missing";
      return;
    }
    if (typeof VideoFrame === "undefined") {
      camera.state = "unsupported";
      camera.failure = "this browser hands out no video frames";
      return;
    }
    startWorker();
    camera.state = "asking";
    const asked = generation;
    navigator.mediaDevices
      .getUserMedia({
        audio: false,
        video: { facingMode: "environment", width: { ideal: kWorkingWidth }, height: { ideal: kWorkingHeight } },
      })
      .then((given) => {
        if (asked !== generation) {
          given.getTracks().forEach((t) => t.stop());
          return;
        }
        stream = given;
        if (typeof MediaStreamTrackProcessor !== "undefined") readTrack(stream.getVideoTracks()[0]);
        else playVideo(stream);
        camera.state = "running";
        applyFocus(stream.getVideoTracks()[0]);
      })
      .catch((failure) => {
        if (asked !== generation) return;
        camera.state = refusal(failure);
        camera.failure = failure && failure.message ? failure.message : String(failure);
      });
  };

  camera.stop = function () {
    generation++;
    if (stream) stream.getTracks().forEach((t) => t.stop());
    stream = null;
    if (video) {
      video.srcObject = null;
      video.remove();
    }
    video = null;
    latest = close(latest);
    if (camera.answer) close(camera.answer.picture);
    camera.answer = null;
    shown = close(shown);
    camera.state = "idle";
    if (worker) worker.postMessage({ reset: true });
  };

  // Sends the newest camera picture when the worker is free and the camera has shown a new one.
  camera.pump = function () {
    if (busy || camera.state !== "running") return;
    const frame = takeFrame();
    if (!frame) return;
    sent = frame.clone();
    busy = true;
    worker.postMessage({ picture: frame, time: performance.now() / 1000, generation: generation }, [frame]);
  };

  // Takes the waiting answer: its frame becomes the one to upload, its text is returned.
  camera.take = function () {
    const answer = camera.answer;
    camera.answer = null;
    close(shown);
    shown = answer.picture;
    return answer.text;
  };

  // Fills the texture bound to the renderer's 2D target with the taken answer's frame, then lets
  // the frame go. A frame the browser refuses to upload leaves the texture as it was; the reason
  // is returned.
  camera.upload = function () {
    if (!shown) return "";
    let failure = "";
    try {
      GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, shown);
    } catch (refused) {
      failure = refused.message || String(refused);
    }
    shown = close(shown);
    return failure;
  };
  return camera;
})();
