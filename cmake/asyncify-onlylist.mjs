// Names the functions that Asyncify must make able to unwind: each function
// on a call stack that reaches fd_read, seen by running the module under
// node on inputs that read through every path of the number reader, one
// byte per read, so that each place that takes a byte calls fd_read.
//
// node asyncify-onlylist.mjs WASM_OPT MODULE.wasm OUTPUT
// OUTPUT gets binaryen's names of those functions, comma-separated, for
// wasm-opt's --pass-arg=asyncify-onlylist@@OUTPUT. The module has no names
// section: binaryen names its functions itself, and says which name each
// index has (--print-function-map), counting the index as the engine does.
import { execFileSync } from "node:child_process";
import { readFile, writeFile } from "node:fs/promises";
import { WASI } from "node:wasi";

const [wasmOpt, modulePath, outputPath] = process.argv.slice(2);

// Signs, points, exponents, blanks, line ends, unreadable text, an overflow,
// a long number, the input ending inside a number and between numbers.
const INPUTS = ["2 10", " \t+2.5e+3\n-1.E-2\n", "abc", "-", "+", ".", "1e", "1e+", ".5 5.",
    "1e39 2", "", " ", "3 abc", "4 5 6", "-0 3", "2.00000001 3", "0.0000001e7 2",
    `1${"0".repeat(3000)}e-3000 1${"0".repeat(40)}.${"9".repeat(60)}`, "5", "7\n"];

// (Its warning that it writes no module is not shown.)
const functionMap = execFileSync(wasmOpt, [modulePath, "--print-function-map"],
    { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
const names = new Map(functionMap.trim().split("\n").map((line) => {
    const at = line.indexOf(":");
    return [Number(line.slice(0, at)), line.slice(at + 1)];
}));
const module = await WebAssembly.compile(await readFile(modulePath));
Error.stackTraceLimit = Infinity;
const onStacks = new Set();

for (const input of INPUTS) {
    const bytes = new TextEncoder().encode(input);
    let next = 0;
    const wasi = new WASI({ version: "preview1", args: ["power"], env: {}, returnOnExit: true });
    let memory;
    const imports = {
        ...wasi.wasiImport,
        fd_read: (fd, iovs, count, read) => {
            for (const frame of new Error().stack.matchAll(/wasm-function\[(\d+)\]/g)) {
                onStacks.add(Number(frame[1]));
            }
            const view = new DataView(memory.buffer);
            let taken = 0;
            if (count > 0 && view.getUint32(iovs + 4, true) > 0 && next < bytes.length) {
                view.setUint8(view.getUint32(iovs, true), bytes[next]);
                next += 1;
                taken = 1;
            }
            view.setUint32(read, taken, true);
            return 0;
        },
        fd_write: (fd, iovs, count, written) => {
            const view = new DataView(memory.buffer);
            let total = 0;
            for (let index = 0; index < count; index += 1) {
                total += view.getUint32(iovs + 8 * index + 4, true);
            }
            view.setUint32(written, total, true);
            return 0;
        },
    };
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: imports });
    memory = instance.exports.memory;
    wasi.start(instance);
}

const list = [...onStacks].sort((a, b) => a - b).map((index) => {
    if (!names.has(index)) {
        throw new Error(`function ${index} is on a stack, but binaryen gives it no name`);
    }
    return names.get(index);
});
await writeFile(outputPath, `${list.join(",")}\n`);
console.log(`asyncify-onlylist: ${list.length} functions reach fd_read`);
