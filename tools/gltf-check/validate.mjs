// Runs the glTF validator over the binary glTF files given on the command line (or every .glb in
// a directory given instead) and prints each file's errors as "file: CODE message (pointer)".
// Exit status: 0 when no file has an error, 1 when one has, 2 on a bad command line.
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import validator from "gltf-validator";

const args = process.argv.slice(2);
if (args.length === 0) {
  console.error("usage: node validate.mjs FILE.glb|DIR ...");
  process.exit(2);
}

const files = [];
for (const arg of args) {
  if (statSync(arg, { throwIfNoEntry: false })?.isDirectory()) {
    for (const name of readdirSync(arg).sort()) if (name.endsWith(".glb")) files.push(join(arg, name));
  } else {
    files.push(arg);
  }
}
if (files.length === 0) {
  console.error(`${args.join(" ")}: no .glb files`);
  process.exit(2);
}

let failed = 0;
for (const file of files) {
  let report;
  try {
    report = await validator.validateBytes(new Uint8Array(readFileSync(file)), { maxIssues: 50 });
  } catch (err) {
    console.error(`${file}: ${err.message ?? err}`);
    ++failed;
    continue;
  }
  const errors = report.issues.messages.filter((m) => m.severity === 0);
  for (const m of errors) console.error(`${file}: ${m.code} ${m.message} (${m.pointer ?? ""})`);
  console.log(`${file}: ${report.issues.numErrors} errors, ${report.issues.numWarnings} warnings`);
  if (report.issues.numErrors > 0) ++failed;
}
process.exit(failed ? 1 : 0);
