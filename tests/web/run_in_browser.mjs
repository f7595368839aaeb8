// Runs automation scripts in the web build in the system's Chromium (headless, WebGL 2 on the
// software rasteriser) emulating a phone: 390x844 CSS pixels (844x390 in landscape), pixel ratio 3,
// touch. The site
// folder is served on 127.0.0.1 with the tests folder under /tests/; each page is opened as
// index.html?script=SCRIPT&prefs=memory&hold-screenshots (without &prefs=memory for a case marked
// @stored, which keeps the browser profile's store across cases; and &full-unlock when the script's
// "# args:" line asks for --full-unlock, as its desktop run does), every "screenshot: PATH" line is
// answered with a screenshot of the page (written to the output folder) and ardenoResume(), and
// the run ends at "script: exit N". A case holds when N is the expected status and the console
// shows no error (unless the case expects one).
// The case "live" opens the page without a script and drives the real-time app as a person would:
// the panel that opens by itself closes on Escape, a finger's tap on the menu plays the tap sound,
// and the browser's back step is one escape (the exit confirmation) that stays on the page; the
// page's screenshot then goes to the output folder.
// The cases of the page's phone manners (sound, storage, safe area, wake lock, memory) are in
// phone_cases.mjs, named by themselves on the command line; the case "sizes" (the main screens at
// phone and tablet sizes) is in sizes_case.mjs. ARDENO_WEB_CAMERA=FILE gives the browser a fake
// camera that plays FILE (.y4m, looping) and lets the page use it; ARDENO_WEB_CAMERA=refused gives
// it a fake camera that the page is refused.
// Usage: node run_in_browser.mjs SITE_DIR TESTS_DIR OUT_DIR CASE... with CASE = live, sizes, a
// name from phone_cases.mjs, or
// CASE = SCRIPT=STATUS[!][@landscape][@stored], SCRIPT as the page is given it
// (tests/scripts/menu_screen.ardeno), "!" when the console is expected to show an error. ARDENO_WEB_CONSOLE=1 echoes
// the pages' consoles.
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { basename, join } from "node:path";
import puppeteer from "puppeteer-core";
import { isContentCase, runContentCase } from "./content_cases.mjs";
import { phoneCases } from "./phone_cases.mjs";
import { sizesCase } from "./sizes_case.mjs";
import { launchChromium, serveFolders } from "./static_site.mjs";

const [siteDir, testsDir, outDir, ...cases] = process.argv.slice(2);
const kPageTimeoutMs = 180000;

// A content case may answer some paths itself (a refusal, another version of a file).
let intercept = null;

// The page's query for a script: the throw-away store, held screenshots, and the script's own
// "# args:" of its desktop run.
function query(name, stored) {
  let text = `script=${encodeURIComponent(name)}${stored ? "" : "&prefs=memory"}&hold-screenshots`;
  const file = name.startsWith("tests/") ? join(testsDir, name.slice(6)) : null;
  if (file && existsSync(file)) {
    const args = /^# args: (.*)$/m.exec(readFileSync(file, "utf8").split("\n")[0]);
    if (args && args[1].split(/\s+/).includes("--full-unlock")) text += "&full-unlock";
  }
  return text;
}

// hooks.prepare(page) runs before the page is opened (an init script, say; another viewport);
// hooks.atScreenshot(page, path) while the page holds at a screenshot; hooks.label names the run
// in its screenshots' names and its line (a size, say).
async function runCase(browser, origin, name, expected, errorExpected, landscape, stored, hooks = {}) {
  const page = await browser.newPage();
  await emulatePhone(page, landscape);
  if (hooks.prepare) await hooks.prepare(page);
  const errors = [];
  const shots = [];
  let finish;
  const finished = new Promise((resolveFinish) => { finish = resolveFinish; });
  // Console lines are handled one after the other, so a screenshot is taken before the next line.
  let queue = Promise.resolve();
  page.on("console", (message) => {
    const text = message.text();
    if (process.env.ARDENO_WEB_CONSOLE) console.log(`  [${message.type()}] ${text}`);
    if (message.type() === "error") errors.push(text);
    queue = queue.then(async () => {
      const shot = /^screenshot: (.+)$/.exec(text);
      if (shot) {
        const file = join(outDir, `${basename(name, ".ardeno")}${landscape ? "-landscape" : ""}${hooks.label ? `-${hooks.label}` : ""}-${basename(shot[1])}`);
        await page.screenshot({ path: file });
        shots.push(file);
        if (hooks.atScreenshot) await hooks.atScreenshot(page, shot[1]);
        await page.evaluate(() => window.ardenoResume());
      }
      const exit = /^script: exit (\d+)$/.exec(text);
      if (exit) finish(Number(exit[1]));
    });
  });
  // A page that stops on an error prints no exit line: the case ends there.
  page.on("pageerror", (failure) => {
    errors.push(`page error: ${failure.message}`);
    finish("none (the page stopped)");
  });
  const timer = setTimeout(() => finish("timeout"), kPageTimeoutMs);
  await page.goto(`${origin}/index.html?${query(name, stored)}`);
  const status = await finished;
  clearTimeout(timer);
  await queue;
  await page.close();
  const problems = [];
  if (status !== expected) problems.push(`exit ${status}, expected ${expected}`);
  if (errorExpected && errors.length === 0) problems.push("the console shows no error");
  if (!errorExpected && errors.length > 0) problems.push(`console errors:\n  ${errors.join("\n  ")}`);
  console.log(`${problems.length ? "FAIL" : "ok"}   ${name}${landscape ? " in landscape" : ""}${hooks.label ? ` at ${hooks.label}` : ""}${stored ? " on the stored preferences" : ""} (exit ${status}${shots.length ? `, ${shots.length} screenshot(s)` : ""})`);
  for (const problem of problems) console.log(`       ${problem}`);
  return problems.length === 0;
}

async function emulatePhone(page, landscape) {
  const [width, height] = landscape ? [844, 390] : [390, 844];
  await page.emulate({
    viewport: { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: landscape },
    userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
  });
}

async function runLive(browser, origin) {
  const page = await browser.newPage();
  await emulatePhone(page, false);
  const lines = [];
  const errors = [];
  const waiters = [];
  page.on("console", (message) => {
    const text = message.text();
    if (process.env.ARDENO_WEB_CONSOLE) console.log(`  [${message.type()}] ${text}`);
    if (message.type() === "error") errors.push(text);
    lines.push(text);
    for (const w of waiters.splice(0)) w();
  });
  page.on("pageerror", (failure) => errors.push(`page error: ${failure.message}`));
  // Waits for a trace line containing text after the line index `from`; returns its index.
  async function traced(text, from) {
    const deadline = Date.now() + 60000;
    for (;;) {
      const at = lines.findIndex((line, i) => i > from && /^f=\d+ /.test(line) && line.includes(text));
      if (at >= 0) return at;
      if (Date.now() > deadline) throw new Error(`no "${text}" in the trace`);
      await new Promise((wake) => { waiters.push(wake); setTimeout(wake, 500); });
    }
  }
  const problems = [];
  try {
    const start = `${origin}/index.html?prefs=memory`;
    await page.goto(start);
    let at = await traced("sfx Audio/OpenInfo", -1);
    await page.keyboard.press("Escape");
    at = await traced("sfx Audio/PressBack", at);
    await new Promise((wake) => setTimeout(wake, 1000));  // the panel fades out
    await page.touchscreen.tap(195, 330);
    at = await traced("sfx Audio/Tap", at);
    await page.goBack();
    at = await traced("sfx Audio/PressBack", at);
    if (!page.url().startsWith(start)) problems.push(`the back step left the page for ${page.url()}`);
    await page.screenshot({ path: join(outDir, "live-exit-confirmation.png") });
  } catch (failure) {
    problems.push(failure.message);
  }
  await page.close();
  if (errors.length > 0) problems.push(`console errors:\n  ${errors.join("\n  ")}`);
  console.log(`${problems.length ? "FAIL" : "ok"}   live: Escape, a tap and the back step`);
  for (const problem of problems) console.log(`       ${problem}`);
  return problems.length === 0;
}

mkdirSync(outDir, { recursive: true });
// The site at the top, the tests folder under /tests/.
const site = await serveFolders([["/", siteDir], ["/tests/", testsDir]], (path) => intercept && intercept(path));
const origin = site.origin;
const args = [];
const camera = process.env.ARDENO_WEB_CAMERA;
if (camera === "refused") args.push("--use-fake-device-for-media-stream", "--deny-permission-prompts");
else if (camera) args.push("--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream", `--use-file-for-fake-video-capture=${camera}`);
const chromium = await launchChromium(puppeteer, { args, protocolTimeout: kPageTimeoutMs });
const browser = chromium.browser;
let failed = 0;
try {
  for (const entry of cases) {
    if (entry === "live") {
      if (!(await runLive(browser, origin))) failed++;
      continue;
    }
    if (entry === "sizes") {
      if (!(await sizesCase({ browser, origin, runCase }))) failed++;
      continue;
    }
    if (isContentCase(entry)) {
      if (!(await runContentCase(entry, browser, origin, emulatePhone, (answer) => { intercept = answer; }))) failed++;
      continue;
    }
    if (entry in phoneCases) {
      if (!(await phoneCases[entry]({ browser, origin, outDir, runCase, emulatePhone }))) failed++;
      continue;
    }
    const m = /^(.+)=(\d+)(!?)(@landscape)?(@stored)?$/.exec(entry);
    if (!(await runCase(browser, origin, m[1], Number(m[2]), m[3] === "!", m[4] !== undefined, m[5] !== undefined))) failed++;
  }
} finally {
  await chromium.close();
  site.close();
}
console.log(`${cases.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
