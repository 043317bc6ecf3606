// Reads the words a screenshot shows, with Debian's optical character recogniser (tesseract),
// and finds a label of the game among them, so a browser test can check what a player reads
// and tap a button by its caption.
//
// The game draws light letters on dark and coloured panels and dark letters on light paper;
// the recogniser reads dark ink on white best, so each screenshot is read several times, each
// time with one kind of letters made dark ink on white.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { decodePng } = require("./browser_support");

const kRecogniser = process.env.TESSERACT || "tesseract";

// The readings, as the grey level (ink dark) each pixel gets from its luminance and colour:
// - light letters: near-white pixels are ink, except the warm paper and gold (as light);
// - dark letters: the screenshot in grey, as it is;
// - dimmed letters: pixels lighter than their surroundings (the mean of a square 49 pixels
//   wide) are ink, for the display's labels while a dim backdrop covers it.
const kDimRadius = 24;
const kDimContrast = 25;
const luma = (r, g, b) => 0.3 * r + 0.59 * g + 0.11 * b;
const kInks = [
  { name: "light letters", grey: (r, g, b) => (Math.min(r, g, b) > 190 && b >= r - 12 ? 0 : 255) },
  { name: "dark letters", grey: (r, g, b) => luma(r, g, b) },
  { name: "dimmed letters", around: true,
    grey: (r, g, b, around) => (luma(r, g, b) - around > kDimContrast ? 0 : 255) },
];

// The mean luminance of the square around each pixel, from a summed-area table.
function surroundings(width, height, channels, pixels) {
  const w1 = width + 1;
  const sums = new Float64Array(w1 * (height + 1));
  for (let y = 0; y < height; ++y) {
    let row = 0;
    for (let x = 0; x < width; ++x) {
      const p = (y * width + x) * channels;
      row += luma(pixels[p], pixels[p + 1], pixels[p + 2]);
      sums[(y + 1) * w1 + x + 1] = sums[y * w1 + x + 1] + row;
    }
  }
  const mean = new Float32Array(width * height);
  for (let y = 0; y < height; ++y) {
    const y0 = Math.max(0, y - kDimRadius);
    const y1 = Math.min(height, y + kDimRadius + 1);
    for (let x = 0; x < width; ++x) {
      const x0 = Math.max(0, x - kDimRadius);
      const x1 = Math.min(width, x + kDimRadius + 1);
      mean[y * width + x] = (sums[y1 * w1 + x1] - sums[y0 * w1 + x1] - sums[y1 * w1 + x0] +
                             sums[y0 * w1 + x0]) / ((x1 - x0) * (y1 - y0));
    }
  }
  return mean;
}

function recogniserMissing() {
  const probe = spawnSync(kRecogniser, ["--version"], { encoding: "utf8" });
  return probe.error ? `${kRecogniser} cannot be run (${probe.error.message})` : null;
}

// The words of one reading, in the recogniser's order, each with its box in screenshot pixels.
// The recogniser runs on one thread: its threads spin while they wait, and on a machine of
// two cores they took them from the browser the test plays in.
function recognise(pgmFile) {
  const env = { ...process.env, OMP_THREAD_LIMIT: process.env.OMP_THREAD_LIMIT || "1" };
  const run = spawnSync(kRecogniser, [pgmFile, "stdout", "--psm", "11", "tsv"],
                        { encoding: "utf8", maxBuffer: 16 << 20, env });
  if (run.status !== 0)
    throw new Error(`${kRecogniser} failed on ${pgmFile}: ${run.stderr || run.error}`);
  const words = [];
  for (const row of run.stdout.split("\n").slice(1)) {
    const f = row.split("\t");
    if (f.length < 12 || f[0] !== "5" || !f[11].trim()) continue;
    words.push({ text: f[11].trim(), x: +f[6], y: +f[7], w: +f[8], h: +f[9] });
  }
  return words;
}

// Reads a PNG screenshot: [{ ink, words: [{ text, x, y, w, h }] }], one entry per ink. With
// `enough`, the readings stop as soon as those made say yes to it (a screen whose labels the
// first reading finds needs no other); a reading that does not satisfy it has every ink.
function readScreen(png, enough = () => false) {
  const { width, height, channels, pixels } = decodePng(png);
  let around = null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tavlon-ocr-"));
  const reading = [];
  try {
    for (const [n, ink] of kInks.entries()) {
      if (ink.around && !around) around = surroundings(width, height, channels, pixels);
      const gray = Buffer.alloc(width * height);
      for (let i = 0; i < width * height; ++i) {
        const p = i * channels;
        gray[i] = ink.grey(pixels[p], pixels[p + 1], pixels[p + 2], around && around[i]);
      }
      const file = path.join(dir, `ink${n}.pgm`);
      fs.writeFileSync(file, Buffer.concat([Buffer.from(`P5\n${width} ${height}\n255\n`), gray]));
      reading.push({ ink: ink.name, words: recognise(file) });
      if (enough(reading)) break;
    }
    return reading;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A word as it is compared: lower case, letters and digits only, and the shapes a recogniser
// confuses (O and 0, l, I and 1) counted as one. A letter that is not drawn stays missing:
// "efore" never matches "Before".
function token(word) {
  return word.toLowerCase().normalize("NFKD").replace(/[|!]/g, "1").replace(/[^a-z0-9]/g, "")
      .replace(/o/g, "0").replace(/[il]/g, "1");
}

function tokensOf(text) {
  return text.split(/[\s\u00B7]+/).map(token).filter((t) => t.length > 0);
}

// How many of `wanted` appear in order in `seen` (longest common subsequence).
function inOrder(wanted, seen) {
  const row = new Array(seen.length + 1).fill(0);
  for (const w of wanted) {
    let diagonal = 0;
    for (let j = 1; j <= seen.length; ++j) {
      const above = row[j];
      row[j] = w === seen[j - 1] ? diagonal + 1 : Math.max(row[j], row[j - 1]);
      diagonal = above;
    }
  }
  return row[seen.length];
}

// Where `label` is read on the screen: the box around its words, or null. A label of n words
// is read when its words come in order within n + 2 consecutive words of one reading, all of
// them for a label of up to nine words, all but one in ten for a longer text (a recogniser
// slips on a word or two of a paragraph; a glyph the screen lacks costs many more).
function findLabel(reading, label) {
  const wanted = tokensOf(label);
  const allowedMisses = Math.floor(wanted.length / 10);
  let best = null;
  for (const { words } of reading) {
    const seen = words.map((w) => token(w.text));
    for (let start = 0; start < seen.length; ++start) {
      if (!wanted.includes(seen[start])) continue;
      const end = Math.min(seen.length, start + wanted.length + 2);
      const found = inOrder(wanted, seen.slice(start, end));
      if (found >= wanted.length - allowedMisses && (!best || found > best.found)) {
        const box = words.slice(start, end).filter((w) => wanted.includes(token(w.text)));
        const x0 = Math.min(...box.map((w) => w.x));
        const y0 = Math.min(...box.map((w) => w.y));
        const x1 = Math.max(...box.map((w) => w.x + w.w));
        const y1 = Math.max(...box.map((w) => w.y + w.h));
        best = { found, x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
      }
    }
  }
  return best;
}

// What each reading saw, for a failure message.
function describeReading(reading) {
  return reading.map((r) => `  ${r.ink}: ${r.words.map((w) => w.text).join(" ")}`).join("\n");
}

module.exports = { recogniserMissing, readScreen, findLabel, tokensOf, describeReading };
