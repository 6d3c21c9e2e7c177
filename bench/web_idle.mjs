// What an idle screen costs the page: the share of the main thread's time
// spent in tasks (CDP Performance.getMetrics TaskDuration over a stretch of
// wall time) while scene 1 waits for its start control and nothing on it
// moves, against the bare WebGL2 page (web/checks/bare.html), which clears
// the screen every animation frame. Also the frames the game drew meanwhile.
// Run: node bench/web_idle.mjs [build/web/site] [--seconds S] [--runs N] [--check]
// --check exits 1 when the game's main thread is busy more than 10% of the time.
import { launchBrowser, openGame, waitForFirstFrame } from '../tests/browser/harness.mjs';
import { benchSetup, median } from './web_bench.mjs';

const GOAL_BUSY = 0.10;
const BOOT_LINE = 'Going to Random level, Index: 1';
const { seconds, runs, check, site, checks } = benchSetup({ seconds: 4, runs: 3, check: false });

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// Busy share of the main thread over `seconds` once the page is idle.
async function idleCost(browser, root, query, isGame) {
  const page = await openGame(browser, root, { query, player: true });
  try {
    await waitForFirstFrame(page.page, 30000);
    if (isGame) {
      await page.waitForLine(BOOT_LINE, 15000);
      await page.page.waitForFunction(() => window.bankday.frames().rested > 30, null, { timeout: 15000 });
    }
    const cdp = await page.context.newCDPSession(page.page);
    await cdp.send('Performance.enable');
    const drawnBefore = isGame ? (await page.page.evaluate(() => window.bankday.frames())).drawn : 0;
    const busyBefore = await taskSeconds(cdp);
    const start = Date.now();
    await new Promise((done) => setTimeout(done, seconds * 1000));
    const busy = (await taskSeconds(cdp)) - busyBefore;
    const wall = (Date.now() - start) / 1000;
    const drawn = isGame ? (await page.page.evaluate(() => window.bankday.frames())).drawn - drawnBefore : null;
    return { share: busy / wall, drawn };
  } finally {
    await page.close();
  }
}

const browser = await launchBrowser();
const game = [];
const bare = [];
const drawn = [];
try {
  for (let i = 0; i < runs; ++i) {
    const g = await idleCost(browser, site, '', true);
    game.push(g.share);
    drawn.push(g.drawn);
    bare.push((await idleCost(browser, checks, 'bare.html', false)).share);
  }
} finally {
  await browser.close();
}
const pct = (x) => `${(x * 100).toFixed(1)}%`;
const result = {
  game_busy: Number(median(game).toFixed(4)), bare_busy: Number(median(bare).toFixed(4)),
  ratio: Number((median(game) / median(bare)).toFixed(2)), frames_drawn: median(drawn), seconds, runs,
};
console.log(`idle screen: main thread busy ${pct(median(game))} (goal under ${pct(GOAL_BUSY)}), bare page ` +
  `${pct(median(bare))}: ${result.ratio}x; frames drawn in ${seconds} s: ${median(drawn)} (medians of ${runs})`);
console.log(JSON.stringify(result));
if (check && median(game) > GOAL_BUSY) {
  console.error('web_idle: the idle screen costs more than the goal');
  process.exit(1);
}
