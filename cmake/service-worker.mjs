// Writes the page's service worker from its template, once the page's files
// are built: each file it keeps, with its SHA-256 as a subresource
// integrity, and the name of its cache, made from those hashes, so that a
// release whose files differ in any byte fills a cache of its own.
//   node service-worker.mjs TEMPLATE OUTPUT FOLDER FILE...
// The template's @POWER_FILES@ becomes a JSON object of name: integrity,
// and @POWER_CACHE@ the cache's name.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [template, output, folder, ...names] = process.argv.slice(2);
const files = {};
for (const name of names) {
    const digest = createHash("sha256").update(readFileSync(join(folder, name))).digest("base64");
    files[name] = `sha256-${digest}`;
}
const listed = names.map((name) => `${name} ${files[name]}\n`).join("");
const cache = `power-${createHash("sha256").update(listed).digest("hex").slice(0, 16)}`;
const text = readFileSync(template, "utf8")
    .replace("@POWER_FILES@", JSON.stringify(files, null, 4))
    .replace("@POWER_CACHE@", cache);
writeFileSync(output, text);
