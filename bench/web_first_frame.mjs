// First frame of the web version against the bare WebGL2 page
// (web/checks/bare.html: a context that clears the screen, at the screen's
// size as the game's is), all served the same way from this machine, each
// load in a fresh browser context (cold cache), interleaved so a busy machine
// slows them alike. Two networks: this machine's own (fast) and a slow mobile
// one (CDP: 400 ms a request, 50,000 B/s). The figures that count are the
// ratios. The bare page at a canvas's default 300x150 (bare.html?small), the
// yardstick earlier figures were against, is measured beside it and its
// ratio printed too. Beside the game's first frame: from when a level may
// load (the player's levels come in a second part after the first frame;
// PLAY pressed sooner waits for it).
// --against SITE loads a second build's site (a copy of another commit's
// build/web/site) in the same rounds: its first frame, its ratio and the
// median of the paired differences (this site's load minus the other's).
// Run: node bench/web_first_frame.mjs [build/web/site] [--runs N] [--slow-runs N] [--check]
//        [--against SITE]
// --check exits 1 when the game's median passes 1.3x the bare page's on the
// fast network or 2.5x on the slow one.
import { launchBrowser, openGame, waitForFirstFrame } from '../tests/browser/harness.mjs';
import { benchSetup, median } from './web_bench.mjs';

const GOALS = { fast: 1.3, slow: 2.5 };
const SLOW = { download: 50000, latency: 400 };
const { runs, slowRuns, check, site, checks, against } = benchSetup({ runs: 9, slowRuns: 3, check: false, against: '' });

// Milliseconds from navigation to the page's first drawn frame (and, with
// `levels`, to when a level may load).
async function firstFrame(browser, root, query, network, levels = null) {
  const page = await openGame(browser, root, { query, ...network, player: true });
  try {
    await waitForFirstFrame(page.page, 60000);
    if (levels) {
      await page.page.waitForFunction(() => window.bankday.levelsAt !== null, null, { timeout: 60000 });
      levels.push(await page.page.evaluate(() => window.bankday.levelsAt));
    }
    return await page.page.evaluate(() => window.bankday.firstFrameAt);
  } finally {
    await page.close();
  }
}

const browser = await launchBrowser();
const result = {};
let missed = false;
try {
  for (const [name, network, count] of [['fast', {}, runs], ['slow', SLOW, slowRuns]]) {
    const game = [];
    const bare = [];
    const small = [];
    const levels = [];
    const other = [];
    for (let i = 0; i < count; ++i) {
      game.push(await firstFrame(browser, site, '', network, levels));
      if (against) other.push(await firstFrame(browser, against, '', network));
      bare.push(await firstFrame(browser, checks, 'bare.html', network));
      small.push(await firstFrame(browser, checks, 'bare.html?small', network));
    }
    const ratio = median(game) / median(bare);
    const smallRatio = median(game) / median(small);
    result[name] = {
      game_ms: Math.round(median(game)), bare_ms: Math.round(median(bare)), ratio: Number(ratio.toFixed(2)),
      bare_300x150_ms: Math.round(median(small)), ratio_300x150: Number(smallRatio.toFixed(2)),
      levels_ms: Math.round(median(levels)), runs: count,
    };
    const ms = (values) => values.map(Math.round).join(' ');
    console.log(`${name} network: first frame ${median(game).toFixed(0)} ms, bare page ${median(bare).toFixed(0)} ms: ` +
      `${ratio.toFixed(2)}x (goal ${GOALS[name]}x); bare page at 300x150 ${median(small).toFixed(0)} ms: ` +
      `${smallRatio.toFixed(2)}x (medians of ${count}, game ${ms(game)}, bare ${ms(bare)}, 300x150 ${ms(small)}); ` +
      `a level may load from ${median(levels).toFixed(0)} ms`);
    if (against) {
      const paired = median(game.map((t, i) => t - other[i]));
      const otherRatio = median(other) / median(bare);
      Object.assign(result[name], {
        against_ms: Math.round(median(other)), against_ratio: Number(otherRatio.toFixed(2)), paired_ms: Math.round(paired),
      });
      console.log(`${name} network: against ${against}: first frame ${median(other).toFixed(0)} ms, ` +
        `${otherRatio.toFixed(2)}x; paired difference ${paired.toFixed(0)} ms (game ${ms(other)})`);
    }
    if (ratio > GOALS[name]) missed = true;
  }
} finally {
  await browser.close();
}
console.log(JSON.stringify(result));
if (check && missed) {
  console.error('web_first_frame: a goal was missed');
  process.exit(1);
}
