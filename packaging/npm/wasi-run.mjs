// Runs a WASI program under node as a native program runs: its arguments,
// environment, standard streams and exit status are the program's own, and
// node adds nothing to its standard error.
//   node wasi-run.mjs PROGRAM.wasm [ARGUMENT...]
// The build runs every test program so; power's npm package runs its module
// with runWasi (power.mjs).
// The process global, not node:process, is used: importing node:process
// puts a piped standard input into non-blocking mode, and the program's
// reads would then fail with EAGAIN while it waits for typing.
import { realpathSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { fileURLToPath } from "node:url";

// node 20 warns on standard error, as node:wasi loads, that WASI is
// experimental. That one warning is dropped; every other is still shown.
const emitWarning = process.emitWarning;
process.emitWarning = function (warning, ...rest) {
    const type = typeof rest[0] === "object" ? rest[0]?.type : rest[0];
    if (type === "ExperimentalWarning" && String(warning).startsWith("WASI ")) {
        return;
    }
    return emitWarning.call(this, warning, ...rest);
};
const { WASI } = await import("node:wasi");

// Runs the module at PROGRAM (a path or a file: URL) with ARGS, the first
// of them its own name; the process exits with its status.
export async function runWasi(program, args) {
    const wasi = new WASI({ version: "preview1", args, env: process.env, returnOnExit: true });
    const module = await WebAssembly.compile(await readFile(program));
    const instance = await WebAssembly.instantiate(module, {
        wasi_snapshot_preview1: wasi.wasiImport,
    });
    process.exitCode = wasi.start(instance);
}

if (process.argv[1] && realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [program, ...args] = process.argv.slice(2);
    await runWasi(program, [program, ...args]);
}
