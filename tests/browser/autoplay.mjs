// The whole list of levels in a real browser: with ?autoplay the bots play
// every level through the pointer, from the boot scene back round to scene 1,
// and localStorage ends holding one reward for each level that pays.
// Run: node tests/browser/autoplay.mjs build/web/site
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, siteDir, storage, waitForFirstFrame, withGame } from './harness.mjs';

const root = siteDir();
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

test('the bots play every level of the list in the browser', { timeout: 15 * 60 * 1000 }, async () => {
  await withGame(browser, root, { query: '?autoplay&seed=7' }, async (game) => {
    await waitForFirstFrame(game.page);
    const levels = (await game.driver({ op: 'scene' })).count - 1;
    await game.page.waitForFunction(() => window.bankday.autoplay() !== 'playing', null, { timeout: 14 * 60 * 1000, polling: 500 });
    assert.equal(await game.page.evaluate(() => window.bankday.autoplay()), `passed ${levels}`);

    const stored = await storage(game.page);
    const money = Number(stored['bankday:money']);
    const day = Number(stored['bankday:day']);
    assert.ok(day >= 2, `a level paid: ${JSON.stringify(stored)}`);
    assert.equal(money, 30 * (day - 1), 'one reward of 30 per day gone by');
    assert.deepEqual(game.errors, []);
  });
});
