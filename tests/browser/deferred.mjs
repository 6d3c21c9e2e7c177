// The player's levels arrive after the first frame (bankday.deferred.wasm),
// and so does the rest of the glyph atlas (bankday.atlas: the first download
// has only the glyphs the boot scene draws): a level asked for before both
// are in waits on the boot scene with their download showing, and loads the
// moment they are in, its text drawn; a failed download says so on the page.
// The responses are held back or refused by the test. The tools build,
// which the other browser tests play, loads its levels alike.
// Run: node tests/browser/deferred.mjs build/web/site
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, siteDir, waitForFirstFrame, withGame } from './harness.mjs';

const root = siteDir();
const BOOT_LINE = 'Going to Random level, Index: 1';  // the boot scene asks for the first level
const PART = '**/bankday.deferred.wasm*';
const ATLAS = '**/bankday.atlas*';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

// The part's (or another file's) response, held until `release()` (or
// refused with `refuse`). `route` is for openGame, which sets it up before
// the page loads.
function heldPart({ refuse = false, file = PART } = {}) {
  let release;
  const released = new Promise((done) => { release = done; });
  const part = {
    asked: 0,
    release,
    route: (page) => page.route(file, async (route) => {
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
    await game.page.waitForFunction(() => window.bankday.frames().scene !== 'Boot');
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

// Near-white pixels in a box of the page (CSS pixels): the level's white letters.
async function whitePixels(page, clip) {
  const shot = (await page.screenshot({ clip })).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    let white = 0;
    for (let i = 0; i < rgba.length; i += 4) white += Math.min(rgba[i], rgba[i + 1], rgba[i + 2]) > 235;
    return white;
  }, shot);
}

test('a level waits for the rest of the glyph atlas too, then shows its text', async () => {
  const atlas = heldPart({ file: ATLAS });
  await withGame(browser, root, { player: true, route: atlas.route }, async (game) => {
    await waitForFirstFrame(game.page);
    await game.page.touchscreen.tap(844 / 2, 390 - 64);  // PLAY
    await game.waitForLine(BOOT_LINE);
    await game.nextFrame(20);
    assert.equal((await game.page.evaluate(() => window.bankday.frames())).scene, 'Boot', 'the level waits');
    assert.equal(atlas.asked, 1, 'the atlas was asked for once, after the first frame');
    assert.ok((await loader(game.page)).waiting, 'its download shows');
    assert.equal(await game.page.evaluate(() => window.bankday.levelsAt), null);

    atlas.release();
    await game.page.waitForFunction(() => window.bankday.frames().scene !== 'Boot');
    assert.equal((await game.page.evaluate(() => window.bankday.frames())).scene, 'MoneySorting');
    await game.nextFrame(10);
    // The start card's line "Drag each banknote into the tray of its colour", white on grey.
    const white = await whitePixels(game.page, { x: 180, y: 268, width: 484, height: 28 });
    assert.ok(white > 500, `the level's line is drawn: ${white} white pixels`);
    assert.deepEqual(game.errors, []);
  });
});

for (const [file, name] of [[PART, 'bankday\\.deferred\\.wasm'], [ATLAS, 'bankday\\.atlas']]) {
  test(`a failed download of ${file.slice(3, -1)} says so on the page`, async () => {
    await failedDownload(file, new RegExp(`${name} did not load`));
  });
}

async function failedDownload(file, said) {
  const part = heldPart({ refuse: true, file });
  await withGame(browser, root, { player: true, route: part.route }, async (game) => {
    await waitForFirstFrame(game.page);
    await game.waitForLine(BOOT_LINE);
    part.release();
    await game.page.waitForFunction(() => !document.getElementById('message').hidden);
    await game.nextFrame(10);
    const failed = await loader(game.page);
    assert.equal(failed.message, 'The game could not be loaded. Check the connection and reload the page.');
    assert.equal(failed.shown, false, 'the message is not covered by the count');
    assert.equal((await game.page.evaluate(() => window.bankday.frames())).scene, 'Boot');
    assert.ok(game.errors.some((e) => said.test(e)), JSON.stringify(game.errors));
  });
}

test('the tools build waits for its levels too, and its driver answers meanwhile', async () => {
  const part = heldPart({ file: '**/bankday-tools.deferred.wasm*' });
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
    await game.page.waitForFunction(() => window.bankday.frames().scene !== 'Boot');
    const scene = await game.driver({ op: 'scene' });
    assert.deepEqual([scene.index, scene.name], [1, asked.waiting], 'the scene asked for loads once its code is in');
    assert.deepEqual(game.errors, []);
  });
});

