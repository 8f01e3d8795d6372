// Runs one row of the page's tests in Firefox, headless, over WebDriver
// BiDi (puppeteer-core; Debian's Firefox ESR needs no geckodriver for it).
// Given a row as JSON on the command line, it prints what the page shows
// once the program has ended, as JSON; given "figures", a function body,
// what that gives once the first prompt shows.
import puppeteer from "puppeteer-core";

const row = JSON.parse(process.argv[2]);
const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: row.firefox,
    headless: true,
});
// Types the row's keys and gives what the page shows once the program ends.
async function runRow(page) {
    if (row.twoDigits) {
        await page.click("#two-digits");
        await page.waitForFunction(() => document.getElementById("console").textContent === "n=");
    }
    for (const key of row.keys) {  // typed wherever the page has put the focus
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
    await page.waitForFunction(() => document.getElementById("status").textContent !== "");
    if (row.screenshot) {
        await page.screenshot({ path: row.screenshot });
    }
    const shown = (id) => page.$eval(`#${id}`, (element) => element.textContent);
    return { console: await shown("console"), status: await shown("status") };
}

try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(row.url);
    await page.waitForFunction(() => document.getElementById("console").textContent === "n=");
    const result = row.figures ? await page.evaluate(new Function(row.figures)) : await runRow(page);
    console.log(JSON.stringify(result));
} finally {
    await browser.close();
}
