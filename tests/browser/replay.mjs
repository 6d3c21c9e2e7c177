// A run played in the browser replays natively to the same end: a phone-sized
// page with a random seed plays a level by touch (CDP touch events), its
// recording (window.bankday.recording()) goes to the native `bankday --replay`,
// which must end with the store and scene hash the page had (the same C++
// scene_hash on both sides) and say the game's log lines the page said. The
// ?debug overlay's "save recording" link downloads the same recording. And
// the bots' run through the level list, stopped at a random moment, replays
// natively to where the page was. The other way: the native bots' whole run,
// recorded, replays in the page (?replay) to the store, log lines and scene
// hash the native game printed, and passes through the states a native replay
// does, on in-memory stores, whatever the player's finger does meanwhile; a
// recording with key lines replays in the page as natively; a missing or
// malformed recording gets a message.
// Run: node tests/browser/replay.mjs build/web/site   (BANKDAY_BINARY: the native game)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, siteDir, storage, waitForFirstFrame, withGame } from './harness.mjs';

const root = siteDir();
const binary = process.env.BANKDAY_BINARY || 'build/ci/bankday';
const START_CONTROLS = ['StartGame', 'BeginATM', 'Begin_SignigContracts', 'InitGame', 'GamePlay', 'Begin_Unlocking', 'NewRound'];

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
});

// A small seeded generator, so that a failing run can be told again from its seed.
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

async function visible(game, names) {
  const found = [];
  for (const name of names) {
    for (const o of (await game.driver({ op: 'find', name })).objects) if (o.visible && o.screen) found.push(o);
  }
  return found;
}

async function tap(game, object) {
  const p = game.toPage(object.screen);
  await game.touch('touchStart', [{ x: p.x, y: p.y, id: 1 }]);
  await game.nextFrame();
  await game.touch('touchEnd', []);
  await game.nextFrame();
}

test('a level played by touch in the browser replays natively with the same store, log and scene hash', async () => {
  const seed = Math.floor(Math.random() * 1e9);
  const random = generator(seed);
  await withGame(browser, root, { query: `?seed=${seed}&debug` }, async (game) => {
    await waitForFirstFrame(game.page);
    // The boot scene's start, then the level's own start control, by touch.
    for (let round = 0; round < 2; ++round) {
      const [control] = await visible(game, START_CONTROLS);
      if (control) await tap(game, control);
      for (let i = 0; i < 20; ++i) await game.nextFrame();
    }
    // Then drags from things on the screen to random places.
    const objects = (await game.driver({ op: 'find', match: '*' })).objects.filter((o) => o.visible && o.screen);
    const size = { width: 844 * game.scale, height: 390 * game.scale };
    for (let i = 0; i < 6 && objects.length; ++i) {
      const from = objects[Math.floor(random() * objects.length)].screen;
      await game.drag(from, [random() * size.width, random() * size.height], 6);
      await game.nextFrame();
    }
    for (let i = 0; i < 10; ++i) await game.nextFrame();

    // Taken in one turn of the page: no frame runs between the two.
    const { recording, summary, hash } = await game.page.evaluate(() => ({
      recording: window.bankday.recording(),
      summary: window.bankday.summary(),
      hash: window.bankday.sceneHash(),
    }));
    assert.match(recording, /^bankday-recording 1\n/);
    assert.match(recording, /\ndown \d+ /, 'the touches are in the recording');
    assert.match(summary, /scene hash [0-9a-f]{16}\n$/);
    assert.equal(hash, /scene hash ([0-9a-f]+)/.exec(summary)[1]);

    const dir = mkdtempSync(join(tmpdir(), 'bankday-replay-'));
    const file = join(dir, 'browser.rec');
    writeFileSync(file, recording);
    const replay = spawnSync(binary, ['--replay', file, '--headless'], { encoding: 'utf8' });
    assert.equal(replay.status, 0, `the native replay of seed ${seed} failed: ${replay.stderr}`);
    const { stdout, stderr } = replay;
    assert.equal(stdout, summary, `seed ${seed}: the native replay ends where the page did (recording in ${file})`);

    // Every line the game logged natively, the page logged in the same order.
    const native = stderr.split('\n').filter(Boolean).map((l) => l.replace(/^\[(info|warning)\] /, ''));
    assert.ok(native.length >= 2, `the replay logged: ${stderr}`);
    const page = game.lines();
    let at = 0;
    for (const line of native) {
      const found = page.indexOf(line, at);
      assert.ok(found >= 0, `seed ${seed}: the page never logged "${line}" (after line ${at})`);
      at = found + 1;
    }

    // The overlay's link saves the recording.
    assert.equal(await game.page.isVisible('#debug'), true, '?debug shows the overlay');
    const [download] = await Promise.all([game.page.waitForEvent('download'), game.page.click('#save-recording')]);
    const saved = readFileSync(await download.path(), 'utf8');
    const head = (text) => text.split('\n').slice(0, 5).join('\n');
    assert.equal(head(saved), head(recording), 'the saved file is this run\'s recording');
    assert.match(saved, /\nend \d+\n$/);
    assert.deepEqual(game.errors, []);
  });
});

// The page's store and scene at this moment against a native replay of its recording.
async function replaysNatively(game, seed) {
  const { recording, summary } = await game.page.evaluate(() => ({
    recording: window.bankday.recording(),
    summary: window.bankday.summary(),
  }));
  const file = join(mkdtempSync(join(tmpdir(), 'bankday-replay-')), 'browser.rec');
  writeFileSync(file, recording);
  const replay = spawnSync(binary, ['--replay', file, '--headless'], { encoding: 'utf8' });
  assert.equal(replay.status, 0, `the native replay of seed ${seed} failed: ${replay.stderr}`);
  assert.equal(replay.stdout, summary, `seed ${seed}: the native replay ends where the page did (recording in ${file})`);
  return recording;
}

test('the bots\' run in the browser, stopped anywhere, replays natively to the same store and scene', async () => {
  const seed = Math.floor(Math.random() * 1e9);
  const frames = 180 + Math.floor(Math.random() * 4000);
  // 32 steps an animation frame: a quarter of the frames the software GPU
  // draws at speed 8, the stop still anywhere in the first levels.
  await withGame(browser, root, { query: `?autoplay&speed=32&seed=${seed}` }, async (game) => {
    await waitForFirstFrame(game.page);
    await game.nextFrame(frames, 300000);
    const recording = await replaysNatively(game, `${seed} after ${frames} frames or more`);
    assert.match(recording, /\nmove \d+ /, 'the bots moved the pointer');
    assert.deepEqual(game.errors, []);
  });
});

// The game's own log lines of a native run (stderr), without the bots' notes,
// which a replay has no bots to write.
function gameLines(stderr) {
  return stderr.split('\n').filter(Boolean).map((l) => l.replace(/^\[(info|warning)\] /, ''))
    .filter((l) => !l.startsWith('Autoplay:'));
}

// The native bots' run with this seed (and more arguments), recorded, on a
// store of its own: what it printed, and the recording.
function recordNatively(seed, more = []) {
  const dir = mkdtempSync(join(tmpdir(), 'bankday-webreplay-'));
  const file = join(dir, 'autoplay.rec');
  const native = spawnSync(binary, ['--headless', '--autoplay', '--seed', String(seed), ...more, '--record', file, '--store', dir],
    { encoding: 'utf8' });
  assert.match(native.stdout, /^store day \d+\n(.*\n)*scene hash [0-9a-f]{16}\n$/, `seed ${seed}: ${native.stderr}`);
  return { ...native, file, recording: readFileSync(file, 'utf8') };
}

// The recording as it would have been had the run stopped after `frame` frames.
function cutRecording(text, frame) {
  const kept = text.split('\n').filter((line) => {
    const event = /^(\w+) (\d+)\b/.exec(line);
    return event && /^(down|move|up|dt|screen|load)$/.test(event[1]) ? Number(event[2]) < frame : !line.startsWith('end ');
  });
  return kept.join('\n').trimEnd() + `\nend ${frame}\n`;
}

// A page that starts on ?replay&speed=64 of this recording.
function replayPage(recording, before = '') {
  return { query: '?replay&speed=64', before: `sessionStorage.setItem('bankday-replay', ${JSON.stringify(recording)});${before}` };
}

async function replayOver(game) {
  await game.page.waitForFunction(() => window.bankday.replayOver !== null, null, { timeout: 600000 });
  return game.page.evaluate(() => window.bankday.summary());
}

test('the native bots\' whole run replays in the browser to the same store, log and scene hash, and leaves the player\'s store alone', async () => {
  const seed = Math.floor(Math.random() * 1e9);
  const native = recordNatively(seed);
  assert.equal(native.status, 0, `the native autoplay of seed ${seed} failed: ${native.stderr}`);
  const { file, recording } = native;
  const frames = Number(/\nend (\d+)\n$/.exec(recording)[1]);
  const size = /\nsize (\d+) (\d+)\n/.exec(recording).slice(1).map(Number);

  // The player's progress, which the replay must not touch.
  const progress = { 'bankday:money': '90', 'bankday:day': '4', 'bankday-settings:mute': '1' };
  const keep = `for (const [key, value] of Object.entries(${JSON.stringify(progress)})) localStorage.setItem(key, value);`;
  await withGame(browser, root, replayPage(recording, keep), async (game) => {
    await waitForFirstFrame(game.page);
    // The recorded screen, scaled into the page; the player's finger is not passed on.
    assert.deepEqual(await game.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return [canvas.width, canvas.height];
    }), size);
    // The page's store and scene hash on every animation frame of the replay
    // (the end of the run is a freshly loaded level: the poses of levels in
    // play must agree too).
    await game.page.evaluate(() => {
      window.samples = [];
      const sample = () => {
        const { frame } = JSON.parse(window.bankday.driver('{"op":"step","frames":0}'));
        window.samples.push([frame, window.bankday.summary()]);
        if (window.bankday.replayOver === null) requestAnimationFrame(sample);
      };
      requestAnimationFrame(sample);
    });
    await game.touch('touchStart', [{ x: 400, y: 200, id: 1 }]);
    await game.touch('touchMove', [{ x: 300, y: 100, id: 1 }]);
    await game.touch('touchEnd', []);
    const summary = await replayOver(game);
    assert.deepEqual(await game.input(), { downs: 0, moves: 0, ups: 0 });
    assert.equal(summary, native.stdout, `seed ${seed}: the page's replay ends where the native run did (recording in ${file})`);
    assert.equal(await game.page.evaluate(() => window.bankday.sceneHash()), /scene hash ([0-9a-f]+)/.exec(summary)[1]);
    assert.equal(await game.page.evaluate(() => window.bankday.replayOver), frames);
    assert.equal(await game.page.evaluate(() => window.bankday.recording()), recording, 'the recording replayed');
    const lines = game.lines();
    let at = 0;
    for (const line of gameLines(native.stderr)) {
      const found = lines.indexOf(line, at);
      assert.ok(found >= 0, `seed ${seed}: the page never logged "${line}" (after line ${at}); recording in ${file}`);
      at = found + 1;
    }
    // The end, said as the native replay prints it.
    const over = lines.indexOf(`Replay over after ${frames} frames`);
    assert.ok(over >= 0, 'the console says the replay is over');
    assert.equal(lines.slice(over + 1).join('\n') + '\n', native.stdout);
    assert.equal(await game.page.textContent('#replay-note'), `Replay over (${frames} frames)`);
    assert.equal(await game.page.isVisible('#replay-note'), true);
    // Stopped: no more frames are played, however many the page draws.
    const last = await game.frame();
    await game.page.evaluate(() => new Promise((done) => {
      let left = 20;
      const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }));
    assert.equal(await game.frame(), last);

    // Twenty of those moments against the native replay of the recording cut there.
    const samples = (await game.page.evaluate(() => window.samples)).filter(([f]) => f > 0 && f < frames);
    assert.ok(samples.length >= 20, `${samples.length} moments sampled`);
    for (let i = 0; i < 20; ++i) {
      const [at, page] = samples[Math.floor((i * samples.length) / 20)];
      const cut = join(dirname(file), `cut-${at}.rec`);
      writeFileSync(cut, cutRecording(recording, at));
      const replay = spawnSync(binary, ['--replay', cut, '--headless'], { encoding: 'utf8' });
      assert.equal(replay.stdout, page, `seed ${seed}: after frame ${at} the page and the native replay differ (${cut})`);
    }

    const left = await storage(game.page);
    for (const [key, value] of Object.entries(progress)) assert.equal(left[key], value, `${key} after the replay`);
    assert.deepEqual(Object.keys(left).filter((k) => k.startsWith('bankday')).sort(), Object.keys(progress).sort());
    assert.deepEqual(game.errors, []);
  });
});

// Keys replay as the page's own: a recording with key lines (Enter and Space
// pressing START, digits and Backspace on the ATM's keypad, the vault's
// wheels chosen and turned by the arrows) replays in the page to the store
// and scene hash the native replay prints, and the keys count: without them
// the same run ends elsewhere.
test('a recording with keys replays in the page to the same store and scene hash as natively', async () => {
  const head = (scene, size) => `bankday-recording 1\nbuild 0.1.0\nseed 5\nsize ${size}\nscene ${scene}\ndt 0 0.0166666675\n`;
  const cases = [
    { scene: 'ATM', size: '844 390', keys: 'key 20 enter\nkey 330 2\nkey 345 7\nkey 360 backspace\nkey 375 4\nkey 390 enter\n', end: 500 },
    { scene: 'BankLock', size: '390 844', keys: 'key 20 space\nkey 120 left\nkey 130 up\nkey 140 up\nkey 150 right\nkey 160 down\n', end: 300 },
  ];
  const dir = mkdtempSync(join(tmpdir(), 'bankday-keyreplay-'));
  for (const c of cases) {
    const recording = head(c.scene, c.size) + c.keys + `end ${c.end}\n`;
    const natively = (text, name) => {
      const file = join(dir, name);
      writeFileSync(file, text);
      const replay = spawnSync(binary, ['--replay', file, '--headless'], { encoding: 'utf8' });
      assert.equal(replay.status, 0, `${c.scene}: ${replay.stderr}`);
      return replay.stdout;
    };
    const native = natively(recording, `${c.scene}-keys.rec`);
    assert.notEqual(natively(head(c.scene, c.size) + `end ${c.end}\n`, `${c.scene}-none.rec`), native, `${c.scene}: the keys change the run`);
    await withGame(browser, root, replayPage(recording), async (game) => {
      await waitForFirstFrame(game.page);
      assert.equal(await replayOver(game), native, `${c.scene}: the page's replay ends where the native one does (${dir})`);
      assert.deepEqual(game.errors, []);
    });
  }
});

// Past sessionStorage's quota (about 5 MB) the page keeps the recording in
// IndexedDB and reads it back after its reload.
test('a recording over 5 MB replays in the page to the same store and scene', async () => {
  const native = recordNatively(7, ['--frames', '600']);
  const padding = `# ${'x'.repeat(998)}\n`.repeat(6000);  // 6 MB of comment lines
  const big = native.recording.replace('\n', `\n${padding}`);
  assert.ok(big.length > 6e6);
  await withGame(browser, root, { query: '?speed=64' }, async (game) => {
    await waitForFirstFrame(game.page);
    await Promise.all([game.page.waitForURL(/[?&]replay\b/), game.page.evaluate((text) => window.bankday.replay(text), big)]);
    await waitForFirstFrame(game.page);
    assert.equal(await replayOver(game), native.stdout);
    assert.equal(await game.page.evaluate(() => window.bankday.recording().length), big.length);
    assert.deepEqual(game.errors, []);
  });
});

test('a missing, malformed or cut-short recording gets a message naming what is wrong, and nothing breaks', async () => {
  const good = 'bankday-recording 1\nbuild 0.1.0\nseed 5\nsize 844 390\nscene Boot\ndt 0 0.0166666675\nend 30\n';
  const cases = [
    { name: 'no recording', query: '?replay', message: /^There is no recording to replay: / },
    { name: 'picked in the overlay, malformed', pick: good.replace('seed 5', 'seed five'),
      message: /^This recording cannot be replayed: line 3: seed takes a non-negative integer$/ },
    { name: 'given to replay(), cut short', give: good.replace('end 30\n', ''),
      message: /^This recording cannot be replayed: line 6: the recording stops before its "end" line/ },
    { name: 'an unknown start scene', give: good.replace('scene Boot', 'scene Nowhere'),
      message: /^This recording cannot be replayed: its start scene 'Nowhere' is not a scene\.$/ },
  ];
  for (const c of cases) {
    await withGame(browser, root, { query: c.query || '?debug&speed=4' }, async (game) => {
      if (c.pick || c.give) {
        await waitForFirstFrame(game.page);
        const reloaded = game.page.waitForURL(/[?&]replay$/);
        if (c.pick) {
          await game.page.setInputFiles('#replay-file', { name: 'bug.rec', mimeType: 'text/plain', buffer: Buffer.from(c.pick) });
        } else {
          await game.page.evaluate((text) => window.bankday.replay(text), c.give);
        }
        await reloaded;
        assert.match(game.page.url(), /\?debug&speed=4&replay$/, `${c.name}: the other parameters stay`);
      }
      await game.page.waitForSelector('#message:not([hidden])');
      assert.match(await game.page.textContent('#message-text'), c.message, c.name);
      assert.equal(await game.page.evaluate(() => window.bankday.summary()), '', `${c.name}: no game runs`);
      assert.deepEqual(game.errors, [], c.name);
    });
  }
});
