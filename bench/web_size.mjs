// Size and start-up of the web version: bytes of what a phone downloads (raw,
// gzip -9 and brotli, as the build's pre-compressed copies hold them) and the
// time from navigation to the first drawn frame in headless Chromium on
// localhost (median of several cold loads).
// Run: node bench/web_size.mjs [build/web/site] [--runs N] [--size-only] [--check] [--budget KB]
// --check exits 1 when a goal is missed: 300 KB gzipped and 250 KB brotli
// (the budget ctest holds the build to, with --size-only; --budget sets
// another gzip budget), of which the service worker and manifest under
// 10 KB, first frame in 1 s.
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { launchBrowser, openGame, siteDir, waitForFirstFrame } from '../tests/browser/harness.mjs';

let GOAL_GZIP_BYTES = 300 * 1024;
const GOAL_BROTLI_BYTES = 250 * 1024;
const GOAL_FIRST_FRAME_MS = 1000;
const GOAL_OFFLINE_APP_GZIP_BYTES = 10 * 1024;

let given = null;
let runs = 7;
let check = false;
let sizeOnly = false;
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--check') check = true;
  else if (args[i] === '--size-only') sizeOnly = true;
  else if (args[i] === '--budget') GOAL_GZIP_BYTES = Number(args[++i]) * 1024;
  else given = args[i];
}
const root = siteDir(given);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// The build's copy when there is one (what the server sends), else packed here.
function packed(file, suffix, pack) {
  return existsSync(file + suffix) ? statSync(file + suffix).size : pack(readFileSync(file)).length;
}
const gzip = (data) => gzipSync(data, { level: 9 });
const brotli = (data) => brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });

// Everything the page loads is in the site folder (fonts and sprites are
// compiled into the wasm), so its files, less the compressed copies, are the
// download; the icons are fetched only when a player installs the game, and
// the tools build only by tests and bug reports (?autoplay, ?replay, ?debug,
// ?driver), so both are listed apart.
const isIcon = (f) => /^icon-\d+\.png$/.test(f);
const isTools = (f) => /^bankday-tools\./.test(f);
const apart = (f) => isIcon(f) || isTools(f);
const files = readdirSync(root).filter((f) => statSync(join(root, f)).isFile() && !/\.(gz|br)$/.test(f)).sort();
const total = { raw: 0, gzip: 0, brotli: 0 };
let offlineApp = 0;  // gzipped bytes of the service worker and the manifest
const row = (name, sizes) =>
  `${name.padEnd(20)} ${kb(sizes.raw).padStart(10)} ${kb(sizes.gzip).padStart(12)} ${kb(sizes.brotli).padStart(12)}`;
console.log(`${'file'.padEnd(20)} ${'raw'.padStart(10)} ${'gzip -9'.padStart(12)} ${'brotli'.padStart(12)}`);
for (const file of [...files.filter((f) => !apart(f)), ...files.filter(apart)]) {
  const path = join(root, file);
  const sizes = { raw: statSync(path).size, gzip: packed(path, '.gz', gzip), brotli: packed(path, '.br', brotli) };
  if (apart(file)) {
    console.log(`${row(file, sizes)}   (${isIcon(file) ? 'when installing' : 'tests and bug reports only'})`);
    continue;
  }
  for (const k in total) total[k] += sizes[k];
  if (file === 'sw.js' || file === 'manifest.webmanifest') offlineApp += sizes.gzip;
  console.log(row(file, sizes));
}
console.log(`${row('total', total)}   (goal under ${kb(GOAL_GZIP_BYTES)} gzipped, ${kb(GOAL_BROTLI_BYTES)} brotli; ` +
  `service worker and manifest ${kb(offlineApp)}, goal under ${kb(GOAL_OFFLINE_APP_GZIP_BYTES)})`);
const result = { raw_bytes: total.raw, gzip_bytes: total.gzip, brotli_bytes: total.brotli, offline_app_gzip_bytes: offlineApp };
let missed = total.gzip > GOAL_GZIP_BYTES;
if (missed) console.error(`web_size: the gzipped download is ${kb(total.gzip)}, over the ${kb(GOAL_GZIP_BYTES)} budget`);
if (total.brotli > GOAL_BROTLI_BYTES) {
  missed = true;
  console.error(`web_size: the brotli download is ${kb(total.brotli)}, over the ${kb(GOAL_BROTLI_BYTES)} budget`);
}
if (offlineApp > GOAL_OFFLINE_APP_GZIP_BYTES) {
  missed = true;
  console.error(`web_size: the service worker and manifest are ${kb(offlineApp)} gzipped, over ${kb(GOAL_OFFLINE_APP_GZIP_BYTES)}`);
}

if (!sizeOnly) {
  const browser = await launchBrowser();
  const times = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const game = await openGame(browser, root, { player: true });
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
  Object.assign(result, { first_frame_ms: Math.round(firstFrame), runs });
  missed ||= firstFrame > GOAL_FIRST_FRAME_MS;
}
console.log(JSON.stringify(result));

if (check && missed) {
  console.error('web_size: a goal was missed');
  process.exit(1);
}
