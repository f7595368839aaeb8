// The web build's content cases for run_in_browser.mjs, each in a browser context of its own (no
// stored site, no service worker from another case):
// "first-screen": the first frame is drawn before any car model is asked for, and the late content
//   then arrives (the page's wait for it settles without a reason);
// "offline": after a first visit the service worker holds the site; with the network gone a reload
//   draws the first screen again, and the late content and the recogniser's files come from the
//   stored site;
// "late-content-refused": the server refuses the late content, and the scene switch stays on the
//   menu with its one error line and a usable menu, the page offering to try again; once the
//   server answers again the next tap goes on to the catalogue and the page's message goes
//   (tests/web/scripts/late_content_refused.ardeno);
// "new-version": a rebuilt site (another version in sw.js) is stored beside the old one, takes
//   over as the page next opens, and the old version's cache is gone.
const kWaitMs = 120000;

// Polls a test in the page; a page that is navigating meanwhile counts as not yet.
async function until(page, test, what, ...args) {
  const deadline = Date.now() + kWaitMs;
  while (!(await page.evaluate(test, ...args).catch(() => false))) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((wake) => setTimeout(wake, 100));
  }
}

const firstFrameShown = () => performance.getEntriesByName("ardeno-first-frame").length > 0;

// Opens the page in a fresh context; console errors and page errors are collected.
async function open(browser, emulatePhone, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await emulatePhone(page, false);
  const errors = [];
  const lines = [];
  page.on("console", (message) => {
    if (process.env.ARDENO_WEB_CONSOLE) console.log(`  [${message.type()}] ${message.text()}`);
    if (message.type() === "error") errors.push(message.text());
    lines.push(message.text());
  });
  page.on("pageerror", (failure) => errors.push(`page error: ${failure.message}`));
  await page.goto(url);
  return { context, page, errors, lines };
}

async function firstScreen(browser, origin, emulatePhone) {
  const { context, page, errors } = await open(browser, emulatePhone, `${origin}/index.html?prefs=memory`);
  const problems = [];
  await until(page, firstFrameShown, "the first frame");
  const early = await page.evaluate(() => {
    const shown = performance.getEntriesByName("ardeno-first-frame")[0].startTime;
    return performance.getEntriesByType("resource")
      .filter((r) => r.name.includes("/content/models/") && r.startTime < shown).map((r) => r.name);
  });
  if (early.length) problems.push(`models asked for before the first frame: ${early.join(", ")}`);
  const reason = await page.evaluate(() => Module.ardenoLateContent());
  if (reason !== "") problems.push(`the late content did not arrive: ${reason}`);
  await context.close();
  return [...problems, ...errors.map((e) => `console error: ${e}`)];
}

async function offline(browser, origin, emulatePhone) {
  const { context, page, errors } = await open(browser, emulatePhone, `${origin}/index.html?prefs=memory`);
  await until(page, firstFrameShown, "the first frame");
  await until(page, () => navigator.serviceWorker.controller !== null, "the service worker to take over");
  await page.setOfflineMode(true);
  await page.reload();
  const problems = [];
  await until(page, firstFrameShown, "the first frame offline");
  const reason = await page.evaluate(() => Module.ardenoLateContent());
  if (reason !== "") problems.push(`the late content did not come from the stored site: ${reason}`);
  // Every late file and the AR scan's worker and trained pages (fetched only when the scan opens)
  // are stored; asked of the cache itself, as the service worker's own fetches do not go offline
  // with the page.
  const late = await page.evaluate(() => fetch("content-late.json").then((r) => r.json()));
  const files = ["ardeno-recogniser.js", "ardeno-recogniser.wasm", "pages.trained",
    ...late.files.map((f) => `content/${f.path}`)];
  for (const file of files) {
    const stored = await page.evaluate((url) => caches.match(url).then((hit) => hit !== undefined), file);
    if (!stored) problems.push(`${file} is not in the stored site`);
  }
  await context.close();
  return [...problems, ...errors.map((e) => `console error: ${e}`)];
}

async function refused(browser, origin, emulatePhone, intercept) {
  // Refused until the page has said so; the script then waits a while and taps again.
  let refusing = true;
  intercept((path) => (refusing && path.startsWith("/content/") ? { status: 503 } : null));
  try {
    const script = "tests/web/scripts/late_content_refused.ardeno";
    const { context, page, errors, lines } =
      await open(browser, emulatePhone, `${origin}/index.html?script=${script}&prefs=memory`);
    await until(page, () => document.getElementById("message").textContent !== "", "the page's message");
    const said = await page.evaluate(() => document.getElementById("message").textContent);
    refusing = false;
    const deadline = Date.now() + kWaitMs;
    while (!lines.some((l) => /^script: exit \d+$/.test(l)) && Date.now() < deadline)
      await new Promise((wake) => setTimeout(wake, 100));
    const problems = [];
    const exit = lines.find((l) => /^script: exit \d+$/.test(l));
    if (exit !== "script: exit 0") problems.push(`${exit ?? "no exit line"}, expected script: exit 0`);
    if (!said.includes("HTTP 503") || !said.includes("tap again")) problems.push(`the page said "${said}"`);
    const message = await page.evaluate(() => document.getElementById("message").textContent);
    if (message !== "") problems.push(`after the retry the page still says "${message}"`);
    await context.close();
    // The browser itself reports each refused request on the console.
    const others = errors.filter((e) => !e.startsWith("Failed to load resource: the server responded with a status of 503"));
    return [...problems, ...others.map((e) => `console error: ${e}`)];
  } finally {
    intercept(null);
  }
}

async function newVersion(browser, origin, emulatePhone, intercept) {
  const { context, page, errors } = await open(browser, emulatePhone, `${origin}/index.html?prefs=memory`);
  const problems = [];
  try {
    await until(page, firstFrameShown, "the first frame");
    await until(page, () => navigator.serviceWorker.controller !== null, "the service worker to take over");
    // The rebuilt site: the same files under another version.
    const [stored] = await page.evaluate(() => caches.keys());
    const version = stored.slice("ardeno-catalogue-".length);
    const next = `${stored}-next`;
    const worker = (await (await fetch(`${origin}/sw.js`)).text()).replace(`"${version}"`, `"${version}-next"`);
    intercept((path) => (path === "/sw.js" ? { status: 200, type: "text/javascript", body: worker } : null));
    await page.reload();
    // Stored: complete and waiting (its cache exists from the start of its installation on).
    await until(page, async (name) => (await navigator.serviceWorker.getRegistration()).waiting !== null ||
      (await caches.keys()).join() === name, "the new version to be stored", next);
    await page.reload();
    await until(page, async (name) => performance.getEntriesByName("ardeno-first-frame").length > 0 &&
      (await caches.keys()).join() === name, "the new version to take over alone", next);
    if (await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null))
      problems.push("a version still waits");
  } finally {
    intercept(null);
  }
  await context.close();
  return [...problems, ...errors.map((e) => `console error: ${e}`)];
}

const kCases = {
  "first-screen": ["first screen without the models, then the late content", firstScreen],
  "offline": ["offline after the first visit", offline],
  "late-content-refused": ["the late content refused: the menu stays usable, one error line, a retry goes on", refused],
  "new-version": ["a new version takes over as the page opens; the old one's cache goes", newVersion],
};

export function isContentCase(name) {
  return name in kCases;
}

// Runs one case; true when it holds.
export async function runContentCase(name, browser, origin, emulatePhone, refuse) {
  const [what, run] = kCases[name];
  let problems;
  try {
    problems = await run(browser, origin, emulatePhone, refuse);
  } catch (failure) {
    problems = [failure.message];
  }
  console.log(`${problems.length ? "FAIL" : "ok"}   ${name}: ${what}`);
  for (const problem of problems) console.log(`       ${problem}`);
  return problems.length === 0;
}
