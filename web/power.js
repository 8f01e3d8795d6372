// Runs power.wasm, the program's own WASI module made able to wait (Asyncify),
// in the page as a terminal with echo does: the prompt shows before the
// program waits, typed characters appear and Backspace edits them, Enter
// hands the line over, and Ctrl-D at the start of a line ends the input.
// Finished runs stay above the current one, as a terminal's scrollback.
//
// A classic script, so that the page also works opened as a file: there,
// browsers refuse fetch, so the module's bytes come from power-wasm.js.
"use strict";

(() => {
    const terminal = document.getElementById("terminal");
    const history = document.getElementById("history");
    const consoleText = document.getElementById("console");
    const line = document.getElementById("line");
    const status = document.getElementById("status");
    const endButton = document.getElementById("end");
    const againButton = document.getElementById("again");
    const clearButton = document.getElementById("clear");
    const twoDigits = document.getElementById("two-digits");
    const offline = document.getElementById("offline");
    const announcer = document.getElementById("announcer");
    // The module's name, which index.html gives: named by its content, as
    // this script is, so that the two always come from one release.
    const moduleName = document.currentScript.dataset.module;

    status.textContent = "Loading power…";

    const ERRNO_SUCCESS = 0;
    const ERRNO_BADF = 8;
    const ERRNO_SPIPE = 70;
    const FILETYPE_CHARACTER_DEVICE = 2;
    // A paste longer than this goes to the program at once rather than into
    // the field: WebKit cuts a field's value at 524,288 characters.
    const FIELD_LIMIT = 65536;
    // An echo longer than this is not read aloud from the console, which is
    // a live log: a screen reader is told how long it is instead.
    const READ_ALOUD_LIMIT = 200;
    // An echo longer than this is drawn folded: its first and last
    // FOLD_KEEP characters, and how many lie between. The engines lay out a
    // line of millions of characters slowly or not at all (Chromium stops
    // wrapping it, WebKit draws nothing for seconds); the program is handed
    // every character all the same.
    const FOLD_LIMIT = 100_000;
    const FOLD_KEEP = 1_000;
    // "Run again" takes the focus when a run ends, and takes no Enter for
    // this long after: an Enter pressed once too often as the answer shows
    // would otherwise start a new run and move the answer away. A person
    // who means it has read the answer first. (Firefox holds its own
    // dialogs' buttons for a second, for the same reason.)
    const AGAIN_HOLD_MS = 1000;

    // The program's one text that is not English, marked as Romanian
    // wherever it is shown, so that a screen reader reads it as such.
    const MESSAGE = "Introduceti numere intregi pozitive";

    const encoder = new TextEncoder();
    let againShownAt = -Infinity;

    // Why the page cannot run the program, with what a person can do.
    class LoadError extends Error {}

    function loadFailure(error) {
        if (error instanceof LoadError) {
            return error.message;
        }
        if (error instanceof WebAssembly.CompileError) {
            return `${moduleName} is damaged (${error.message}). Unpack the page again, or reload.`;
        }
        if (error instanceof WebAssembly.LinkError) {
            return `${moduleName} does not fit this page (${error.message}). ` +
                "Serve the files of one release together.";
        }
        return `${moduleName} could not be loaded (${error.message}). ` +
            "Check the connection and reload.";
    }

    function fetchModule() {
        return fetch(moduleName).then((response) => {
            if (!response.ok) {
                throw new LoadError(`${moduleName} could not be loaded: the server answered ` +
                    `${response.status} ${response.statusText}`.trim() +
                    ". Serve it from the page's own folder.");
            }
            // compileStreaming takes application/wasm only; a host that sends
            // another type gets its bytes compiled all the same.
            const type = (response.headers.get("Content-Type") || "").split(";")[0].trim();
            if (WebAssembly.compileStreaming && type === "application/wasm") {
                // Firefox calls a module cut short "out of memory" when it
                // compiles it streaming: compiled again from its bytes, it
                // is called damaged there too, and a network error stays one.
                const copy = response.clone();
                return WebAssembly.compileStreaming(response).catch(
                    () => copy.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
            }
            return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
        });
    }

    function loadModuleScript() {
        return new Promise((resolve, reject) => {
            const script = document.createElement("script");
            script.src = "power-wasm.js";
            script.onload = () => {
                const text = atob(self.powerWasmBase64);
                const bytes = new Uint8Array(text.length);
                for (let index = 0; index < text.length; index += 1) {
                    bytes[index] = text.charCodeAt(index);
                }
                resolve(WebAssembly.compile(bytes));
            };
            script.onerror = () => reject(new LoadError(
                "power-wasm.js could not be loaded: the page opened as a file needs it beside index.html."));
            document.head.append(script);
        });
    }

    const modulePromise = location.protocol === "file:" ? loadModuleScript() : fetchModule();
    let moduleLoaded = false;  // said while it is not: a slow link takes seconds
    modulePromise.then(() => {
        moduleLoaded = true;
    }, () => {});

    // What was handed to the program and it has not read yet: chunks of
    // bytes, the first of them read up to offset.
    class ByteQueue {
        constructor() {
            this.chunks = [];
            this.offset = 0;
        }

        get empty() {
            return this.chunks.length === 0;
        }

        push(bytes) {
            if (bytes.length > 0) {
                this.chunks.push(bytes);
            }
        }

        // Fills target from the front of the queue; gives how many bytes.
        take(target) {
            let taken = 0;
            while (taken < target.length && this.chunks.length > 0) {
                const chunk = this.chunks[0];
                const part = chunk.subarray(this.offset, this.offset + target.length - taken);
                target.set(part, taken);
                taken += part.length;
                this.offset += part.length;
                if (this.offset === chunk.length) {
                    this.chunks.shift();
                    this.offset = 0;
                }
            }
            return taken;
        }
    }

    // One run of the program, with its own input: a replaced run can neither
    // write to the console nor take the next run's input.
    class Run {
        constructor() {
            this.queue = new ByteQueue();
            this.inputEnded = false;
            this.typed = false;  // whether anything was handed over
            this.stopped = false;
            this.wake = null;  // ends the program's wait for input
            this.waiting = false;  // whether the program is unwound, waiting
            this.ending = "";  // how the run ended, once it has
            this.memory = null;  // the instance's, once there is one
            this.unwind = null;  // saves the program's stack, to wait
            this.stopRewind = null;  // ends the stack's rewinding, once done
            this.keptAbove = false;  // whether the run the person saw last is in the history
        }

        handOver(text) {
            this.typed = true;
            show(text, true);
            this.queue.push(encoder.encode(text));
            this.wake?.();
        }

        endInput() {
            this.inputEnded = true;
            this.wake?.();
        }

        stop() {
            this.stopped = true;
            this.wake?.();
        }
    }

    let current = null;
    let scrollPending = false;
    let prompt = "";  // what the program wrote since the last line end

    // The console's text: what the program wrote, and in a span of its own
    // what the person typed, which the style sets apart.
    function show(text, typed = false) {
        if (typed) {
            const span = document.createElement("span");
            span.className = "typed";
            if (text.length > FOLD_LIMIT) {
                const fold = document.createElement("span");
                fold.className = "fold";
                const hidden = text.length - 2 * FOLD_KEEP;
                fold.textContent = ` … ${hidden.toLocaleString("en")} more characters … `;
                span.append(text.slice(0, FOLD_KEEP), fold, text.slice(-FOLD_KEEP));
            } else {
                span.textContent = text;
            }
            if (text.length > READ_ALOUD_LIMIT) {
                span.setAttribute("aria-hidden", "true");
                announcer.textContent = `pasted ${text.length.toLocaleString("en")} characters`;
            }
            consoleText.append(span);
        } else {
            text.split(MESSAGE).forEach((part, index) => {
                if (index > 0) {
                    const message = document.createElement("span");
                    message.lang = "ro";
                    message.textContent = MESSAGE;
                    consoleText.append(message);
                }
                consoleText.append(part);
            });
        }
        // Only the program's text makes a prompt; a typed line end ends it.
        const lineEnd = text.lastIndexOf("\n");
        if (lineEnd >= 0) {
            prompt = typed ? "" : text.slice(lineEnd + 1);
        } else if (!typed) {
            prompt += text;
        }
        // Once a frame: scrolling lays the page out, which for a pasted
        // number of millions of digits takes long each time.
        if (!scrollPending) {
            scrollPending = true;
            requestAnimationFrame(() => {
                scrollPending = false;
                line.scrollIntoView({ block: "nearest" });
            });
        }
    }

    // The field as a terminal's line: what is typed wraps within the
    // terminal's width, and the field grows to show all of it.
    function setLine(text, caret = text.length) {
        line.value = text;
        line.setSelectionRange(caret, caret);
        fitLine();
    }

    function fitLine() {
        line.style.height = "auto";
        line.style.height = `${line.scrollHeight}px`;
    }

    // While the module loads, what is typed goes into the run's queue, as
    // a terminal takes what is typed ahead: the program reads it when it
    // asks.
    function setState(state) {
        terminal.dataset.state = state;
        const takesInput = state === "running" || state === "loading";
        line.disabled = !takesInput;
        endButton.disabled = !takesInput;
        line.placeholder = state === "loading" && !moduleLoaded ? "Loading power…" : "";
        twoDigits.disabled = state === "failed";
    }

    // The field is named for what the program asks: its prompt, n= or m=,
    // without the sign. A new run's field is named for no prompt until its
    // program asks, rather than for the last one of the run before.
    function nameLine(asking = "") {
        const asked = asking.replace(/=\s*$/, "").trim();
        line.setAttribute("aria-label", asked ? `Answer for ${asked}` : "Your answer to the prompt");
    }

    // The finished or replaced run's text goes above, with how it ended.
    function keepInHistory(ending) {
        const entry = document.createElement("pre");
        entry.className = "run";
        entry.append(...consoleText.childNodes);
        const note = document.createElement("span");
        note.className = "ending";
        note.textContent = `\n[${ending}]`;
        entry.append(note);
        history.append(entry);
        history.hidden = false;
        clearButton.disabled = false;
    }

    // A new run; notice, when given, says why, and whether the run it
    // replaces is kept above. What is typed in the field and not yet
    // entered stays there, for the new run.
    async function run(notice = "") {
        const previous = current;
        const thisRun = new Run();
        current = thisRun;
        if (previous) {
            previous.stop();
            const ending = previous.ending;
            // A run that showed only its first prompt loses nothing; one
            // replaced before it showed anything passes on what was kept.
            if (ending || previous.typed) {
                keepInHistory(ending || "stopped: the setting changed");
                thisRun.keptAbove = true;
            } else {
                thisRun.keptAbove = previous.keptAbove;
            }
        }
        if (notice) {
            notice += thisRun.keptAbove ? "; the one before is kept above." : ".";
        }
        consoleText.textContent = "";
        prompt = "";
        nameLine();
        setLine(line.value);
        setState("loading");
        status.textContent = notice || (moduleLoaded ? "" : "Loading power…");
        line.focus();
        againButton.disabled = true;
        let instance;
        try {
            const module = await modulePromise;
            if (thisRun !== current) {
                return;
            }
            instance = await WebAssembly.instantiate(module, wasiImports(thisRun));
            checkExports(instance.exports);
        } catch (error) {
            if (thisRun === current) {
                setState("failed");
                status.textContent = loadFailure(error);
            }
            return;
        }
        if (thisRun !== current) {
            return;  // replaced while it was being made: it never starts
        }
        status.textContent = notice;
        setState("running");
        line.focus();
        let ending;
        try {
            ending = `status ${await execute(thisRun, instance.exports)}`;
        } catch (error) {  // a trap: the program cannot go on
            ending = `power stopped: ${error}. Run it again, or reload the page.`;
        }
        if (thisRun !== current) {
            return;
        }
        thisRun.ending = ending;
        setState("ended");
        status.textContent = ending;
        againButton.disabled = false;
        againShownAt = performance.now();
        againButton.focus();
    }

    function checkExports(exports) {
        const wanted = ["memory", "_start", "power_asyncify_save_area", "asyncify_start_unwind",
            "asyncify_stop_unwind", "asyncify_start_rewind", "asyncify_stop_rewind"];
        const missing = wanted.filter((name) => !(name in exports));
        if (missing.length > 0) {
            throw new WebAssembly.LinkError(`it lacks ${missing.join(", ")}`);
        }
    }

    // Runs the program to its end; gives its exit status, or undefined for a
    // run that was replaced. Each time it waits for input, Asyncify unwinds
    // its stack into the module's save area, and rewinds it once input comes.
    async function execute(thisRun, exports) {
        const memory = exports.memory;
        thisRun.memory = memory;
        const saveArea = exports.power_asyncify_save_area.value;
        // The save area's first two words: where the saved stack goes next,
        // and where the area ends, as the module set them.
        const start = new DataView(memory.buffer).getUint32(saveArea, true);
        const end = new DataView(memory.buffer).getUint32(saveArea + 4, true);
        thisRun.unwind = () => {
            const view = new DataView(memory.buffer);
            view.setUint32(saveArea, start, true);
            view.setUint32(saveArea + 4, end, true);
            exports.asyncify_start_unwind(saveArea);
        };
        thisRun.stopRewind = () => exports.asyncify_stop_rewind();
        for (;;) {
            try {
                exports._start();
            } catch (error) {
                if (error instanceof ProgramExit) {
                    return error.code;
                }
                throw error;
            }
            if (!thisRun.waiting) {
                return 0;
            }
            exports.asyncify_stop_unwind();
            await new Promise((resolve) => {
                thisRun.wake = resolve;
            });
            thisRun.wake = null;
            if (thisRun.stopped) {
                return undefined;
            }
            exports.asyncify_start_rewind(saveArea);
        }
    }

    class ProgramExit extends Error {
        constructor(code) {
            super(`exit ${code}`);
            this.code = code;
        }
    }

    // The few WASI calls the program makes, for one run.
    function wasiImports(thisRun) {
        const environment = twoDigits.checked ? ["PRINTF_EXPONENT_DIGITS=2"] : [];
        const decoder = new TextDecoder();
        // Every call comes once the run has its instance, and so its memory.
        const view = () => new DataView(thisRun.memory.buffer);
        const bytes = (pointer, length) => new Uint8Array(view().buffer, pointer, length);
        const strings = (list) => list.map((text) => encoder.encode(`${text}\0`));
        // Each iovec is a pointer and a length.
        const iovecs = (address, count) => Array.from({ length: count }, (_, index) => ({
            pointer: view().getUint32(address + 8 * index, true),
            length: view().getUint32(address + 8 * index + 4, true),
        }));
        const putStrings = (list, pointers, buffer) => {
            let at = buffer;
            strings(list).forEach((text, index) => {
                view().setUint32(pointers + 4 * index, at, true);
                bytes(at, text.length).set(text);
                at += text.length;
            });
            return ERRNO_SUCCESS;
        };
        const putSizes = (list, count, size) => {
            view().setUint32(count, list.length, true);
            view().setUint32(size, strings(list).reduce((sum, text) => sum + text.length, 0), true);
            return ERRNO_SUCCESS;
        };
        const imports = {
            args_get: (pointers, buffer) => putStrings(["power"], pointers, buffer),
            args_sizes_get: (count, size) => putSizes(["power"], count, size),
            environ_get: (pointers, buffer) => putStrings(environment, pointers, buffer),
            environ_sizes_get: (count, size) => putSizes(environment, count, size),
            fd_close: () => ERRNO_SUCCESS,
            fd_fdstat_get: (fd, stat) => {
                if (fd > 2) {
                    return ERRNO_BADF;
                }
                bytes(stat, 24).fill(0);
                view().setUint8(stat, FILETYPE_CHARACTER_DEVICE);
                return ERRNO_SUCCESS;
            },
            fd_seek: () => ERRNO_SPIPE,
            fd_read: (fd, iovs, count, read) => {
                if (fd !== 0) {
                    return ERRNO_BADF;
                }
                if (thisRun.waiting) {  // back from the wait: the stack is rewound
                    thisRun.waiting = false;
                    thisRun.stopRewind();
                } else if (thisRun.queue.empty && !thisRun.inputEnded) {
                    if (thisRun === current) {
                        nameLine(prompt);
                    }
                    thisRun.waiting = true;
                    thisRun.unwind();
                    return ERRNO_SUCCESS;  // not seen: the call is made again
                }
                let taken = 0;
                for (const { pointer, length } of iovecs(iovs, count)) {
                    const got = thisRun.queue.take(bytes(pointer, length));
                    taken += got;
                    if (got < length) {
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
                    const text = decoder.decode(bytes(pointer, length), { stream: true });
                    if (thisRun === current) {
                        show(text);
                    }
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
        return { wasi_snapshot_preview1: imports };
    }

    // Hands over what is typed before the caret plus text, as a terminal
    // given that text would: each line up to its line end, and what follows
    // the last line end into the field, or straight on when it is long.
    function insertText(text) {
        const start = line.selectionStart ?? line.value.length;
        const end = line.selectionEnd ?? start;
        const before = line.value.slice(0, start);
        const after = line.value.slice(end);
        const lines = (before + text).replace(/\r\n?/g, "\n").split("\n");
        const rest = lines.pop();
        for (const typed of lines) {
            current.handOver(`${typed}\n`);
        }
        if (rest.length + after.length > FIELD_LIMIT) {
            current.handOver(rest + after);
            setLine("");
        } else {
            setLine(rest + after, rest.length);
        }
    }

    line.addEventListener("keydown", (event) => {
        if (event.isComposing) {
            return;  // Enter ends the composition, not the line
        }
        if (line.disabled) {
            return;  // WebKit still sends keys to a field disabled while it had focus
        }
        if (event.key === "Enter") {
            event.preventDefault();
            current.handOver(`${line.value}\n`);
            setLine("");
        } else if (event.key === "d" && event.ctrlKey && !event.altKey && !event.metaKey) {
            event.preventDefault();
            if (line.value === "") {
                current.endInput();
            } else {  // as a terminal does: what is typed goes, without a line end
                current.handOver(line.value);
                setLine("");
            }
        }
    });
    // A line end that comes in other than by Enter or a paste (dropped text,
    // an input method) hands its line over all the same.
    line.addEventListener("input", () => {
        if (/[\r\n]/.test(line.value)) {
            const text = line.value;
            setLine("");
            insertText(text);
        }
        fitLine();
    });
    // Taken from the paste itself, which may be longer than a field holds.
    line.addEventListener("paste", (event) => {
        event.preventDefault();
        if (line.disabled) {
            return;
        }
        insertText(event.clipboardData?.getData("text/plain") ?? "");
    });
    endButton.addEventListener("click", () => {
        if (line.value !== "") {
            current.handOver(line.value);
            setLine("");
        }
        current.endInput();
        line.focus();
    });
    // A held Enter repeats; neither it nor an Enter just after the answer
    // presses the button. Its default, the click, is what is held back.
    againButton.addEventListener("keydown", (event) => {
        if (event.key === "Enter"
            && (event.repeat || performance.now() - againShownAt < AGAIN_HOLD_MS)) {
            event.preventDefault();
        }
    });
    againButton.addEventListener("click", () => run());
    clearButton.addEventListener("click", () => {
        history.replaceChildren();
        history.hidden = true;
        (line.disabled ? againButton : line).focus();
        clearButton.disabled = true;
    });
    // The setting is the environment of a run: changing it starts a new one,
    // and a run it stops stays above, so nothing typed is lost unseen.
    twoDigits.addEventListener("change", () => {
        const setting = twoDigits.checked ? "two exponent digits" : "three exponent digits";
        run(`A new run, with ${setting}`);
    });

    // Offline after one visit: the service worker keeps the page's files.
    // When a release published since takes over (its worker has kept all
    // of its files), the page loads again as that release, so that no
    // page runs with files of two releases; unless something was typed
    // here, which a reload would lose: then it says so.
    // Opened as a file, the page has neither: browsers load no manifest
    // there, and keep no offline copy.
    if (location.protocol !== "file:") {
        const manifest = document.createElement("link");
        manifest.rel = "manifest";
        manifest.href = "manifest.webmanifest";
        document.head.append(manifest);
    }
    const noOfflineCopy = (why) => {
        offline.textContent = navigator.serviceWorker?.controller
            ? `The new version was not kept for offline use: ${why}. This one still works offline.`
            : `No offline copy: ${why}. The page works while it can reach its address.`;
        offline.hidden = false;
    };
    if (location.protocol !== "file:" && !("serviceWorker" in navigator)) {
        noOfflineCopy("this browser keeps none for this address (it needs https, or 127.0.0.1)");
    }
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
        // The worker a first visit installs, which keeps this page's own
        // files: its taking over is no new release.
        let firstWorker = null;
        const controlled = navigator.serviceWorker.controller !== null;
        navigator.serviceWorker.addEventListener("controllerchange", () => {
            if (navigator.serviceWorker.controller === firstWorker) {
                return;
            }
            if (!current?.typed && line.value === "" && history.hidden) {
                location.reload();
            } else {
                status.textContent = "A new version of power is ready: reload the page to use it.";
            }
        });
        // A worker that cannot keep a file says which before it is dropped;
        // one dropped before it was installed kept nothing.
        let notKept = "";
        const installFailed = () => noOfflineCopy(
            `its service worker could not keep ${notKept || "the page's files"}`);
        navigator.serviceWorker.addEventListener("message", (event) => {
            if (typeof event.data?.notKept === "string") {
                notKept = event.data.notKept;
                if (!offline.hidden) {
                    installFailed();
                }
            }
        });
        const follow = (worker) => {
            if (!controlled && !firstWorker) {
                firstWorker = worker;
            }
            let installed = false;
            worker?.addEventListener("statechange", () => {
                if (worker.state === "installed") {
                    installed = true;
                } else if (worker.state === "redundant" && !installed) {
                    installFailed();
                }
            });
        };
        // Registered once the page and its module have loaded, so that the
        // worker finds each file in the HTTP cache rather than fetching a
        // second copy: WebKit shares no download still on its way.
        const loaded = new Promise((resolve) => {
            if (document.readyState === "complete") {
                resolve();
            } else {
                addEventListener("load", resolve, { once: true });
            }
        });
        Promise.allSettled([loaded, modulePromise])
            .then(() => navigator.serviceWorker.register("service-worker.js"))
            .then((registration) => {
                follow(registration.installing);
                registration.addEventListener("updatefound", () => follow(registration.installing));
            }, (error) => {
                noOfflineCopy(`its service worker did not start (${error.message})`);
            });
    }

    run();
})();
