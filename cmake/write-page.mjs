// Writes the page's folder from its parts, emptying it first, so that it
// holds exactly one release's files:
//   node write-page.mjs FOLDER VERSION TOOLS INDEX WORKER
//       --hashed FILE... --kept FILE... --copied FILE...
// Each hashed file is named by its content, power.1a2b3c4d.js for
// power.js (the first 8 hex digits of its SHA-256): a release that changes
// it gives it a new address, which no cache can hold an older copy of, so a
// host may let browsers keep it for good, and a visitor fetches again only
// what changed. INDEX (index.html) names them, with @power.js@ for
// power.js's name and @PROJECT_VERSION@ for VERSION. Kept files keep their
// names. The worker (service-worker.js, from WORKER) keeps index.html, the
// hashed and the kept files for offline use: its @POWER_FILES@ becomes a
// JSON object of name: integrity (each file's SHA-256), @POWER_HASHED@ the
// list of the hashed names, and @POWER_CACHE@ a cache name made from all
// of those hashes, so that a release that differs in any byte fills a cache
// of its own. Copied files (not kept: power-wasm.js, for the page opened as
// a file, and the license) are copied as they are. The hashed scripts and
// style and the worker are served minified, by terser and clean-css from
// TOOLS/node_modules (npm ci of web/package-lock.json): a visit then costs
// half as much of them, and the sources keep their comments.
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { basename, extname, join } from "node:path";

const [folder, version, tools, indexTemplate, workerTemplate, ...rest] = process.argv.slice(2);
const required = createRequire(join(tools, "package.json"));
const { minify } = required("terser");
const CleanCSS = required("clean-css");
// What the page serves of a script: mangled and compressed, in syntax no
// newer than the script's own (?. and ??, of ECMAScript 2020).
const minified = async (text) => Buffer.from((await minify(text, {
    ecma: 2020, compress: true, mangle: true, format: { comments: false },
})).code);
// And of a style sheet: its comments and spaces gone, the rules as written
// (level 1 merges none).
const minifiedStyle = (path, text) => {
    const { styles, errors, warnings } = new CleanCSS({ level: 1 }).minify(text);
    if (errors.length > 0 || warnings.length > 0) {
        throw new Error(`${path}: ${[...errors, ...warnings].join("; ")}`);
    }
    return Buffer.from(styles);
};
const served = async (path) => {
    if (path.endsWith(".js")) {
        return minified(readFileSync(path, "utf8"));
    }
    if (path.endsWith(".css")) {
        return minifiedStyle(path, readFileSync(path, "utf8"));
    }
    return readFileSync(path);
};
const roles = { "--hashed": [], "--kept": [], "--copied": [] };
let role = null;
for (const argument of rest) {
    if (argument in roles) {
        role = roles[argument];
    } else if (role) {
        role.push(argument);
    } else {
        throw new Error(`${argument}: neither --hashed, --kept nor --copied`);
    }
}

const sha256 = (bytes) => createHash("sha256").update(bytes);
const integrity = (bytes) => `sha256-${sha256(bytes).digest("base64")}`;
const written = {};  // name: bytes
const hashedNames = {};  // power.js: power.1a2b3c4d.js
for (const path of roles["--hashed"]) {
    const bytes = await served(path);
    const name = basename(path);
    const extension = extname(name);
    const stem = name.slice(0, -extension.length);
    const hashed = `${stem}.${sha256(bytes).digest("hex").slice(0, 8)}${extension}`;
    hashedNames[name] = hashed;
    written[hashed] = bytes;
}
for (const path of [...roles["--kept"], ...roles["--copied"]]) {
    written[basename(path)] = readFileSync(path);
}

let index = readFileSync(indexTemplate, "utf8").replaceAll("@PROJECT_VERSION@", version);
for (const [name, hashed] of Object.entries(hashedNames)) {
    index = index.replaceAll(`@${name}@`, hashed);
}
const unnamed = index.match(/@[^@\s"]+@/);
if (unnamed) {
    throw new Error(`${indexTemplate}: ${unnamed[0]} names no file given to --hashed`);
}
written["index.html"] = Buffer.from(index);

const keptNames = ["index.html", ...Object.values(hashedNames),
    ...roles["--kept"].map((path) => basename(path))];
const files = Object.fromEntries(keptNames.map((name) => [name, integrity(written[name])]));
const listed = keptNames.map((name) => `${name} ${files[name]}\n`).join("");
const cache = `power-${sha256(listed).digest("hex").slice(0, 16)}`;
written["service-worker.js"] = await minified(readFileSync(workerTemplate, "utf8")
    .replace("@POWER_FILES@", JSON.stringify(files))
    .replace("@POWER_HASHED@", JSON.stringify(Object.values(hashedNames)))
    .replace("@POWER_CACHE@", cache));

rmSync(folder, { recursive: true, force: true });
mkdirSync(folder, { recursive: true });
for (const [name, bytes] of Object.entries(written)) {
    writeFileSync(join(folder, name), bytes);
}
