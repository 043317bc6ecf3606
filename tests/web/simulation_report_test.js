// The balance simulator's page (tavlon simulate --report) in a real (headless) Chromium: it
// asks for nothing but itself (no scripts, fonts or pictures from elsewhere), and each of its
// charts is there and drawn: the win rate per level with two bars a level, a histogram of rolls
// and a ring of tiles for every level of the table, each of non-zero size on the page, with
// the run-outs of energy marked on some ring, and a screenshot that is not blank.
//
//   node tests/web/simulation_report_test.js REPORT.html
//
// Needs playwright-core on NODE_PATH and Chromium at $CHROMIUM (default /usr/bin/chromium).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const { fail, expectDrawn, openBrowser } = require("./browser_support");

const report = process.argv[2];
if (!report || !fs.existsSync(report)) fail(`no report at "${report}"`);

// Sizes of the elements `selector` finds, as the page lays them out.
async function sizes(page, selector) {
  return page.$$eval(selector, (found) =>
    found.map((e) => {
      const box = e.getBoundingClientRect();
      return { width: box.width, height: box.height };
    }));
}

function expectSized(list, what, atLeast) {
  if (list.length < atLeast) fail(`${what}: ${list.length} found, expected at least ${atLeast}`);
  const empty = list.findIndex((s) => !(s.width > 0 && s.height > 0));
  if (empty >= 0) fail(`${what} #${empty} has no size (${list[empty].width}x${list[empty].height})`);
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-report-profile-"));
  const browser = await openBrowser(profile);
  const page = browser.page;
  const url = pathToFileURL(path.resolve(report)).href;
  const asked = [];
  page.on("request", (r) => asked.push(r.url()));
  try {
    await page.goto(url);
    const others = asked.filter((u) => u !== url);
    if (others.length) fail("the page is not self-contained: it asked for " + others.join(", "));

    const levels = (await page.$$("tbody tr")).length;
    if (levels < 1) fail("the page's table has no level rows");

    expectSized(await sizes(page, "svg#win-rate"), "the win-rate chart", 1);
    expectSized(await sizes(page, "svg#win-rate rect.bar"), "a win-rate bar", 2 * levels);

    const rolls = await sizes(page, "svg.rolls");
    expectSized(rolls, "a rolls chart", levels);
    for (let level = 1; level <= levels; ++level)
      expectSized(await sizes(page, `svg.rolls[data-level="${level}"] rect.bar`),
                  `a bar of level ${level}'s rolls`, 1);

    expectSized(await sizes(page, "svg.ring"), "a ring chart", levels);
    for (let level = 1; level <= levels; ++level)
      expectSized(await sizes(page, `svg.ring[data-level="${level}"] circle.tile`),
                  `a tile of level ${level}'s ring`, 2);
    expectSized(await sizes(page, "svg.ring circle.outs"), "a run-out of energy on a ring", 1);

    await page.setViewportSize({ width: 1100, height: 900 });
    expectDrawn(await page.screenshot({ fullPage: true }), "the report");
    console.log(`simulation report: ${levels} level(s), every chart drawn, nothing fetched`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => fail(e.stack || String(e)));
