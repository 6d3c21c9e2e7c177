// Opens the web version in Debian's headless Chromium through playwright-core,
// served from this machine's loopback, and gives tests and benchmarks the
// driver, the input counters, the console and picture checks.
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { startServer } from '../../web/serve.mjs';

export const CHROMIUM = process.env.BANKDAY_CHROMIUM || '/usr/lib/chromium/chromium';

// Chromium's own notes about the software GPU (read-backs for screenshots)
// are not the game's output.
const CHROMIUM_NOISE = /GL Driver Message|GPU stall due to ReadPixels|Automatic fallback to software WebGL/;

// The built site folder: the given one, else BANKDAY_WEB_DIR, else build/web/site.
export function siteDir(given = process.argv[2]) {
  const dir = resolve(given || process.env.BANKDAY_WEB_DIR || 'build/web/site');
  if (!existsSync(join(dir, 'index.html')) || !existsSync(join(dir, 'bankday.wasm'))) {
    throw new Error(`no web build in ${dir}: build it with scripts/build web`);
  }
  return dir;
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    // Debian's Chromium gives WebGL2 on SwiftShader with no flags; these only
    // keep a test run quiet and alone: no first-run UI, no sandbox (CI runs
    // as root, where Chromium refuses its sandbox).
    args: ['--no-first-run', '--no-default-browser-check', '--no-sandbox'],
  });
}

// How long a test waits for what must come (a frame, a line, a page): long
// enough for a busy two-core machine, whose software GPU draws a frame in a
// tenth of a second or more and whose browser may wait seconds for a turn, and
// well inside ctest's limit, so a fault still fails with its own message.
// No test claims anything by it.
export const PATIENCE = 120000;

// Address parameters that make the page load the tools build (the game with
// the driver, recordings, replay and bots) instead of the player's.
const TOOLS_PARAMETERS = ['autoplay', 'replay', 'debug', 'driver'];

// A phone-like page (touch, high pixel ratio) on the game. `before` runs in
// the page before any of its scripts (to seed or break localStorage);
// `query` is added to the address ("?seed=5"); `route(page)` may intercept
// requests before the page loads (page.route); `download` (bytes per second)
// makes the connection that slow, with `latency` ms (20 unless given) on
// every request. The page runs the tools build, so the test has the driver
// (?driver is added when the query names none of its parameters), unless
// `player` asks for the player's build: what a player downloads.
// `holdLevels` holds the levels' part back until game.releaseLevels(): the
// boot scene's move-on waits for it, so the boot scene stays on screen
// however slowly the test gets its turns (game.holdLevels() holds the next
// request again, for a reload). `timedLines` notes the game time at which
// each console line was said (game.timesOf(text)), read from the driver
// while the game says it.
export async function openGame(browser, root,
  { viewport = { width: 844, height: 390 }, scale = 2, before, route, query = '', download, latency = 20, player = false,
    holdLevels = false, timedLines = false } = {}) {
  const params = new URLSearchParams(query);
  if (!player && !TOOLS_PARAMETERS.some((name) => params.has(name))) query += query ? '&driver' : '?driver';
  const { server, url } = await startServer(root);
  const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport, deviceScaleFactor: scale });
  context.setDefaultTimeout(PATIENCE);
  if (timedLines) await context.addInitScript(TIME_LINES);
  if (before) await context.addInitScript(before);
  const page = await context.newPage();
  let held = holdLevels;
  const waiting = [];
  const game = {
    context, page, url, scale,
    console: [],   // { type, text } of every console message
    errors: [],    // console errors and uncaught page errors
    responses: {}, // response headers by path ("/bankday.wasm")
    async close() {
      await context.close();
      await new Promise((done) => server.close(done));
    },
    // One driver command (an object) in, its parsed reply out.
    async driver(command) {
      return JSON.parse(await page.evaluate((line) => window.bankday.driver(line), JSON.stringify(command)));
    },
    async input() {
      return page.evaluate(() => window.bankday.input());
    },
    // Game log lines that reached the console (noise from Chromium left out).
    lines() {
      return game.console.filter((m) => !CHROMIUM_NOISE.test(m.text)).map((m) => m.text);
    },
    // The levels' part let through, and held again (see holdLevels).
    releaseLevels() {
      held = false;
      waiting.splice(0).forEach((go) => go());
    },
    holdLevels() {
      held = true;
    },
    // The game time (s) of each console line `text` so far (timedLines).
    async timesOf(text) {
      return page.evaluate((t) => window.bankdayLineTimes.filter((l) => l.text === t).map((l) => l.time), text);
    },
    async waitForLine(text, timeout = PATIENCE) {
      await game.waitForLines((lines) => lines.includes(text), timeout,
        () => `no console line "${text}" within ${timeout} ms; got ${JSON.stringify(game.lines())}`);
    },
    // Waits, console line by console line, until `done(lines)` holds.
    async waitForLines(done, timeout, why = () => `the console lines did not come within ${timeout} ms`) {
      await waitForConsole(page, game.lines, done, timeout, why);
    },
    // A game screen point (drawing-buffer pixels) as a page point (CSS pixels).
    toPage([x, y]) {
      return { x: x / scale, y: y / scale };
    },
    // Raw touch events (CDP), for drags and several fingers.
    async touch(type, touchPoints) {
      game.cdp ||= await context.newCDPSession(page);
      await game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    },
    // The game's frame counter (in either build).
    async frame() {
      return page.evaluate(() => window.bankday.frames().frame);
    },
    // Waits until the game has run at least `count` more frames (one by default).
    async nextFrame(count = 1, timeout = PATIENCE) {
      const seen = await game.frame();
      await page.waitForFunction(([f, n]) => window.bankday.frames().frame >= f + n, [seen, count], { timeout });
    },
    // One finger from `from` to `to` (game screen points) in `steps` moves, one
    // game frame apart (so a slow machine still sees every step), held still a
    // moment before it lifts.
    async drag(from, to, steps = 15) {
      const a = game.toPage(from);
      const b = game.toPage(to);
      await game.touch('touchStart', [{ x: a.x, y: a.y, id: 1 }]);
      await game.nextFrame();
      for (let i = 1; i <= steps; ++i) {
        await game.touch('touchMove', [{ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps, id: 1 }]);
        await game.nextFrame();
      }
      await game.nextFrame();
      await game.touch('touchEnd', []);
    },
  };
  page.on('console', (m) => {
    game.console.push({ type: m.type(), text: m.text() });
    if (m.type() === 'error') game.errors.push(m.text());
  });
  page.on('pageerror', (e) => game.errors.push(`page error: ${e.message}`));
  page.on('response', (r) => { game.responses[new URL(r.url()).pathname] = r.headers(); });
  if (download) {
    game.cdp ||= await context.newCDPSession(page);
    await game.cdp.send('Network.enable');
    await game.cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency, downloadThroughput: download, uploadThroughput: download });
  }
  if (holdLevels) {
    await page.route(player ? '**/bankday.deferred.wasm*' : '**/bankday-tools.deferred.wasm*', async (part) => {
      if (held) await new Promise((go) => waiting.push(go));
      await part.continue();
    });
  }
  if (route) await route(page);
  await page.goto(url + query);
  return game;
}

// In the page before its scripts (timedLines): every console line with the
// game time it was said at (null before the game runs), asked of the driver
// from inside the game's own call that says it.
function TIME_LINES() {
  window.bankdayLineTimes = [];
  for (const kind of ['log', 'info', 'warn', 'error']) {
    const original = console[kind];
    console[kind] = function (...args) {
      let time = null;
      try {
        time = JSON.parse(window.bankday.driver('{"op":"step","frames":0}')).time;
      } catch {
        // the game has not started yet
      }
      window.bankdayLineTimes.push({ text: args.map(String).join(' '), time });
      return original.apply(console, args);
    };
  }
}

// Waits for console messages until `done(lines())` holds: no sleeping, each
// new line is looked at as it comes.
export async function waitForConsole(page, lines, done, timeout, why) {
  const end = Date.now() + timeout;
  while (!done(lines())) {
    const left = end - Date.now();
    if (left <= 0) throw new Error(why());
    await page.waitForEvent('console', { timeout: left }).catch(() => {});
  }
}

// Runs `body(game)` on a fresh game page and closes it afterwards, also when
// the body fails.
export async function withGame(browser, root, options, body) {
  const game = await openGame(browser, root, options);
  try {
    return await body(game);
  } finally {
    await game.close();
  }
}

export async function waitForFirstFrame(page, timeout = PATIENCE) {
  await page.waitForFunction(() => window.bankday && window.bankday.ready, null, { timeout });
}

// How an image looks: its size, the share of pixels that differ from the
// most common colour, how many colours (in steps of 16) appear at all, and
// the colour of its top left pixel. A blank or single-colour picture has a
// share near 0 and very few colours. `src` is any address the page can load.
export async function imageStats(page, src) {
  return page.evaluate(async (address) => {
    const image = new Image();
    image.src = address;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const pixels = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = ((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const total = pixels.length / 4;
    const top = Math.max(...counts.values());
    return {
      width: canvas.width, height: canvas.height, colours: counts.size, nonBackground: 1 - top / total,
      corner: [pixels[0], pixels[1], pixels[2]],
    };
  }, src);
}

// How the page's screenshot looks (imageStats).
export async function pictureStats(page) {
  return imageStats(page, `data:image/png;base64,${(await page.screenshot()).toString('base64')}`);
}

// Tells the page it went to the background and back, as a phone does when
// the player switches apps (headless Chromium never hides a page by itself).
// With `nextFrame` (the tools build), resolves to the driver's frame reply
// after the game's next frame, looked at in the page as it comes: the test's
// own next turn may come many frames later on a busy machine.
export async function setHidden(page, hidden, { nextFrame = false } = {}) {
  return page.evaluate(([h, next]) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
    if (!next) return null;
    const from = window.bankday.frames().frame;
    return new Promise((done) => {
      const look = () => {
        const now = JSON.parse(window.bankday.driver('{"op":"step","frames":0}'));
        if (now.frame > from) done(now); else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
  }, [hidden, nextFrame]);
}

// What localStorage holds, but for the mark of the tab that owns the
// progress ("bankday-owner", which changes with every launch).
export async function storage(page) {
  return page.evaluate(() => {
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key !== 'bankday-owner') out[key] = localStorage.getItem(key);
    }
    return out;
  });
}
