// Drives Firefox, headless, over WebDriver BiDi (puppeteer-core; Debian's
// Firefox ESR needs no geckodriver for it), for browsers.py: given the
// browser's settings as JSON on the command line, it takes one command a
// line on standard input, as JSON, and answers each with one line of JSON,
// {"value": ...} or {"error": "..."}.
import { createInterface } from "node:readline";
import puppeteer from "puppeteer-core";

const settings = JSON.parse(process.argv[2]);
const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: settings.firefox,
    headless: true,
    // 0 is the dark scheme, 1 the light one.
    extraPrefsFirefox: { "layout.css.prefers-color-scheme.content-override": settings.dark ? 0 : 1 },
});
const page = await browser.newPage();

const commands = {
    viewport: async ({ width, height }) => {
        await page.setViewport({ width, height });
    },
    goto: async ({ url }) => {
        await page.goto(url);
    },
    reload: async () => {
        await page.reload();
    },
    // A function body, run in the page with its arguments; a promise it
    // gives is waited for.
    run: ({ body, args }) => page.evaluate(
        (code, values) => new Function(code)(...values), body, args),
    keys: async ({ keys }) => {
        for (const key of keys) {
            if (key === "Ctrl-D") {
                await page.keyboard.down("Control");
                await page.keyboard.press("d");
                await page.keyboard.up("Control");
            } else if (key === "Enter" || key === "Backspace") {
                await page.keyboard.press(key);
            } else {
                await page.keyboard.type(key);
            }
        }
    },
    screenshot: async ({ path }) => {
        await page.screenshot({ path });
    },
};

const answer = (reply) => process.stdout.write(`${JSON.stringify(reply)}\n`);
try {
    for await (const text of createInterface({ input: process.stdin, crlfDelay: Infinity })) {
        const command = JSON.parse(text);
        try {
            answer({ value: (await commands[command.op](command)) ?? null });
        } catch (error) {
            answer({ error: String(error?.stack ?? error) });
        }
    }
} finally {
    await browser.close();
}
