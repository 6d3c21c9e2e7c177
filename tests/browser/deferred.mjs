// The player's levels arrive after the first frame (bankday.deferred.wasm):
// a level asked for before then waits on the boot scene with the part's
// download showing, and loads the moment it is in; a failed download says so
// on the page. The part's response is held back or refused by the test. The
// tools build, which the other browser tests play, loads its levels alike.
// Run: node tests/browser/deferred.mjs build/web/site
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, siteDir, waitForFirstFrame, withGame } from './harness.mjs';

const root = siteDir();
const BOOT_LINE = 'Going to Random level, Index: 1';  // the boot scene asks for the first level
const PART = '**/bankday.deferred.wasm*';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// The part's response, held until `release()` (or refused with `refuse`).
// `route` is for openGame, which sets it up before the page loads.
function heldPart({ refuse = false, path = PART } = {}) {
  let release;
  const released = new Promise((done) => { release = done; });
  const part = {
    asked: 0,
    release,
    route: (page) => page.route(path, async (route) => {
      ++part.asked;
      await released;
      if (refuse) await route.abort('connectionfailed'); else await route.continue();
    }),
  };
  return part;
}

async function loader(page) {
  return page.evaluate(() => {
    const loading = document.getElementById('loading');
    return {
      shown: !loading.hidden,
      waiting: loading.classList.contains('waiting'),
      background: getComputedStyle(loading).backgroundColor,
      status: loading.querySelector('.status').textContent,
      message: document.getElementById('message').hidden ? '' : document.getElementById('message-text').textContent,
    };
  });
}

test('a level asked for before the levels are in waits on the boot scene, then loads and plays', async () => {
  const part = heldPart();
  await withGame(browser, root, { player: true, route: part.route }, async (game) => {
    await waitForFirstFrame(game.page);
    await game.page.touchscreen.tap(844 / 2, 390 - 64);  // PLAY
    await game.waitForLine(BOOT_LINE);
    await game.nextFrame(20);
    const frames = await game.page.evaluate(() => window.bankday.frames());
    assert.equal(frames.scene, 'Boot', 'the boot scene plays on while the level waits');
    assert.equal(part.asked, 1, 'the part was asked for once, after the first frame');
    const waiting = await loader(game.page);
    assert.ok(waiting.shown && waiting.waiting, `the part's download shows: ${JSON.stringify(waiting)}`);
    assert.equal(waiting.background, 'rgba(0, 0, 0, 0)', 'over the boot scene, not hiding it');
    assert.match(waiting.status, /^Loading… \d+ KB of \d+ KB$/);
    assert.equal(await game.page.evaluate(() => window.bankday.levelsAt), null);

    part.release();
    await game.page.waitForFunction(() => window.bankday.frames().scene !== 'Boot', null, { timeout: 30000 });
    assert.equal((await game.page.evaluate(() => window.bankday.frames())).scene, 'MoneySorting');
    assert.equal((await loader(game.page)).shown, false, 'the download count is gone');
    // The level's own code runs: its start control answers a tap.
    const before = await game.input();
    await game.page.touchscreen.tap(844 / 2, 390 * 0.88);
    await game.nextFrame(30);
    assert.equal((await game.input()).downs, before.downs + 1);
    assert.deepEqual(game.errors, [], 'no level code ran before its part was in');
  });
});

test('a failed download of the levels says so on the page', async () => {
  const part = heldPart({ refuse: true });
  await withGame(browser, root, { player: true, route: part.route }, async (game) => {
    await waitForFirstFrame(game.page);
    await game.waitForLine(BOOT_LINE);
    part.release();
    await game.page.waitForFunction(() => !document.getElementById('message').hidden, null, { timeout: 15000 });
    await game.nextFrame(10);
    const failed = await loader(game.page);
    assert.equal(failed.message, 'The game could not be loaded. Check the connection and reload the page.');
    assert.equal(failed.shown, false, 'the message is not covered by the count');
    assert.equal((await game.page.evaluate(() => window.bankday.frames())).scene, 'Boot');
    assert.ok(game.errors.some((e) => /bankday\.deferred\.wasm did not load/.test(e)), JSON.stringify(game.errors));
  });
});

test('the tools build waits for its levels too, and its driver answers meanwhile', async () => {
  const part = heldPart({ path: '**/bankday-tools.deferred.wasm*' });
  await withGame(browser, root, { route: part.route }, async (game) => {
    await waitForFirstFrame(game.page);
    const asked = await game.driver({ op: 'load', index: 1 });
    assert.equal(asked.ok, true, JSON.stringify(asked));
    assert.equal(asked.name, 'Boot', 'the boot scene plays on');
    assert.match(asked.waiting, /^\w+$/, 'the reply says which scene waits');
    assert.notEqual(asked.waiting, 'Boot');
    assert.equal((await game.driver({ op: 'find', name: 'StartGame' })).objects.length, 1, 'the boot scene answers the driver');
    await game.nextFrame(10);
    assert.equal((await loader(game.page)).waiting, true, 'the part\'s download shows');
    assert.equal(part.asked, 1);

    part.release();
    await game.page.waitForFunction(() => window.bankday.frames().scene !== 'Boot', null, { timeout: 30000 });
    const scene = await game.driver({ op: 'scene' });
    assert.deepEqual([scene.index, scene.name], [1, asked.waiting], 'the scene asked for loads once its code is in');
    assert.deepEqual(game.errors, []);
  });
});
