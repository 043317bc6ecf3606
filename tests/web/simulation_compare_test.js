// The simulator's comparison page (tavlon simulate --compare ... --report, or --ads A,B
// --report) in a real (headless) Chromium: it asks for nothing but itself, names every run,
// draws the win rates side by side with their intervals, and has a table per level (and one for
// the whole game) in which every difference that could be measured has its interval drawn
// around zero and a verdict; the list of real changes matches the verdicts. A screenshot that
// is not blank.
//
//   node tests/web/simulation_compare_test.js COMPARE.html [--expect-real]
//
// --expect-real: the runs differ for sure, so the page must report at least one real change.
// Needs playwright-core on NODE_PATH and Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const { fail, expectDrawn, openBrowser } = require("./browser_support");

const report = process.argv[2];
const expectReal = process.argv.includes("--expect-real");
if (!report || !fs.existsSync(report)) fail(`no comparison page at "${report}"`);

async function sizes(page, selector) {
  return page.$$eval(selector, (found) =>
    found.map((e) => {
      const box = e.getBoundingClientRect();
      return { width: box.width, height: box.height };
    }));
}

function expectSized(list, what, exactly) {
  if (list.length !== exactly) fail(`${what}: ${list.length} found, expected ${exactly}`);
  const empty = list.findIndex((s) => !(s.width > 0 && s.height > 0));
  if (empty >= 0) fail(`${what} #${empty} has no size (${list[empty].width}x${list[empty].height})`);
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-compare-profile-"));
  const browser = await openBrowser(profile);
  const page = browser.page;
  const url = pathToFileURL(path.resolve(report)).href;
  const asked = [];
  page.on("request", (r) => asked.push(r.url()));
  try {
    await page.goto(url);
    const others = asked.filter((u) => u !== url);
    if (others.length) fail("the page is not self-contained: it asked for " + others.join(", "));

    const runs = (await page.$$("table.runs tbody tr")).length;
    if (runs < 2) fail(`the page names ${runs} run(s); a comparison has two or more`);

    const sections = await page.$$eval("table.compare", (tables) =>
      tables.map((t) => ({
        level: Number(t.dataset.level),
        rows: t.querySelectorAll("tbody tr").length,
        measured: [...t.querySelectorAll("tbody td.verdict")].length,
        intervals: t.querySelectorAll("svg.interval").length,
      })));
    const levels = sections.filter((s) => s.level > 0).length;
    if (!sections.some((s) => s.level === 0)) fail("no table for the whole game");
    if (levels < 1) fail("no table for a level");
    for (const s of sections) {
      if (s.rows < 2) fail(`the table of level ${s.level} has ${s.rows} row(s)`);
      if (s.measured !== s.intervals)
        fail(`level ${s.level}: ${s.measured} verdicts but ${s.intervals} intervals drawn`);
      if (s.measured < s.rows) fail(`level ${s.level}: only ${s.measured} of ${s.rows} rows measured`);
    }
    const drawn = sections.reduce((n, s) => n + s.intervals, 0);
    expectSized(await sizes(page, "table.compare svg.interval"), "an interval", drawn);
    expectSized(await sizes(page, "svg.interval rect.span"), "an interval's span", drawn);

    expectSized(await sizes(page, "svg#compare-win-rate"), "the win-rate chart", 1);
    expectSized(await sizes(page, "svg#compare-win-rate rect.bar"), "a win-rate bar", runs * levels);
    const whiskers = (await page.$$("svg#compare-win-rate line.whisker")).length;
    if (whiskers !== runs * levels) fail(`${whiskers} interval lines on the win rates, expected ${runs * levels}`);

    const realCells = (await page.$$("td.verdict.real")).length;
    const realItems = (await page.$$("#real-changes li")).length;
    if (realItems !== realCells) fail(`${realItems} real changes listed, ${realCells} marked in the tables`);
    if (realItems === 0 && !(await page.$("#no-real-change"))) fail("neither changes nor their absence is said");
    if (expectReal && realItems === 0) fail("the runs differ, but the page reports no real change");

    const text = await page.textContent("body");
    for (const words of ["Newcombe", "Welch", "How to read the intervals"])
      if (!text.includes(words)) fail(`the page does not say "${words}"`);

    await page.setViewportSize({ width: 1100, height: 900 });
    expectDrawn(await page.screenshot({ fullPage: true }), "the comparison");
    console.log(`comparison page: ${runs} runs, ${levels} level(s), ${drawn} intervals drawn, ` +
                `${realItems} real change(s), nothing fetched`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => fail(e.stack || String(e)));
