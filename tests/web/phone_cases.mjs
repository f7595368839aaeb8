// The browser test's cases for the page's phone manners, each named on the command line of
// run_in_browser.mjs and run in a browser context of its own (a fresh profile: no stored
// preferences, no granted permissions):
//   store-refused  IndexedDB throws: the notice on screen and one log line, values kept in memory
//   store-full     every flush to IndexedDB fails: the same, at the first write
//   sound          the audio waits for a gesture (the trace does not), starts at the first tap and
//                  plays the music that began before it
//   sound-missing  a browser without Web Audio: one log line, and the app runs on
//   sound-undecodable  a browser that takes none of the clips' sound: one log line a clip, the same
//   safe-area      insets as a notched phone's (a CSS override of env(safe-area-inset-*)), portrait
//                  and landscape: the menu's controls (their orange) drawn inside the safe area only
//   wake-lock      the screen wake lock held on the AR screen and released back on the menu
//   wake-lock-missing  a browser without the wake lock API: the same run, no error
//   drawing-buffer the canvas's drawing buffer capped below a phone's pixel ratio of 3
//   memory         the page's memory does not grow over rounds of the screens
// Each case gets the driver's helpers ({ browser, origin, outDir, runCase, emulatePhone }) and
// returns whether it held, having printed its "ok"/"FAIL" line.
import { readFileSync } from "node:fs";
import { join } from "node:path";

// Scripts run in the page before its own: they break the browser's storage as a private mode or a
// full quota would.
const kRefusedStorage = () => {
  Object.defineProperty(window, "indexedDB", {
    configurable: true,
    get() { throw new DOMException("The user denied permission to access the database.", "SecurityError"); },
  });
};
const kFullStorage = () => {
  IDBObjectStore.prototype.put = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
};

async function inOwnContext(browser, run) {
  const context = await browser.createBrowserContext();
  try {
    return await run(context);
  } finally {
    await context.close();
  }
}

// The script checks the notice and the values; the log line is on the console exactly once (the
// trace's copy of a log line, "f=N log ...", aside).
function storeCase(script, breakStorage, said) {
  return ({ browser, origin, runCase }) =>
    inOwnContext(browser, async (context) => {
      const lines = [];
      const held = await runCase(context, origin, script, 0, false, false, true, { prepare: async (page) => {
        page.on("console", (message) => lines.push(message.text()));
        await page.evaluateOnNewDocument(breakStorage);
      } });
      const times = lines.filter((line) => !/^f=\d+ /.test(line) && line.includes(said)).length;
      if (times !== 1) console.log(`FAIL   ${script}: "${said}" said ${times} times, not once`);
      return held && times === 1;
    });
}

// The page opened live (no script) in a context of its own, with its console's lines kept.
async function openLive(context, origin, emulatePhone, query, prepare = null) {
  const page = await context.newPage();
  await emulatePhone(page, false);
  const lines = [];
  const errors = [];
  page.on("console", (message) => {
    lines.push(message.text());
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (failure) => errors.push(`page error: ${failure.message}`));
  if (prepare) await prepare(page);
  await page.goto(`${origin}/index.html?${query}`);
  return { page, lines, errors };
}

// Polls until check() gives a true value (at most 60 s); throws with what was awaited otherwise.
async function until(what, check) {
  const deadline = Date.now() + 60000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`no ${what} in 60 s`);
    await new Promise((wake) => setTimeout(wake, 100));
  }
}

function report(name, problems) {
  console.log(`${problems.length ? "FAIL" : "ok"}   ${name}`);
  for (const problem of problems) console.log(`       ${problem}`);
  return problems.length === 0;
}

async function soundCase({ browser, origin, emulatePhone }) {
  return inOwnContext(browser, async (context) => {
    const problems = [];
    const { page, lines, errors } = await openLive(context, origin, emulatePhone, "prefs=memory");
    const audioState = () => page.evaluate(() => document.documentElement.dataset.audio);
    try {
      await until('"sfx Audio/OpenInfo" in the trace', () => lines.some((l) => /^f=\d+ sfx Audio\/OpenInfo/.test(l)));
      if (!lines.some((l) => /^f=\d+ music play$/.test(l))) problems.push('no "music play" in the trace');
      const before = await audioState();
      if (before !== "waiting") problems.push(`the audio is "${before}" before any gesture, not "waiting"`);
      await page.touchscreen.tap(195, 420);
      await until("running audio after the tap", async () => (await audioState()) === "running");
      await until("the music playing", () => page.evaluate(() => Module.ardenoAudio.players.size > 0));
    } catch (failure) {
      problems.push(failure.message);
    }
    await page.close();
    if (errors.length > 0) problems.push(`console errors:\n  ${errors.join("\n  ")}`);
    return report("sound: the trace before the audio starts, the audio started by a tap", problems);
  });
}

// A browser without Web Audio (or one that takes none of the clips' sound): the log says so (once,
// or once a clip), and a tap and Escape still work, their sounds traced.
function soundMissingCase(name, breakAudio, said) {
  return ({ browser, origin, emulatePhone }) => inOwnContext(browser, async (context) => {
    const problems = [];
    const { page, lines, errors } = await openLive(context, origin, emulatePhone, "prefs=memory",
      (p) => p.evaluateOnNewDocument(breakAudio));
    try {
      await until('"sfx Audio/OpenInfo" in the trace', () => lines.some((l) => /^f=\d+ sfx Audio\/OpenInfo/.test(l)));
      await page.touchscreen.tap(195, 420);
      await page.keyboard.press("Escape");
      await until('"sfx Audio/PressBack" in the trace', () => lines.some((l) => /^f=\d+ sfx Audio\/PressBack/.test(l)));
      // The audio starts when the browser resumes its context after the tap, which a loaded machine
      // may answer only after the back step: wait for the line, then count it.
      await until(`"${said}" in the log`, () => lines.some((l) => !/^f=\d+ /.test(l) && l.includes(said)));
      const times = lines.filter((l) => !/^f=\d+ /.test(l) && l.includes(said)).length;
      if (times !== 1) problems.push(`"${said}" was said ${times} times, not once`);
    } catch (failure) {
      problems.push(failure.message);
    }
    await page.close();
    if (errors.length > 0) problems.push(`console errors:\n  ${errors.join("\n  ")}`);
    return report(`${name}: the app runs on without its sound`, problems);
  });
}

// Counts the pixels of a screenshot (PNG file) in the given rectangles (CSS pixels at the page's
// pixel ratio of 3) that have the controls' orange, decoding the image in a page of its own.
async function orangePixels(context, file, rects) {
  const page = await context.newPage();
  try {
    const data = `data:image/png;base64,${readFileSync(file).toString("base64")}`;
    return await page.evaluate(async (source, areas) => {
      const image = new Image();
      image.src = source;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const draw = canvas.getContext("2d");
      draw.drawImage(image, 0, 0);
      return areas.map(([x, y, w, h]) => {
        if (w <= 0 || h <= 0) return 0;
        const pixels = draw.getImageData(x * 3, y * 3, w * 3, h * 3).data;
        let count = 0;
        for (let i = 0; i < pixels.length; i += 4)
          if (pixels[i] > 150 && pixels[i] - pixels[i + 2] > 80) count++;
        return count;
      });
    }, data, rects);
  } finally {
    await page.close();
  }
}

// The phone's insets in CSS pixels (top, right, bottom, left), larger than a real notch's so that
// the menu's buttons would fall in them were they not respected.
const kInsets = { portrait: [60, 0, 170, 0], landscape: [0, 60, 21, 60] };

async function safeAreaCase({ browser, origin, outDir, runCase }) {
  return inOwnContext(browser, async (context) => {
    const problems = [];
    for (const orientation of ["portrait", "landscape"]) {
      const [top, right, bottom, left] = kInsets[orientation];
      const [width, height] = orientation === "landscape" ? [844, 390] : [390, 844];
      const inset = (css) => {
        document.addEventListener("DOMContentLoaded", () => {
          const style = document.createElement("style");
          style.textContent = `#safe-area { padding: ${css} !important; }`;
          document.head.appendChild(style);
        });
      };
      const css = `${top}px ${right}px ${bottom}px ${left}px`;
      const held = await runCase(context, origin, "tests/web/scripts/safe_area.ardeno", 0, false,
        orientation === "landscape", false, { prepare: (page) => page.evaluateOnNewDocument(inset, css) });
      if (!held) { problems.push(`the ${orientation} run failed`); continue; }
      const file = join(outDir, `safe_area${orientation === "landscape" ? "-landscape" : ""}-safe_area.png`);
      const bands = [[0, 0, width, top], [0, height - bottom, width, bottom], [0, 0, left, height],
        [width - right, 0, right, height]];
      const inside = [left, top, width - left - right, height - top - bottom];
      const [orangeInside, ...orangeInBands] = await orangePixels(context, file, [inside, ...bands]);
      if (orangeInside === 0) problems.push(`${orientation}: no control's orange inside the safe area`);
      if (orangeInBands.some((n) => n > 0)) problems.push(`${orientation}: controls under the insets (${orangeInBands} orange pixels in the top, bottom, left, right bands)`);
    }
    return report("safe-area: the controls inside the safe area of a notched phone", problems);
  });
}

// The wake lock's state (the page's data-wake-lock) at each of the script's screenshots: held on
// the AR screen, released back on the menu; without the API "unavailable" and no error.
function wakeLockCase(withApi) {
  return ({ browser, origin, runCase }) => inOwnContext(browser, async (context) => {
    const states = [];
    const hooks = {
      prepare: (page) => withApi ? null : page.evaluateOnNewDocument(() => { delete Navigator.prototype.wakeLock; }),
      atScreenshot: async (page, path) => {
        states.push(`${path}: ${await page.evaluate(() => document.documentElement.dataset.wakeLock)}`);
      },
    };
    const held = await runCase(context, origin, "tests/web/scripts/wake_lock.ardeno", 0, false, false, false, hooks);
    const expected = withApi ? ["scanning.png: held", "menu.png: released"]
      : ["scanning.png: unavailable", "menu.png: unavailable"];
    const problems = held ? [] : ["the script did not hold"];
    if (states.join(", ") !== expected.join(", ")) problems.push(`the wake lock was ${states.join(", ")}; expected ${expected.join(", ")}`);
    return report(`wake-lock${withApi ? "" : "-missing"}: the screen kept awake while scanning${withApi ? "" : " (no API: nothing)"}`, problems);
  });
}

// The drawing buffer of a phone at pixel ratio 3: capped at 2 pixels a CSS pixel (780x1688 for
// 390x844, and turned in landscape) for the frame rate; a tap still lands where the finger is.
async function drawingBufferCase({ browser, origin, emulatePhone }) {
  return inOwnContext(browser, async (context) => {
    const problems = [];
    for (const landscape of [false, true]) {
      const page = await context.newPage();
      await emulatePhone(page, landscape);
      const lines = [];
      page.on("console", (message) => lines.push(message.text()));
      await page.goto(`${origin}/index.html?prefs=memory`);
      try {
        await until('"sfx Audio/OpenInfo" in the trace', () => lines.some((l) => /^f=\d+ sfx Audio\/OpenInfo/.test(l)));
        const size = await page.evaluate(() => `${canvas.width}x${canvas.height}`);
        const expected = landscape ? "1688x780" : "780x1688";
        if (size !== expected) problems.push(`the drawing buffer is ${size}, not ${expected}`);
        if (!landscape) {
          // The information panel's "Got it" button, in CSS pixels.
          await page.touchscreen.tap(300, 580);
          await until("the panel closed by a tap on its button", () => lines.some((l) => /^f=\d+ sfx Audio\/PressBack/.test(l)));
        }
      } catch (failure) {
        problems.push(failure.message);
      }
      await page.close();
    }
    return report("drawing-buffer: capped at twice the CSS size on a phone of pixel ratio 3", problems);
  });
}

// A long session in short (tests/web/scripts/memory_rounds.ardeno): the program's allocated bytes
// and, after garbage collection, the JavaScript heap after the last of five rounds of screens are
// no larger than after the first, within a margin (allocations that come and go, the browser's own).
async function memoryCase({ browser, origin, runCase }) {
  return inOwnContext(browser, async (context) => {
    const sizes = {};
    const hooks = {
      atScreenshot: async (page, path) => {
        const session = await page.createCDPSession();
        await session.send("HeapProfiler.collectGarbage");
        const { JSHeapUsedSize } = await page.metrics();
        sizes[path] = { wasm: await page.evaluate(() => Module._ardeno_web_heap_bytes()), js: JSHeapUsedSize };
        await session.detach();
      },
    };
    const held = await runCase(context, origin, "tests/web/scripts/memory_rounds.ardeno", 0, false, false, false, hooks);
    const problems = held ? [] : ["the script did not hold"];
    const first = sizes["first_round.png"], last = sizes["last_round.png"];
    const mb = (bytes) => `${(bytes / 1048576).toFixed(1)} MB`;
    if (first && last) {
      if (last.wasm > first.wasm * 1.05 + 1048576) problems.push(`the program's heap grew from ${mb(first.wasm)} to ${mb(last.wasm)}`);
      if (last.js > first.js * 1.1 + 1048576) problems.push(`the JavaScript heap grew from ${mb(first.js)} to ${mb(last.js)}`);
      console.log(`       after the first and the last round: the program's heap ${mb(first.wasm)}, ${mb(last.wasm)}; JavaScript ${mb(first.js)}, ${mb(last.js)}`);
    }
    return report("memory: no growth over rounds of screens", problems);
  });
}

export const phoneCases = {
  "store-refused": storeCase("tests/web/scripts/store_refused.ardeno", kRefusedStorage,
    "the browser keeps no preferences for this page"),
  "store-full": storeCase("tests/web/scripts/store_full.ardeno", kFullStorage,
    "the preferences could not be saved in the browser's storage"),
  "sound": soundCase,
  "sound-missing": soundMissingCase("sound-missing",
    () => { delete window.AudioContext; delete window.webkitAudioContext; },
    "the app runs without sound (the browser offers no Web Audio)"),
  "sound-undecodable": soundMissingCase("sound-undecodable",
    () => { AudioContext.prototype.createBuffer = () => { throw new DOMException("no such sound", "NotSupportedError"); }; },
    "the sound Audio/Music cannot be played in this browser (no such sound)"),
  "safe-area": safeAreaCase,
  "wake-lock": wakeLockCase(true),
  "wake-lock-missing": wakeLockCase(false),
  "drawing-buffer": drawingBufferCase,
  "memory": memoryCase,
};
