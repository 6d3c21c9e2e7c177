// The whole level list in a real browser: the page opened with ?autoplay
// plays every level through its bot, the way `bankday --autoplay` does
// natively (&speed=N: N fixed steps a frame; 32 here, the same steps in a
// quarter of the frames that speed 8 drew, as the software GPU of a two-core
// machine takes a fifth of a second a frame), with no console errors, the
// reward line of each level that pays in the console, and the run ending
// after the last level: back at scene 1, or where a last level that stops
// at its final state (it pays nothing and loads nothing) stopped. The levels
// come as a player's page gets them, in the part fetched after the first
// frame with the rest of the glyph atlas; in the whole-list run the test holds that part back until the boot
// scene's level waits for it.
// Run: node tests/browser/autoplay.mjs build/web/site
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, siteDir, withGame } from './harness.mjs';

const root = siteDir();
let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
});

// The clumsy hand in the page: three seeds, each finishing the list. Its turn
// of the screen mid-level is kept by the page (letterboxed) until the page's
// own size changes.
for (const seed of [1, 2, 3]) {
  test(`?autoplay&clumsy with seed ${seed} finishes every level`, async () => {
    await withGame(browser, root, { query: `?autoplay&clumsy&speed=32&seed=${seed}` }, async (game) => {
      const stopped = (lines) => lines.find((l) => l.startsWith('autoplay'));
      await game.waitForLines((lines) => stopped(lines) || lines.some((l) => /^Autoplay: every level played \(\d+\)$/.test(l)),
        600000, () => `seed ${seed} did not finish; last lines: ${JSON.stringify(game.lines().slice(-8))}`);
      const failed = stopped(game.lines());
      assert.equal(failed, undefined, `the clumsy autoplay stopped: ${failed}`);
      assert.deepEqual(game.errors, []);
    });
  });
}

test('?autoplay plays every level of the list, each that pays paying once, and ends after the last', async () => {
  let release;
  const released = new Promise((done) => { release = done; });
  let asked = 0;
  const route = (page) => page.route('**/bankday-tools.deferred.wasm*', async (part) => {
    ++asked;
    await released;
    await part.continue();
  });
  await withGame(browser, root, { query: '?autoplay&speed=32&seed=1', route }, async (game) => {
    await game.page.waitForFunction(() => document.getElementById('loading').classList.contains('waiting'));
    assert.equal((await game.driver({ op: 'scene' })).name, 'Boot', 'the first level waits for its part');
    release();
    const done = /^Autoplay: every level played \((\d+)\)$/;
    const stopped = (lines) => lines.find((l) => l.startsWith('autoplay'));
    await game.waitForLines((lines) => stopped(lines) || lines.some((l) => done.test(l)), 600000,
      () => `the autoplay did not finish; last lines: ${JSON.stringify(game.lines().slice(-8))}`);
    const failed = stopped(game.lines());
    assert.equal(failed, undefined, `the autoplay stopped: ${failed}`);
    const levels = Number(done.exec(game.lines().find((l) => done.test(l)))[1]);
    assert.ok(levels >= 3, `${levels} levels played`);
    // Levels that stop at their final state pay nothing; autoplay names each.
    const stops = game.lines().map((l) => /^Autoplay: scene (\d+) '.*' stops at its last state/.exec(l)).filter(Boolean);
    // And levels that move on by themselves without paying (customer verification).
    const unpaid = game.lines().filter((l) => /^Autoplay: scene \d+ '.*' paid nothing$/.test(l)).length;
    const paid = levels - stops.length - unpaid;
    assert.ok(paid >= 1, `${paid} levels paid`);
    for (let i = 1; i <= paid; i++) {
      const saved = `Saved money : ${30 * i} and At Day : ${i + 1}`;
      assert.equal(game.lines().filter((l) => l === saved).length, 1, saved);
    }
    assert.equal(game.lines().filter((l) => l.startsWith('Saved money')).length, paid);
    const lastStops = stops.some((m) => Number(m[1]) === levels);
    const scene = await game.driver({ op: 'scene' });
    assert.equal(scene.index, lastStops ? levels : 1, lastStops ? 'where the last level stopped' : 'back at the first level');
    assert.equal(asked, 1, 'the levels\' part was fetched once');
    assert.ok(game.responses['/bankday.atlas'], 'and the rest of the glyph atlas beside it');
    const at = await game.page.evaluate(() => [window.bankday.firstFrameAt, window.bankday.levelsAt]);
    assert.ok(at[1] > at[0], `the part came after the first frame: ${at}`);
    assert.match(await game.page.evaluate(() => window.bankday.recording()), /\nhold \d+ \w+\n/,
      'the recording notes the frames the level waited');
    assert.deepEqual(game.errors, []);
  });
});
