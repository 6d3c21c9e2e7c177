// Sound in a real browser: the cues are synthesised and handed to the page at
// start, Web Audio starts on the first touch (browsers allow it only then),
// and the settings (mute) live under their own localStorage keys, which a
// launch's wipe of progress leaves alone.
// Run: node tests/browser/sound.mjs build/web/site
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, setHidden, siteDir, storage, waitForFirstFrame, withGame as playGame } from './harness.mjs';

const root = siteDir();
const CUES = ['tap', 'key', 'pick', 'drop', 'correct', 'wrong', 'coin', 'tick', 'stamp', 'fanfare', 'alarm'];

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

const withGame = (options, body) => playGame(browser, root, options, body);

const audioState = (game) => game.page.evaluate(() => {
  const a = Module.bankdayAudio;
  return {
    state: a.state(),
    sounds: a.sounds.map((s) => ({ name: s.name, seconds: s.samples.length / s.rate })),
    skipped: a.skipped,
  };
});

test('the cues wait in the page and Web Audio starts on the first touch', async () => {
  await withGame({}, async (game) => {
    await waitForFirstFrame(game.page);
    const first = await audioState(game);
    assert.deepEqual(first.sounds.map((s) => s.name), CUES);
    for (const s of first.sounds) assert.ok(s.seconds > 0.01 && s.seconds < 2.5, `${s.name}: ${s.seconds} s`);
    assert.equal(first.state, 'none', 'no AudioContext before a gesture (the browser would refuse it)');
    // A tap away from every control.
    await game.page.touchscreen.tap(5, 5);
    await game.page.waitForFunction(() => Module.bankdayAudio.state() === 'running', null, { timeout: 5000 });
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.console.filter((m) => /AudioContext|vibrate/i.test(m.text)), [], 'no browser complaints');
  });
});

test('settings live under their own keys: a launch wipes progress, not mute', async () => {
  const seed = () => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('bankday:money', '90');
    localStorage.setItem('bankday-settings:muted', '1');
  };
  await withGame({ before: seed }, async (game) => {
    await waitForFirstFrame(game.page);
    // Hiding the page saves the (wiped) progress store.
    await setHidden(game.page, true);
    assert.deepEqual(await storage(game.page), { 'bankday-settings:muted': '1' });
    await setHidden(game.page, false);
    assert.deepEqual(game.errors, []);
  });
});
