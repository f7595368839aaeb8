// The browser tests' file server (static_site.mjs) on a throw-away site and tests folder beside a
// file that neither holds: files in either are served with their types, and nothing outside them
// is, whether asked for by "..", by an encoded "..", across from one folder into the other, or
// through a symbolic link that leads out; a malformed address is refused without stopping the
// server. Run by `node --test`.
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { serveFolders } from "./static_site.mjs";

let work;
let site;

// The status, type and body of a GET of the raw path, as sent (the client does not tidy it).
function get(path) {
  return new Promise((done, failed) => {
    const url = new URL(site.origin);
    request({ host: url.hostname, port: url.port, path }, (response) => {
      let body = "";
      response.on("data", (chunk) => { body += chunk; });
      response.on("end", () => done({ status: response.statusCode, type: response.headers["content-type"], body }));
    }).on("error", failed).end();
  });
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), "ardeno-static-site-"));
  mkdirSync(join(work, "site/sub"), { recursive: true });
  mkdirSync(join(work, "tests"));
  writeFileSync(join(work, "site/index.html"), "index");
  writeFileSync(join(work, "site/sub/page.wasm"), "wasm");
  writeFileSync(join(work, "tests/menu.ardeno"), "script");
  writeFileSync(join(work, "secret.txt"), "secret");
  symlinkSync("index.html", join(work, "site/same.html"));
  symlinkSync("../secret.txt", join(work, "site/out.txt"));
  symlinkSync("..", join(work, "site/up"));
  const answer = (path) => (path === "/refused.js" ? { status: 503 } : null);
  site = await serveFolders([["/", join(work, "site")], ["/tests/", join(work, "tests")]], answer);
});

after(() => {
  site.close();
  rmSync(work, { recursive: true, force: true });
});

test("files inside the folders are served with their types", async () => {
  const cases = [
    ["/", 200, "text/html", "index"],
    ["/index.html", 200, "text/html", "index"],
    ["/sub/page.wasm", 200, "application/wasm", "wasm"],
    ["/sub/./../sub/page.wasm", 200, "application/wasm", "wasm"],
    ["/tests/menu.ardeno", 200, "text/plain", "script"],
    ["/same.html", 200, "text/html", "index"],  // a link that stays inside
    ["/refused.js", 503, undefined, ""],          // answered by the caller
  ];
  for (const [path, status, type, body] of cases)
    assert.deepEqual(await get(path), { status, type, body }, path);
});

test("nothing outside the folders is served", async () => {
  const cases = [
    ["/../secret.txt", 404],
    ["/%2e%2e/secret.txt", 404],
    ["/%2e%2e%2fsecret.txt", 404],
    ["/tests/..%2F..%2Fsecret.txt", 404],
    ["/tests/%2e%2e%2fsite%2findex.html", 404],  // from the tests folder into the site
    ["/out.txt", 404],
    ["/up/secret.txt", 404],
    ["/sub", 404],
    ["/missing.html", 404],
    ["/index.html%00.js", 404],
    ["/%E0%A4%A", 400],
    ["//", 400],
  ];
  for (const [path, status] of cases) {
    const answer = await get(path);
    assert.equal(answer.status, status, path);
    assert.equal(answer.body, "", path);
  }
  assert.equal((await get("/index.html")).status, 200, "the server still answers");
});
