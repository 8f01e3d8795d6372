// Runs power.wasm, the program's own WASI module made able to wait (Asyncify),
// in the page as a terminal with echo does: the prompt shows before the
// program waits, typed characters appear and Backspace edits them, Enter
// hands the line over, and Ctrl-D at the start of a line ends the input.

const consoleText = document.getElementById("console");
const line = document.getElementById("line");
const status = document.getElementById("status");
const endButton = document.getElementById("end");
const againButton = document.getElementById("again");
const twoDigits = document.getElementById("two-digits");

// Asyncify keeps the unwound call stack here while the program waits: below
// 1024, where the linker places the module's first data, nothing else lives.
const SAVE_AREA = 16;
const SAVE_AREA_END = 1024;

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_SPIPE = 70;
const FILETYPE_CHARACTER_DEVICE = 2;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const modulePromise = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch("power.wasm"))
    : fetch("power.wasm").then((response) => response.arrayBuffer()).then(WebAssembly.compile);

// What the user has handed to the program and it has not read yet, and
// whether the input has ended.
let typed = [];
let inputEnded = false;
let lineArrived = null;  // resolves the wait for the next line

function show(text) {
    consoleText.textContent += text;
    line.scrollIntoView({ block: "nearest" });
}

function handOver(text) {
    show(text);  // the terminal's echo
    typed.push(...encoder.encode(text));
    lineArrived?.();
}

function endInput() {
    inputEnded = true;
    lineArrived?.();
}

line.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
        event.preventDefault();
        handOver(`${line.value}\n`);
        line.value = "";
    } else if (event.key === "d" && event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        if (line.value === "") {
            endInput();
        } else {  // as a terminal does: what is typed goes, without a line end
            handOver(line.value);
            line.value = "";
        }
    }
});
endButton.addEventListener("click", () => {
    if (line.value !== "") {
        handOver(line.value);
        line.value = "";
    }
    endInput();
    line.focus();
});
againButton.addEventListener("click", () => run());
// The setting is the environment of a run: changing it starts a new one.
twoDigits.addEventListener("change", () => run());

let runs = 0;  // a run that a newer one replaced is left waiting, unseen

async function run() {
    const thisRun = ++runs;
    lineArrived = null;  // the replaced run's wait is never ended
    consoleText.textContent = "";
    status.textContent = "";
    typed = [];
    inputEnded = false;
    line.value = "";
    line.disabled = false;
    endButton.disabled = false;
    againButton.hidden = true;
    line.focus();
    const module = await modulePromise;
    if (thisRun !== runs) {
        return;  // replaced while the module was still loading: it never starts
    }
    const code = await runProgram(module, twoDigits.checked);
    if (thisRun !== runs) {
        return;
    }
    line.disabled = true;
    endButton.disabled = true;
    status.textContent = `status ${code}`;
    againButton.hidden = false;
    againButton.focus();
}

// One run of the program; gives its exit status.
async function runProgram(module, twoExponentDigits) {
    let memory;
    let exports;
    let waiting = false;
    const view = () => new DataView(memory.buffer);
    const environment = twoExponentDigits ? ["PRINTF_EXPONENT_DIGITS=2"] : [];
    const strings = (list) => list.map((text) => encoder.encode(`${text}\0`));

    // Each iovec is a pointer and a length.
    const iovecs = (address, count) => Array.from({ length: count }, (_, index) => ({
        pointer: view().getUint32(address + 8 * index, true),
        length: view().getUint32(address + 8 * index + 4, true),
    }));
    const putStrings = (list, pointers, buffer) => {
        let at = buffer;
        strings(list).forEach((bytes, index) => {
            view().setUint32(pointers + 4 * index, at, true);
            new Uint8Array(memory.buffer, at, bytes.length).set(bytes);
            at += bytes.length;
        });
        return ERRNO_SUCCESS;
    };
    const putSizes = (list, count, size) => {
        view().setUint32(count, list.length, true);
        view().setUint32(size, strings(list).reduce((sum, bytes) => sum + bytes.length, 0), true);
        return ERRNO_SUCCESS;
    };

    const wasi = {
        args_get: (pointers, buffer) => putStrings(["power"], pointers, buffer),
        args_sizes_get: (count, size) => putSizes(["power"], count, size),
        environ_get: (pointers, buffer) => putStrings(environment, pointers, buffer),
        environ_sizes_get: (count, size) => putSizes(environment, count, size),
        fd_close: () => ERRNO_SUCCESS,
        fd_fdstat_get: (fd, stat) => {
            if (fd > 2) {
                return ERRNO_BADF;
            }
            new Uint8Array(memory.buffer, stat, 24).fill(0);
            view().setUint8(stat, FILETYPE_CHARACTER_DEVICE);
            return ERRNO_SUCCESS;
        },
        fd_seek: () => ERRNO_SPIPE,
        fd_read: (fd, iovs, count, read) => {
            if (waiting) {  // back from the wait: the stack is rewound
                waiting = false;
                exports.asyncify_stop_rewind();
            } else if (fd === 0 && typed.length === 0 && !inputEnded) {
                view().setUint32(SAVE_AREA, SAVE_AREA + 8, true);
                view().setUint32(SAVE_AREA + 4, SAVE_AREA_END, true);
                exports.asyncify_start_unwind(SAVE_AREA);
                waiting = true;
                return ERRNO_SUCCESS;  // not seen: the call is made again
            }
            if (fd !== 0) {
                return ERRNO_BADF;
            }
            let taken = 0;
            for (const { pointer, length } of iovecs(iovs, count)) {
                const chunk = typed.splice(0, length);
                new Uint8Array(memory.buffer, pointer, chunk.length).set(chunk);
                taken += chunk.length;
                if (chunk.length < length) {
                    break;
                }
            }
            view().setUint32(read, taken, true);
            return ERRNO_SUCCESS;
        },
        fd_write: (fd, iovs, count, written) => {
            if (fd !== 1 && fd !== 2) {
                return ERRNO_BADF;
            }
            let total = 0;
            for (const { pointer, length } of iovecs(iovs, count)) {
                show(decoder.decode(new Uint8Array(memory.buffer, pointer, length), { stream: true }));
                total += length;
            }
            if (total > 0 && !performance.getEntriesByName("power-first-prompt").length) {
                performance.mark("power-first-prompt");
            }
            view().setUint32(written, total, true);
            return ERRNO_SUCCESS;
        },
        proc_exit: (code) => {
            throw new ProgramExit(code);
        },
    };

    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi });
    exports = instance.exports;
    memory = exports.memory;
    for (;;) {
        try {
            exports._start();
        } catch (error) {
            if (error instanceof ProgramExit) {
                return error.code;
            }
            throw error;
        }
        if (!waiting) {
            return 0;
        }
        exports.asyncify_stop_unwind();
        if (typed.length === 0 && !inputEnded) {
            await new Promise((resolve) => {
                lineArrived = resolve;
            });
            lineArrived = null;
        }
        exports.asyncify_start_rewind(SAVE_AREA);
    }
}

class ProgramExit extends Error {
    constructor(code) {
        super(`exit ${code}`);
        this.code = code;
    }
}

run();
