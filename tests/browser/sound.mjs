// Sound in a real browser: the cues are synthesised and handed to the page
// after the first frame, Web Audio starts on the first touch (browsers allow
// it only then), controls are heard, and the mute control silences the game; mute lives
// under its own localStorage keys, which a launch's wipe of progress leaves
// alone, so a reload remembers it.
// Run: node tests/browser/sound.mjs build/web/site
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, setHidden, siteDir, storage, waitForFirstFrame, withGame as playGame } from './harness.mjs';

const root = siteDir();
const BOOT_LINE = 'Going to Random level, Index: 1';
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
    // Made one a frame once the first frame is on screen.
    await game.page.waitForFunction((n) => Module.bankdayAudio.sounds.filter(Boolean).length === n, CUES.length);
    const first = await audioState(game);
    assert.deepEqual(first.sounds.map((s) => s.name), CUES);
    for (const s of first.sounds) assert.ok(s.seconds > 0.01 && s.seconds < 2.5, `${s.name}: ${s.seconds} s`);
    assert.equal(first.state, 'none', 'no AudioContext before a gesture (the browser would refuse it)');
    // A tap away from every control.
    await game.page.touchscreen.tap(5, 5);
    await game.page.waitForFunction(() => Module.bankdayAudio.state() === 'running');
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

test('a tap on a control is heard; the mute control silences the game and a reload remembers it', async () => {
  await withGame({ scale: 1 }, async (game) => {
    await waitForFirstFrame(game.page);
    await game.waitForLine(BOOT_LINE);
    const find = async (name) => (await game.driver({ op: 'find', name })).objects[0];
    const caption = async () => (await game.driver({ op: 'find', name: 'Label' })).objects
      .find((o) => o.path.includes('ToggleSound')).text;
    // A tap, and the frames that take it: the game has the release, and has
    // stepped past it, before anything is asked of the cues.
    const tapOn = async (object) => {
      const ups = (await game.input()).ups;
      const point = game.toPage(object.screen);
      await game.page.touchscreen.tap(point.x, point.y);
      await game.page.waitForFunction((n) => window.bankday.input().ups > n, ups);
      await game.nextFrame(2);
    };
    const played = () => game.page.evaluate(() => [...Module.bankdayAudio.played]);

    // Any first touch starts the sound; then a control's tap is heard.
    await game.page.touchscreen.tap(5, 200);
    await game.page.waitForFunction(() => Module.bankdayAudio.state() === 'running');
    const toggle = await find('ToggleSound');
    assert.ok(toggle, 'the heads-up display has a mute control');
    assert.equal(await caption(), 'SOUND ON');
    await tapOn(toggle);
    assert.equal(await caption(), 'SOUND OFF');
    assert.equal((await storage(game.page))['bankday-settings:muted'], '1', 'kept at once');
    await tapOn(toggle);
    assert.equal(await caption(), 'SOUND ON');
    assert.deepEqual(await played(), ['tap'], 'only the tap that turned sound on was heard');

    await tapOn(toggle);
    await game.page.reload();
    await waitForFirstFrame(game.page);
    await game.page.waitForFunction(() => JSON.parse(window.bankday.driver('{"op":"scene"}')).index === 1);
    assert.equal(await caption(), 'SOUND OFF', 'still muted after a reload');
    await game.page.touchscreen.tap(5, 200);
    await game.page.waitForFunction(() => Module.bankdayAudio.state() === 'running');
    await tapOn(await find('ToggleSound'));
    assert.equal(await caption(), 'SOUND ON');
    await tapOn((await game.driver({ op: 'find', name: 'InitGame' })).objects.find((o) => o.components.includes('Button')));
    assert.deepEqual(await played(), ['tap', 'tap'], 'the unmuting tap and the start control');
    assert.deepEqual(game.errors, []);
  });
});

test('cues asked for while Web Audio is still starting are heard once it runs', async () => {
  // An AudioContext that stays "suspended" until the test lets it run, as
  // Firefox's does for a second or two after the first touch.
  const slowAudio = () => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.held = true;
        window.letAudioRun = () => {
          this.held = false;
          if (this.onstatechange) this.onstatechange(new Event('statechange'));
        };
      }
      get state() { return this.held ? 'suspended' : super.state; }
    };
  };
  await withGame({ scale: 1, before: slowAudio }, async (game) => {
    await waitForFirstFrame(game.page);
    await game.waitForLine(BOOT_LINE);
    const start = (await game.driver({ op: 'find', name: 'InitGame' })).objects.find((o) => o.components.includes('Button'));
    const point = game.toPage(start.screen);
    await game.page.touchscreen.tap(point.x, point.y);
    await game.page.waitForFunction(() => Module.bankdayAudio.waiting.length > 0);
    const audio = () => game.page.evaluate(() => ({ state: Module.bankdayAudio.state(), played: [...Module.bankdayAudio.played] }));
    assert.deepEqual(await audio(), { state: 'suspended', played: [] }, 'nothing is heard while sound starts');
    await game.page.evaluate(() => window.letAudioRun());
    assert.deepEqual((await audio()).played, ['tap'], 'the first tap is heard once sound runs, once');
    assert.deepEqual(game.errors, []);
  });
});
