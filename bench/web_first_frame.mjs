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
// Run: node bench/web_first_frame.mjs [build/web/site] [--runs N] [--slow-runs N] [--check]
// --check exits 1 when the game's median passes 1.3x the bare page's on the
// fast network or 2.5x on the slow one.
import { launchBrowser, openGame, waitForFirstFrame } from '../tests/browser/harness.mjs';
import { benchSetup, median } from './web_bench.mjs';

const GOALS = { fast: 1.3, slow: 2.5 };
const SLOW = { download: 50000, latency: 400 };
const { runs, slowRuns, check, site, checks } = benchSetup({ runs: 9, slowRuns: 3, check: false });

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
    for (let i = 0; i < count; ++i) {
      game.push(await firstFrame(browser, site, '', network, levels));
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
