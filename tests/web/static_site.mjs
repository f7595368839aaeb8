// The web build as the browser tests and benchmarks see it: folders served on 127.0.0.1 with the
// page's content types, and the system's Chromium (headless, WebGL 2 on the software rasteriser)
// on a throw-away profile. Used by run_in_browser.mjs, journey.mjs and the pages' benchmarks under
// bench/. A request is answered only with a file inside its folder: "..", encoded or not, and a
// symbolic link that leads out of the folder get nothing.
import { createReadStream, mkdtempSync, realpathSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, resolve, sep } from "node:path";

const kTypes = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".ardeno": "text/plain", ".json": "application/json",
};

// The real path of the file that a request's decoded path names in one of the folders, or null.
// A folder's bare prefix names its index.html.
function fileFor(folders, path) {
  const folder = folders.find(([prefix]) => path.startsWith(prefix));
  if (!folder || path.includes("\0")) return null;
  const [prefix, root] = folder;
  try {
    // The file's real path, links followed, must lie inside the folder's.
    const real = realpathSync(resolve(root, path.slice(prefix.length) || "index.html"));
    return real.startsWith(root + sep) && statSync(real).isFile() ? real : null;
  } catch {
    return null;  // no such file
  }
}

// Serves `folders`, pairs of a path prefix ("/" for the site, "/tests/") and a folder; the longest
// prefix that fits a request wins. `answer(path)`, when given, may answer a decoded path itself
// (a refusal, another version of a file): {status, type, body}, or null to serve it as usual.
// Resolves to {origin, close}.
export async function serveFolders(folders, answer = null) {
  const roots = folders
    .map(([prefix, folder]) => [prefix, realpathSync(folder)])
    .sort(([a], [b]) => b.length - a.length);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400).end();  // a malformed address or escape
      return;
    }
    const own = answer && answer(path);
    if (own) {
      response.writeHead(own.status, own.type ? { "Content-Type": own.type } : {}).end(own.body);
      return;
    }
    const file = fileFor(roots, path);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream" });
    createReadStream(file).on("error", () => response.destroy()).pipe(response);
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// Launches /usr/bin/chromium through the given puppeteer with a caller's own flags added (a fake
// camera, an unlimited frame rate). Resolves to {browser, close}; close() also removes the profile.
export async function launchChromium(puppeteer, { args = [], protocolTimeout }) {
  const profile = mkdtempSync(join(tmpdir(), "ardeno-chromium-"));
  const flags = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, ...args];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const removeProfile = () => rmSync(profile, { recursive: true, force: true });
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args: flags, protocolTimeout });
  } catch (failure) {
    removeProfile();
    throw failure;
  }
  return { browser, close: async () => { await browser.close(); removeProfile(); } };
}
