// Runs a WASI program under node: node wasi-run.mjs PROGRAM.wasm [ARGUMENT...]
// Its arguments, environment, standard streams and exit status are the
// program's own. The process global, not node:process, is used: importing
// node:process puts a piped standard input into non-blocking mode, and the
// program's reads would then fail with EAGAIN while it waits for typing.
import { readFile } from "node:fs/promises";
import { WASI } from "node:wasi";

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({
    version: "preview1",
    args: [program, ...args],
    env: process.env,
    returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, {
    wasi_snapshot_preview1: wasi.wasiImport,
});
process.exitCode = wasi.start(instance);
