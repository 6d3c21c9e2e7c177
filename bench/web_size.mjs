// Size and start-up of the web version: bytes of what a phone downloads (raw
// and gzip -9) and the time from navigation to the first drawn frame in
// headless Chromium on localhost (median of several cold loads).
// Run: node bench/web_size.mjs [build/web/site] [--runs N] [--check]
// --check exits 1 when a goal is missed: 800 KB gzipped, first frame in 1 s.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, openGame, siteDir, waitForFirstFrame } from '../tests/browser/harness.mjs';

const GOAL_GZIP_BYTES = 800 * 1024;
const GOAL_FIRST_FRAME_MS = 1000;

let given = null;
let runs = 7;
let check = false;
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--check') check = true;
  else given = args[i];
}
const root = siteDir(given);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// Everything the page loads is in the site folder (fonts and sprites are
// compiled into the wasm), so the folder's files are the download.
const files = readdirSync(root).filter((f) => statSync(join(root, f)).isFile()).sort();
let raw = 0;
let gzip = 0;
console.log('file                  raw         gzip -9');
for (const file of files) {
  const data = readFileSync(join(root, file));
  const packed = gzipSync(data, { level: 9 }).length;
  raw += data.length;
  gzip += packed;
  console.log(`${file.padEnd(20)} ${kb(data.length).padStart(10)} ${kb(packed).padStart(12)}`);
}
console.log(`${'total'.padEnd(20)} ${kb(raw).padStart(10)} ${kb(gzip).padStart(12)}   (goal under ${kb(GOAL_GZIP_BYTES)} gzipped)`);

const browser = await launchBrowser();
const times = [];
try {
  for (let i = 0; i < runs; ++i) {
    const game = await openGame(browser, root);
    await waitForFirstFrame(game.page);
    // performance.now() counts from the start of the navigation.
    times.push(await game.page.evaluate(() => window.bankday.firstFrameAt));
    await game.close();
  }
} finally {
  await browser.close();
}
const firstFrame = median(times);
console.log(`first frame after navigation: median ${firstFrame.toFixed(0)} ms over ${runs} cold loads ` +
  `(min ${Math.min(...times).toFixed(0)}, max ${Math.max(...times).toFixed(0)}; goal under ${GOAL_FIRST_FRAME_MS} ms)`);
console.log(JSON.stringify({ raw_bytes: raw, gzip_bytes: gzip, first_frame_ms: Math.round(firstFrame), runs }));

if (check && (gzip > GOAL_GZIP_BYTES || firstFrame > GOAL_FIRST_FRAME_MS)) {
  console.error('web_size: a goal was missed');
  process.exit(1);
}
