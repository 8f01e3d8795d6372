#!/usr/bin/env node
// power, as its npm package installs it: the WASI module beside this file,
// run as a native program runs (wasi-run.mjs).
import { runWasi } from "./wasi-run.mjs";

await runWasi(new URL("power.wasm", import.meta.url), ["power", ...process.argv.slice(2)]);
