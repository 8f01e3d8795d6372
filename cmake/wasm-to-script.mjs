// Writes a module's bytes as a script for the page opened as a file, where
// browsers refuse fetch: node wasm-to-script.mjs MODULE.wasm SCRIPT.js
import { readFile, writeFile } from "node:fs/promises";

const [module, script] = process.argv.slice(2);
const base64 = (await readFile(module)).toString("base64");
await writeFile(script, `self.powerWasmBase64 = "${base64}";\n`);
