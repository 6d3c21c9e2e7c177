// The web version in a real browser (headless Chromium, touch, pixel ratio
// 2-3): it loads without errors, draws the scene with WebGL2, hands over from
// the boot scene to scene 1, takes touch input once per tap, keeps its store
// in localStorage, pauses in the background and says so when WebGL is gone.
// Run: node tests/browser/smoke.mjs build/web/site
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  PATIENCE, launchBrowser, pictureStats, setHidden, siteDir, storage, waitForFirstFrame, withGame as playGame,
} from './harness.mjs';

const root = siteDir();
const BOOT_LINE = 'Going to Random level, Index: 1';
// Scene 1's start control is a button named after the operation it calls.
const START_CONTROLS = ['BeginATM', 'Begin_SignigContracts', 'InitGame', 'GamePlay', 'Begin_Unlocking', 'NewRound'];

// How the level in scene 1 shows that its start control was pressed, by the
// scene's name. LEAD: add a row when another level moves to build index 1.
const LEVEL_REACTIONS = {
  // Banknote sorting: the start lays one note on every grid position.
  MoneySorting: {
    async observe(game) {
      const notes = (await game.driver({ op: 'find', match: 'Note*' })).objects.length;
      const slots = (await game.driver({ op: 'find', match: 'gridPositions*' })).objects.length;
      return { notes, slots };
    },
    check(before, after) {
      assert.equal(before.notes, 0, 'no notes before the start');
      assert.ok(after.slots > 0);
      assert.equal(after.notes, after.slots, 'a note on every grid position');
    },
  },
  // Any other level: something visible changed.
  default: {
    async observe(game) {
      return JSON.stringify((await game.driver({ op: 'find', match: '*' })).objects.map((o) => [o.path, o.visible]));
    },
    check(before, after) {
      assert.notEqual(after, before, 'the level reacted to the tap');
    },
  },
};

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser.close(); });

const withGame = (options, body) => playGame(browser, root, options, body);

const waitFrames = (game, count) => game.nextFrame(count);

// Waits for `count` of the page's animation frames, whether or not the game
// steps in them.
async function pageFrames(page, count) {
  await page.evaluate((n) => new Promise((done) => {
    const next = () => (--n <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

describe('page', () => {
  test('loads with WebGL2 into a canvas sized to the screen times the pixel ratio, without console errors', async () => {
    // The levels held back: the boot scene stays until its control is found.
    await withGame({ viewport: { width: 390, height: 844 }, scale: 3, holdLevels: true }, async (game) => {
      await waitForFirstFrame(game.page);
      const page = await game.page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        return {
          width: canvas.width,
          height: canvas.height,
          webgl2: canvas.getContext('webgl2') instanceof WebGL2RenderingContext,
          attributes: canvas.getContext('webgl2').getContextAttributes(),
          visibility: getComputedStyle(canvas).visibility,
          loadingHidden: document.getElementById('loading').hidden,
          messageHidden: document.getElementById('message').hidden,
          touchAction: getComputedStyle(canvas).touchAction,
          userSelect: getComputedStyle(document.body).userSelect,
          overscroll: getComputedStyle(document.body).overscrollBehaviorY,
          viewport: document.querySelector('meta[name=viewport]').content,
          description: document.querySelector('meta[name=description]')?.content || '',
        };
      });
      assert.deepEqual([page.width, page.height], [1170, 2532]);
      assert.ok(page.webgl2, 'the canvas has a WebGL2 context');
      // The page makes the context the game then uses: with what the game asks for.
      const { alpha, antialias, depth, stencil, preserveDrawingBuffer } = page.attributes;
      assert.deepEqual({ alpha, antialias, depth, stencil, preserveDrawingBuffer },
        { alpha: false, antialias: true, depth: true, stencil: false, preserveDrawingBuffer: false });
      assert.equal(page.visibility, 'visible', 'the canvas shows once the game has drawn');
      assert.ok(page.loadingHidden && page.messageHidden, 'loading indicator gone, no message');
      assert.equal(page.touchAction, 'none');
      assert.equal(page.userSelect, 'none');
      assert.equal(page.overscroll, 'none');
      assert.doesNotMatch(page.viewport, /user-scalable=no|maximum-scale/, 'readers may zoom');
      assert.ok(page.description.length > 50, 'a description for search results');
      // The scene's screen points are in the same drawing-buffer pixels.
      const [control] = (await game.driver({ op: 'find', name: 'StartGame' })).objects;
      assert.ok(control.screen[0] > 0 && control.screen[0] < 1170 && control.screen[1] > 0 && control.screen[1] < 2532);
      await waitFrames(game, 10);  // what a late error would come with
      assert.deepEqual(game.errors, []);
      // The context made while the game downloads leaves no lost context behind.
      assert.deepEqual(game.lines().filter((line) => /context.*lost|lost.*context/i.test(line)), []);
    });
  });

  test('on a slow connection a loader in the boot scene\'s look appears after 300 ms and counts the wasm as it arrives', async () => {
    // Watches the loading indicator from the page's first moment, at every
    // change of the page (a busy machine gives a timer few turns), and notes
    // its look when it first shows (the page may have drawn its first frame
    // before the test gets its next turn).
    const watch = () => {
      window.loadingSeen = { shownAt: null, look: null, statuses: [] };
      const seen = new MutationObserver(() => {
        const loading = document.getElementById('loading');
        if (!loading || loading.hidden) return;
        if (window.loadingSeen.shownAt === null) {
          window.loadingSeen.shownAt = performance.now();
          const style = (selector) => getComputedStyle(document.querySelector(selector));
          window.loadingSeen.look = {
            page: style('body').backgroundColor,
            loader: style('#loading').backgroundColor,
            title: document.querySelector('#loading .title').textContent,
            titleColour: style('#loading .title').color,
            titleWeight: style('#loading .title').fontWeight,
            fill: style('#loading .fill').backgroundColor,
          };
        }
        const text = loading.querySelector('.status').textContent;
        if (window.loadingSeen.statuses.at(-1) !== text) window.loadingSeen.statuses.push(text);
        if (window.bankday && window.bankday.ready) seen.disconnect();
      });
      seen.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
    };
    const wasmFile = statSync(join(root, 'bankday.wasm')).size;
    await withGame({ before: watch, download: 100 * 1024, player: true }, async (game) => {
      await waitForFirstFrame(game.page);
      const seen = await game.page.evaluate(() => ({
        ...window.loadingSeen,
        hidden: document.getElementById('loading').hidden,
        received: window.bankday.received,
        wasmBytes: window.bankday.wasmBytes,
      }));
      assert.notEqual(seen.shownAt, null, 'the loader showed');
      assert.ok(seen.shownAt >= 300, `shown ${seen.shownAt} ms after navigation`);
      // The boot scene's sky, ink and title, and the green of its PLAY control.
      assert.deepEqual(seen.look, {
        page: 'rgb(191, 230, 255)', loader: 'rgb(191, 230, 255)', title: 'BANK DAY',
        titleColour: 'rgb(30, 42, 58)', titleWeight: '700', fill: 'rgb(37, 204, 53)',
      });
      assert.ok(seen.hidden, 'gone with the first frame');
      assert.equal(seen.wasmBytes, wasmFile, 'the page knows the size of the wasm');
      assert.equal(seen.received, wasmFile, 'every byte counted, as the file has it');
      const total = Math.round(wasmFile / 1024);
      // Before its first bytes (a busy machine may show the loader first) it says only "Loading…".
      const statuses = seen.statuses[0] === 'Loading…' ? seen.statuses.slice(1) : seen.statuses;
      const counts = statuses.map((text) => {
        const match = /^Loading… (\d+) KB of (\d+) KB$/.exec(text);
        assert.ok(match, text);
        assert.equal(Number(match[2]), total, text);
        return Number(match[1]);
      });
      // How many reads the download takes is the machine's affair (a busy one
      // reads bigger pieces); the count shows a part of the file before the whole.
      assert.ok(counts.length >= 2 && counts[0] < total, `the count moved on as bytes came: ${JSON.stringify(seen.statuses)}`);
      assert.deepEqual(counts, [...counts].sort((a, b) => a - b), 'never backwards');
      assert.ok(counts.at(-1) >= total * 0.9, `ends near the whole file: ${JSON.stringify(seen.statuses)}`);
      const wasmHeaders = game.responses['/bankday.wasm'];
      assert.ok(['gzip', 'br'].includes(wasmHeaders['content-encoding']), `the wasm came compressed: ${JSON.stringify(wasmHeaders)}`);
      assert.deepEqual(game.errors, []);
    });
  });

  // What a player downloads is the game alone: the tools build (driver,
  // recordings, replay, bots) is fetched only for the addresses that ask for it.
  test('a player\'s page loads the game without the tools, and a tap reaches it', async () => {
    await withGame({ player: true }, async (game) => {
      await waitForFirstFrame(game.page);
      // (The levels' part and the rest of the glyph atlas come after the first frame: deferred.mjs.)
      const loaded = Object.keys(game.responses).filter((path) => /^\/bankday(?!\.deferred|\.atlas)/.test(path)).sort();
      assert.deepEqual(loaded, ['/bankday.js', '/bankday.wasm']);
      assert.equal(await game.page.evaluate(() => window.bankday.tools), false);
      const refused = await game.page.evaluate(() => { try { window.bankday.driver('{"op":"scene"}'); } catch (e) { return e.message; } });
      assert.match(refused, /the driver is in the tools build: add \?driver/);
      assert.equal(await game.page.evaluate(() => window.bankday.recording()), '', 'no recording is made');
      // The boot scene's PLAY control lies in the middle of the bottom half.
      const before = await game.input();
      await game.page.touchscreen.tap(844 / 2, 390 * 0.75);
      await game.page.waitForFunction((ups) => window.bankday.input().ups > ups, before.ups);
      await game.nextFrame(2);
      assert.deepEqual(game.errors, []);
    });
  });

  test('draws the scene: the screenshot is neither blank nor one colour', async () => {
    await withGame({ player: true }, async (game) => {
      await waitForFirstFrame(game.page);
      await waitFrames(game, 3);
      const picture = await pictureStats(game.page);
      assert.equal(picture.width, 844 * 2);
      assert.ok(picture.nonBackground > 0.05, `only ${(picture.nonBackground * 100).toFixed(1)}% of the picture differs from its background`);
      assert.ok(picture.colours >= 8, `only ${picture.colours} colours in the picture`);
    });
  });

  test('follows the viewport when it is resized or turned', async () => {
    await withGame({ viewport: { width: 390, height: 844 }, scale: 2, holdLevels: true }, async (game) => {
      await waitForFirstFrame(game.page);
      await game.page.setViewportSize({ width: 844, height: 390 });
      await game.page.waitForFunction(() => document.getElementById('canvas').width === 1688);
      await waitFrames(game, 2);
      const size = await game.page.evaluate(() => [canvas.width, canvas.height]);
      assert.deepEqual(size, [1688, 780]);
      const [control] = (await game.driver({ op: 'find', name: 'StartGame' })).objects;
      assert.ok(control.screen[0] > 780, `the scene laid out for the wide screen (control at x ${control.screen[0]})`);
    });
  });

  test('a browser without WebGL2 gets a message, not a blank page', async () => {
    const noWebGL2 = () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    };
    await withGame({ before: noWebGL2, player: true }, async (game) => {
      await game.page.waitForSelector('#message:not([hidden])');
      assert.match(await game.page.textContent('#message'), /needs WebGL2/);
      assert.equal(await game.page.evaluate(() => typeof window.Module), 'undefined', 'the game was not even loaded');
    });
  });

});

// Phones drop the WebGL context under memory pressure or in a long-hidden
// tab. The game waits, as it was, with a message, and once the browser gives
// the context back it makes every GL resource again and plays on.
describe('a lost WebGL context', () => {
  const lostMessage = /took the game's graphics away.*waits/;
  const drawsAScene = async (page) => {
    const picture = await pictureStats(page);
    assert.ok(picture.nonBackground > 0.05 && picture.colours >= 8,
      `the picture is nearly blank: ${JSON.stringify(picture)}`);
  };

  test('lost mid-level: the game stands still, then plays the level on to its reward', async () => {
    await withGame({ query: '?autoplay&speed=2&seed=1', scale: 1 }, async (game) => {
      await waitForFirstFrame(game.page);
      await game.waitForLine(BOOT_LINE);
      await waitFrames(game, 30);  // the bot is at work in the first level
      assert.equal(game.lines().filter((l) => l.startsWith('Saved money')).length, 0, 'still mid-level');
      const before = await game.driver({ op: 'scene' });
      await game.page.evaluate(() => {
        window.lose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
        window.lose.loseContext();
      });
      await game.page.waitForSelector('#message:not([hidden])');
      assert.match(await game.page.textContent('#message'), lostMessage);
      const stoodAt = await game.frame();
      await pageFrames(game.page, 10);
      assert.equal(await game.frame(), stoodAt, 'no frame runs without graphics');

      await game.page.evaluate(() => window.lose.restoreContext());
      await game.page.waitForSelector('#message', { state: 'hidden' });
      await game.waitForLine('The WebGL context is back; playing on');
      assert.deepEqual(await game.driver({ op: 'scene' }), before, 'the same level, not a reload');
      await game.waitForLine('Saved money : 30 and At Day : 2', 120000);
      assert.ok(await game.frame() > stoodAt);
      await drawsAScene(game.page);
      assert.deepEqual(game.errors, []);
    });
  });

  // Lost as the game makes its context (its graphics are set up on a lost
  // one), or in its first animation frame, before anything was drawn.
  const early = {
    'while the graphics are set up': 'context.getExtension("WEBGL_lose_context").loseContext();',
    'in the first frame': 'requestAnimationFrame(() => context.getExtension("WEBGL_lose_context").loseContext());',
  };
  for (const [when, how] of Object.entries(early)) {
    test(`lost ${when}: the game starts once the context is back`, async () => {
      const loseEarly = `(() => {
        const original = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          const context = original.call(this, kind, ...rest);
          if (kind === 'webgl2' && context && this.id === 'canvas' && !window.lose) {
            window.lose = context.getExtension('WEBGL_lose_context');
            ${how}
          }
          return context;
        };
      })();`;
      await withGame({ before: loseEarly, scale: 1 }, async (game) => {
        await game.page.waitForSelector('#message:not([hidden])');
        assert.match(await game.page.textContent('#message'), lostMessage);
        assert.equal(await game.page.evaluate(() => window.bankday.ready), false, 'nothing drawn yet');
        await game.page.evaluate(() => window.lose.restoreContext());
        await waitForFirstFrame(game.page);
        await game.page.waitForSelector('#message', { state: 'hidden' });
        await game.waitForLine(BOOT_LINE);
        await drawsAScene(game.page);
        assert.deepEqual(game.errors, []);
      });
    });
  }
});

describe('game', () => {
  test('the boot scene hands over to scene 1 after 2 seconds', async () => {
    await withGame({ timedLines: true }, async (game) => {
      await waitForFirstFrame(game.page);
      await game.waitForLine(BOOT_LINE);
      // The game time the hand-over was said at, whenever the test hears of it:
      // at the first frame past 2 s (a frame is at most 1/20 s).
      const [time] = await game.timesOf(BOOT_LINE);
      assert.ok(time >= 2.0 && time < 2.0 + 1 / 20 + 1e-3, `handed over at game time ${time}`);
      await game.page.waitForFunction(() => window.bankday.frames().scene !== 'Boot');
      const scene = await game.driver({ op: 'scene' });
      // LEAD: until the build list has a level after the boot scene there is
      // no scene 1 to arrive in; the hand-over line above is what exists.
      if (scene.count > 1) assert.equal(scene.index, 1);
      assert.deepEqual(game.errors, []);
    });
  });

  // The levels are held back, so the boot scene stays and asks for the first
  // level at each press of its control and once more by itself at 2 s: two
  // asks, one of them the boot's own at the first frame past 2 s, whenever
  // the tap came. A tap lost would leave one ask; an emulated mouse press on
  // top of the touch, three.
  test('a touch tap on a control reaches the game exactly once', async () => {
    await withGame({ holdLevels: true, timedLines: true }, async (game) => {
      await waitForFirstFrame(game.page);
      const [control] = (await game.driver({ op: 'find', name: 'StartGame' })).objects;
      const point = game.toPage(control.screen);
      await game.page.touchscreen.tap(point.x, point.y);
      await game.page.waitForFunction(() => window.bankday.input().ups > 0);
      await game.waitForLines((lines) => lines.filter((l) => l === BOOT_LINE).length >= 2, PATIENCE,
        () => `the tap did not ask for the level beside the boot's own move-on: ${JSON.stringify(game.lines())}`);
      await waitFrames(game, 10);  // time for emulated mouse events to arrive, if any did
      const input = await game.input();
      assert.equal(input.downs, 1, 'no emulated mouse press counted on top of the touch');
      assert.equal(input.ups, 1);
      const asks = await game.timesOf(BOOT_LINE);
      assert.equal(asks.length, 2, `asked at game times ${asks}`);
      assert.ok(asks.some((t) => t >= 2.0 && t < 2.0 + 1 / 20 + 1e-3), `the boot's own ask at 2 s among ${asks}`);
      game.releaseLevels();
      await game.page.waitForFunction(() => window.bankday.frames().scene !== 'Boot');
      assert.equal((await game.driver({ op: 'scene' })).index, 1);
      assert.deepEqual(game.errors, []);
    });
  });

  test('an idle screen draws nothing, and a finger on it is drawn the next frame', async () => {
    await withGame({}, async (game) => {
      await waitForFirstFrame(game.page);
      await game.waitForLine(BOOT_LINE);
      const frames = () => game.page.evaluate(() => window.bankday.frames());
      // Scene 1 waits for its start control: nothing on it moves.
      await game.page.waitForFunction(() => window.bankday.frames().rested > 30);
      const still = await frames();
      await waitFrames(game, 30);
      assert.equal((await frames()).drawn, still.drawn, 'no frame drawn while nothing moves');
      await game.touch('touchStart', [{ x: 30, y: 300, id: 1 }]);
      await game.nextFrame();
      const touched = await frames();
      assert.ok(touched.drawn > still.drawn, 'the frame after the finger landed is drawn');
      await game.touch('touchEnd', []);
      await waitFrames(game, 10);
      const after = await frames();
      await waitFrames(game, 30);
      assert.equal((await frames()).drawn, after.drawn, 'at rest again once the finger lifted');
      assert.deepEqual(game.errors, []);
    });
  });

  test('a mouse click counts as one tap too, and leaves the page as it is', async () => {
    await withGame({ holdLevels: true }, async (game) => {
      await waitForFirstFrame(game.page);
      const [control] = (await game.driver({ op: 'find', name: 'StartGame' })).objects;
      const point = game.toPage(control.screen);
      await game.page.mouse.click(point.x, point.y);
      await game.waitForLine(BOOT_LINE);
      const input = await game.input();
      assert.deepEqual([input.downs, input.ups], [1, 1]);
      await waitFrames(game, 5);
      assert.equal(await game.page.evaluate(() => !!document.fullscreenElement), false, 'a mouse does not go full screen');
    });
  });

  // The levels are held back until the boot scene's control was tapped.
  test('a phone goes full screen on its first tap, the heads-up control leaves it, and that choice holds', async () => {
    await withGame({ holdLevels: true }, async (game) => {
      const fullScreen = () => game.page.evaluate(() => !!document.fullscreenElement);
      const waitFullScreen = (wanted) => game.page.waitForFunction((w) => !!document.fullscreenElement === w, wanted);
      const tapObject = async (name) => {
        const [object] = (await game.driver({ op: 'find', name })).objects;
        assert.ok(object && object.screen, `${name} is on the screen`);
        const point = game.toPage(object.screen);
        await game.page.touchscreen.tap(point.x, point.y);
      };
      await waitForFirstFrame(game.page);
      assert.equal(await fullScreen(), false, 'the page opens as it is');
      await tapObject('StartGame');
      await game.waitForLine(BOOT_LINE);  // the tap itself reached the game
      await waitFullScreen(true);
      game.releaseLevels();
      await game.page.waitForFunction(() => window.bankday.driver('{"op":"scene"}').includes('"index":1'));
      await waitFrames(game, 3);
      await tapObject('ToggleFullScreen');
      await waitFullScreen(false);
      // Further taps, and the tab's next load, stay in the page.
      await tapObject('ToggleSound');
      await waitFrames(game, 5);
      assert.equal(await fullScreen(), false);
      game.holdLevels();
      await game.page.reload();
      await waitForFirstFrame(game.page);
      await tapObject('StartGame');
      await waitFrames(game, 5);
      assert.equal(await fullScreen(), false, 'the choice holds for the tab');
      // The control takes it full screen again.
      game.releaseLevels();
      await game.page.waitForFunction(() => window.bankday.driver('{"op":"scene"}').includes('"index":1'));
      await waitFrames(game, 3);
      await tapObject('ToggleFullScreen');
      await waitFullScreen(true);
      assert.deepEqual(game.errors, []);
    });
  });

  test('a drag delivers every move, and a second finger is ignored', async () => {
    await withGame({}, async (game) => {
      await waitForFirstFrame(game.page);
      const touch = game.touch;
      await touch('touchStart', [{ x: 100, y: 100, id: 1 }]);
      for (let i = 1; i <= 20; ++i) await touch('touchMove', [{ x: 100 + 5 * i, y: 100 + 2 * i, id: 1 }]);
      // A second finger lands, moves and lifts while the first stays down.
      await touch('touchStart', [{ x: 200, y: 140, id: 1 }, { x: 600, y: 300, id: 2 }]);
      await touch('touchMove', [{ x: 200, y: 140, id: 1 }, { x: 650, y: 320, id: 2 }]);
      await touch('touchEnd', [{ x: 200, y: 140, id: 1 }]);
      await touch('touchEnd', []);
      await game.page.waitForFunction(() => window.bankday.input().ups > 0);
      await waitFrames(game, 3);
      const input = await game.input();
      assert.equal(input.downs, 1);
      assert.equal(input.ups, 1);
      assert.ok(input.moves >= 20 && input.moves <= 22, `${input.moves} moves reached the game`);
    });
  });

  // A finger on the control, or a desktop player's Enter: the same press.
  for (const way of ['a touch tap', 'the Enter key']) {
    test(`the level start control in scene 1 answers ${way}`, async (t) => {
      await withGame({}, async (game) => {
        await waitForFirstFrame(game.page);
        await game.waitForLine(BOOT_LINE);
        const scene = await game.driver({ op: 'scene' });
        if (scene.index !== 1) {
          t.skip('scene 1 is not in the build list yet');
          return;
        }
        let control = null;
        for (const name of START_CONTROLS) {
          const found = (await game.driver({ op: 'find', name })).objects.find((o) => o.visible && o.screen);
          if (found) { control = found; break; }
        }
        assert.ok(control, `scene 1 (${scene.name}) shows one of ${START_CONTROLS.join(', ')}`);
        const reaction = LEVEL_REACTIONS[scene.name] || LEVEL_REACTIONS.default;
        const before = await reaction.observe(game);
        if (way === 'the Enter key') {
          await game.page.keyboard.press('Enter');
        } else {
          const point = game.toPage(control.screen);
          await game.page.touchscreen.tap(point.x, point.y);
        }
        await waitFrames(game, 3);
        reaction.check(before, await reaction.observe(game));
        const taps = way === 'the Enter key' ? 0 : 1;
        assert.deepEqual(await game.input(), { downs: taps, moves: 0, ups: taps });
        assert.deepEqual(game.errors, []);
      });
    });
  }

  test('every page load deals afresh, and ?seed=N deals the same notes again', async (t) => {
    const SEED_LINE = /^Random seed (\d+) /;
    // Opens the page, starts the level in scene 1 and tells which colour of
    // note lies on each grid position.
    const deal = (query) => withGame({ scale: 1, query }, async (game) => {
      await waitForFirstFrame(game.page);
      const seed = game.lines().map((l) => SEED_LINE.exec(l)).find(Boolean)?.[1];
      await game.waitForLine(BOOT_LINE);
      const scene = await game.driver({ op: 'scene' });
      if (scene.name !== 'MoneySorting') return { seed, scene: scene.name };
      const [start] = (await game.driver({ op: 'find', name: 'InitGame' })).objects;
      const point = game.toPage(start.screen);
      await game.page.touchscreen.tap(point.x, point.y);
      await waitFrames(game, 3);
      const notes = (await game.driver({ op: 'find', match: 'Note*' })).objects.filter((o) => o.screen);
      const slots = (await game.driver({ op: 'find', match: 'gridPositions*' })).objects;
      const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
      const colours = slots.map((slot) =>
        notes.reduce((best, n) => (distance(n.screen, slot.screen) < distance(best.screen, slot.screen) ? n : best)).path);
      assert.deepEqual(game.errors, []);
      return { seed, scene: scene.name, colours };
    });

    const first = await deal('');
    const second = await deal('');
    assert.match(first.seed ?? '', /^\d+$/, 'the page says which seed it dealt with');
    assert.notEqual(first.seed, second.seed, 'two loads, two seeds');
    if (first.scene !== 'MoneySorting') {
      t.skip(`scene 1 is ${first.scene}, whose deal this test cannot read yet`);
      return;
    }
    assert.equal(first.colours.length, 9);
    // Nine notes of three colours: two loads dealing alike by chance is a 1 in 19683 event.
    assert.notDeepEqual(first.colours, second.colours, 'two loads deal differently');
    const again = await deal(`?seed=${first.seed}`);
    assert.equal(again.seed, first.seed);
    assert.deepEqual(again.colours, first.colours, 'the same seed deals the same notes');

    // A seed or speed the page cannot take is said so, and the page plays on
    // as it says: seeded from the clock, at the speed named.
    const refused = {
      '?seed=lots': '?seed=lots is not a non-negative integer; seeding from the clock',
      '?seed=1&seed=2': '?seed is given 2 times; seeding from the clock',
      '?autoplay&speed=0': '?speed=0 is not from 1 to 64; playing at speed 1',
      '?autoplay&speed=65': '?speed=65 is not from 1 to 64; playing at speed 64',
      '?autoplay&speed=3&speed=3': '?speed is given 2 times; playing at speed 1',
    };
    for (const [query, warning] of Object.entries(refused)) {
      await withGame({ query }, async (game) => {
        await waitForFirstFrame(game.page);
        assert.ok(game.lines().includes(warning), `${query}: ${JSON.stringify(game.lines())}`);
        assert.ok(game.lines().some((l) => SEED_LINE.test(l)));
        if (query.includes('seed')) {
          const dealt = SEED_LINE.exec(game.lines().find((l) => SEED_LINE.test(l)))[1];
          assert.ok(dealt !== '1' && dealt !== '2', `${query} seeded from the clock, not ${dealt}`);
        }
        assert.deepEqual(game.errors, []);
      });
    }
  });

  test('pauses in the background and resumes without a jump in game time', async () => {
    await withGame({}, async (game) => {
      await waitForFirstFrame(game.page);
      await waitFrames(game, 5);
      await setHidden(game.page, true);
      const hiddenAt = await game.driver({ op: 'step', frames: 0 });
      await pageFrames(game.page, 30);
      const stillHidden = await game.driver({ op: 'step', frames: 0 });
      assert.equal(stillHidden.frame, hiddenAt.frame, 'no frames while hidden');
      // The first frame after the pause: a nominal first frame, not the half
      // second the page was hidden.
      const resumed = await setHidden(game.page, false, { nextFrame: true });
      assert.equal(resumed.frame, hiddenAt.frame + 1, 'looked at after one frame');
      const gained = resumed.time - hiddenAt.time;
      assert.ok(Math.abs(gained - 1 / 60) < 1e-4, `game time moved ${gained.toFixed(4)} s over the pause`);
    });
  });
});

describe('store', () => {
  // Seeds localStorage once per test (not again on reload).
  const seed = () => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('bankday:money', '77');
    localStorage.setItem('bankday:day', '4');
    localStorage.setItem('other-site-key', 'kept');
  };

  test('lives in localStorage under bankday: keys, and every launch wipes it again', async () => {
    await withGame({ before: seed }, async (game) => {
      await waitForFirstFrame(game.page);
      // The boot scene deleted every key; the next save makes localStorage agree.
      assert.deepEqual((await game.driver({ op: 'store' })).values, {});
      await setHidden(game.page, true);
      assert.deepEqual(await storage(game.page), { 'other-site-key': 'kept' });
      await setHidden(game.page, false);
      await game.page.evaluate(() => localStorage.setItem('bankday:money', '90'));
      await game.page.reload();
      await waitForFirstFrame(game.page);
      assert.deepEqual((await game.driver({ op: 'store' })).values, {}, 'a reload starts again from an empty store');
      await setHidden(game.page, true);
      assert.deepEqual(await storage(game.page), { 'other-site-key': 'kept' });
      assert.deepEqual(game.errors, []);
    });
  });

  test('a level won with touch drags saves its reward to localStorage; a reload starts from zero again', async (t) => {
    // Pixel ratio 1: the software GPU of the test machine draws four times faster.
    await withGame({ scale: 1 }, async (game) => {
      await waitForFirstFrame(game.page);
      await game.waitForLine(BOOT_LINE);
      const scene = await game.driver({ op: 'scene' });
      if (scene.name !== 'MoneySorting') {
        // LEAD: play whichever level is at index 1 to its end here.
        t.skip(`scene 1 is ${scene.name}, which this test cannot play yet`);
        return;
      }
      const [start] = (await game.driver({ op: 'find', name: 'InitGame' })).objects;
      const point = game.toPage(start.screen);
      await game.page.touchscreen.tap(point.x, point.y);
      await waitFrames(game, 3);
      const zones = {};
      for (const colour of ['Yellow', 'Blue', 'Green']) {
        zones[colour] = (await game.driver({ op: 'find', name: `Zone${colour}` })).objects[0].screen;
      }
      // Each note into the tray of its colour; a note that misses is tried again.
      const notesLeft = async () =>
        (await game.driver({ op: 'find', match: 'Note*' })).objects.filter((o) => o.visible && o.screen);
      for (let tries = 0; tries < 20; ++tries) {
        const notes = await notesLeft();
        if (notes.length === 0) break;
        await game.drag(notes[0].screen, zones[notes[0].path.replace('Note', '')]);
        // The note falls into the tray, which takes it.
        for (let wait = 0; wait < 30 && (await notesLeft()).length === notes.length; ++wait) await waitFrames(game, 3);
      }
      await game.waitForLine('Saved money : 30 and At Day : 2');
      assert.deepEqual((await game.driver({ op: 'store' })).values, { money: 30, day: 2 });
      assert.deepEqual(await storage(game.page), { 'bankday:money': '30', 'bankday:day': '2' });

      await game.page.reload();
      await waitForFirstFrame(game.page);
      assert.deepEqual((await game.driver({ op: 'store' })).values, {});
      await setHidden(game.page, true);
      assert.deepEqual(await storage(game.page), {});
      assert.deepEqual(game.errors, []);
    });
  });

  test('two tabs: the newer owns the progress, the older says so and saves no more', async () => {
    await withGame({ scale: 1 }, async (older) => {
      await waitForFirstFrame(older.page);
      await older.waitForLine(BOOT_LINE);
      const noticeIn = (page) => page.evaluate(() =>
        JSON.parse(window.bankday.driver('{"op":"find","name":"StoreNoticeText"}')).objects[0].text);
      assert.equal(await noticeIn(older.page), '', 'alone, the tab shows no notice');

      const newer = await older.context.newPage();
      const newerErrors = [];
      newer.on('pageerror', (e) => newerErrors.push(e.message));
      await newer.goto(older.page.url());
      await waitForFirstFrame(newer);
      // The older tab hears of it through the storage event, on its next frame.
      await older.page.waitForFunction(() => JSON.parse(window.bankday.driver(
        '{"op":"find","name":"StoreNoticeText"}')).objects[0].text === 'Bank Day is open in another tab');
      if (process.env.BANKDAY_SHOTS) await older.page.screenshot({ path: `${process.env.BANKDAY_SHOTS}/older-tab.png` });

      // The newer tab's progress stands, whatever the older one saves.
      await newer.evaluate(() => {
        localStorage.setItem('bankday:money', '30');
        localStorage.setItem('bankday:day', '2');
      });
      await setHidden(older.page, true);  // a tab saves as it goes to the background
      assert.deepEqual(await storage(newer), { 'bankday:money': '30', 'bankday:day': '2' });
      assert.ok(older.lines().some((l) => /another tab of the game took the progress over; this one saves no more/.test(l)),
        'the older tab says why in its console');
      await setHidden(older.page, false);

      await newer.waitForFunction(() => JSON.parse(window.bankday.driver('{"op":"scene"}')).index === 1);
      assert.equal(await noticeIn(newer), '', 'the newer tab plays and saves as ever');
      assert.deepEqual(older.errors, []);
      assert.deepEqual(newerErrors, []);
    });
  });

  test('a browser that refuses storage gives one warning and the game plays on', async () => {
    const privateMode = () => {
      Object.defineProperty(window, 'localStorage', {
        configurable: true,
        get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
      });
    };
    await withGame({ before: privateMode }, async (game) => {
      await waitForFirstFrame(game.page);
      await setHidden(game.page, true);  // a save that fails again
      await setHidden(game.page, false);
      await game.waitForLine(BOOT_LINE);
      const warnings = game.lines().filter((l) => l.startsWith('Store:'));
      assert.equal(warnings.length, 1, JSON.stringify(warnings));
      assert.deepEqual(game.errors, []);
    });
  });
});
