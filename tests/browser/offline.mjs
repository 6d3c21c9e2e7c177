// The installable, offline web app in headless Chromium: the manifest is one
// Chromium accepts for installing, with icons that load at their sizes;
// after one visit the server can be gone and a reload still reaches the
// boot scene and plays the first level; a new build served replaces the kept
// one on the next visit, whole, and plays offline in its turn.
// The site is copied to a temporary folder, so the test can serve a second
// build: the same files with bankday.js changed, finished by the build's own
// script (cmake/web_site.cmake) so every address and hash is that build's.
// Run: node tests/browser/offline.mjs build/web/site
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';

import { startServer } from '../../web/serve.mjs';
import { PATIENCE, imageStats, launchBrowser, siteDir, waitForConsole, waitForFirstFrame } from './harness.mjs';

const root = siteDir();
const work = mkdtempSync(join(tmpdir(), 'bankday-offline-'));
let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
});

// The site in a folder of its own, on a fixed port (a service worker belongs
// to its origin, so the second build must be served on the same one).
function copySite(name) {
  const dir = join(work, name);
  cpSync(root, dir, { recursive: true });
  return dir;
}

// A server that can be stopped as a network going away would: every open
// connection dropped. Counts the requests for each path.
async function serve(dir, port = 0) {
  const { server, url } = await startServer(dir, { port });
  const requests = {};
  server.on('request', (req) => {
    const path = new URL(req.url, url).pathname;
    requests[path] = (requests[path] || 0) + 1;
  });
  return {
    url, requests,
    port: Number(new URL(url).port),
    async stop() {
      server.closeAllConnections();
      await new Promise((done) => server.close(done));
    },
  };
}

// A second build: bankday.js changed, the site's page, manifest, service
// worker and compressed copies written again by the build's script.
function makeNewBuild(dir) {
  appendFileSync(join(dir, 'bankday.js'), '\n// the next build\n');
  const brotli = spawnSync('sh', ['-c', 'command -v brotli']).stdout.toString().trim();
  const icons = readdirSync(dir).filter((f) => /^icon-\d+\.png$/.test(f)).map((f) => join(dir, f));
  execFileSync('cmake', [
    `-DPAGE_IN=${resolve('web/index.html')}`, `-DPAGE_OUT=${join(dir, 'index.html')}`,
    `-DJS=${join(dir, 'bankday.js')}`, `-DWASM=${join(dir, 'bankday.wasm')}`,
    `-DDEFERRED_WASM=${join(dir, 'bankday.deferred.wasm')}`, `-DATLAS=${resolve('src/platform/gl/font_atlas_rest.bin')}`,
    `-DTOOLS_JS=${join(dir, 'bankday-tools.js')}`, `-DTOOLS_WASM=${join(dir, 'bankday-tools.wasm')}`,
    `-DTOOLS_DEFERRED_WASM=${join(dir, 'bankday-tools.deferred.wasm')}`,
    '-DGZIP=gzip', `-DBROTLI=${brotli}`,
    `-DNODE=${process.execPath}`, `-DCLOSURE=${resolve('node_modules/google-closure-compiler-linux/compiler')}`,
    `-DMANIFEST_IN=${resolve('web/manifest.webmanifest')}`, `-DWORKER_IN=${resolve('web/sw.js')}`,
    `-DICONS=${icons.join(',')}`, '-P', resolve('cmake/web_site.cmake'),
  ], { stdio: 'inherit' });
}

async function openPage(context) {
  const page = await context.newPage();
  const errors = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  return { page, errors, lines };
}

// Waits until this build's service worker controls the page and the kept
// files are this build's only; returns the cache's name and addresses.
async function keptFiles(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    }
    for (;;) {
      const names = (await caches.keys()).filter((n) => n.startsWith('bankday-'));
      const script = await (await fetch('sw.js', { cache: 'no-store' }).catch(() => null))?.text();
      const wanted = script ? /\bCACHE\s*=\s*['"]([^'"]+)['"]/.exec(script)[1] : names[0];
      if (names.length === 1 && names[0] === wanted) {
        const cache = await caches.open(names[0]);
        const urls = (await cache.keys()).map((r) => new URL(r.url).pathname + new URL(r.url).search);
        return { name: names[0], urls: urls.sort() };
      }
      // Looked at again a few animation frames later: the worker keeps files as they arrive.
      for (let i = 0; i < 6; ++i) await new Promise((r) => requestAnimationFrame(r));
    }
  });
}

// Waits until the service worker has kept the tools build a page loaded
// (it keeps it only then, so a player never downloads it).
async function keptTools(page) {
  await page.evaluate(async () => {
    const wanted = [...document.scripts].some((s) => /bankday-tools\.js/.test(s.src));
    if (!wanted) throw new Error('this page did not load the tools build');
    for (;;) {
      const cache = await caches.open((await caches.keys()).find((n) => n.startsWith('bankday-')));
      const urls = (await cache.keys()).map((r) => new URL(r.url).pathname);
      const tools = ['/bankday-tools.js', '/bankday-tools.wasm', '/bankday-tools.deferred.wasm'];
      if (tools.every((u) => urls.includes(u))) return;
      for (let i = 0; i < 6; ++i) await new Promise((r) => requestAnimationFrame(r));
    }
  });
}

// The bots play from the boot scene through the first level: its reward saved.
async function playsFirstLevel(tab, url) {
  await tab.page.goto(`${url}?autoplay&speed=8&seed=4`);
  await waitForFirstFrame(tab.page);
  // Where the run started (by now the bots may have moved on).
  const recording = await tab.page.evaluate(() => window.bankday.recording());
  assert.match(recording, /\nscene Boot\n/, 'the game starts at the boot scene');
  const saved = 'Saved money : 30 and At Day : 2';
  const stuck = (lines) => lines.find((l) => l.startsWith('autoplay'));
  await waitForConsole(tab.page, () => tab.lines, (lines) => lines.includes(saved) || stuck(lines), 300000,
    () => `the first level was not finished; last lines: ${JSON.stringify(tab.lines.slice(-6))}`);
  assert.equal(stuck(tab.lines), undefined, `the autoplay stopped: ${stuck(tab.lines)}`);
}

test('the manifest is installable, its icons load at their sizes and look like the game', async () => {
  const server = await serve(root);
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  context.setDefaultTimeout(PATIENCE);
  try {
    const tab = await openPage(context);
    await tab.page.goto(server.url);
    await waitForFirstFrame(tab.page);
    const cdp = await context.newCDPSession(tab.page);
    const { errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifestErrors, [], 'the manifest parses without complaint');
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Bank Day');
    assert.equal(manifest.orientation, 'landscape');
    assert.equal(manifest.display, 'fullscreen');
    const themeColour = await tab.page.evaluate(() => document.querySelector('meta[name=theme-color]').content);
    assert.equal(manifest.theme_color, themeColour, 'the manifest and the page agree on the theme colour');
    // Chromium would offer to install it (the service worker is running by
    // now); a test browser's every context is a private window, which is
    // the one thing it may say.
    await keptFiles(tab.page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);

    const sizes = manifest.icons.map((i) => i.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), `icon sizes ${sizes}`);
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
    const background = manifest.background_color.match(/[0-9a-f]{2}/gi).map((h) => parseInt(h, 16));
    for (const icon of manifest.icons) {
      const seen = await imageStats(tab.page, new URL(icon.src, server.url).href);
      assert.equal(`${seen.width}x${seen.height}`, icon.sizes, `${icon.src} is the size the manifest says`);
      assert.ok(seen.colours > 12 && seen.nonBackground > 0.3, `${icon.src} is a picture (${JSON.stringify(seen)})`);
      // Full bleed on the manifest's background colour, so a launcher's mask cuts sky, not the picture.
      seen.corner.forEach((c, i) => assert.ok(Math.abs(c - background[i]) <= 2, `${icon.src} corner ${seen.corner}`));
    }
    assert.deepEqual(tab.errors, []);
  } finally {
    await context.close();
    await server.stop();
  }
});

test('after one visit the game starts and plays with no network, and a new build replaces the kept one', async () => {
  const first = copySite('first');
  let server = await serve(first);
  const { port, url } = server;
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  context.setDefaultTimeout(PATIENCE);
  try {
    // The first visit: the game plays at once, the service worker keeps its files.
    const tab = await openPage(context);
    await tab.page.goto(url);
    await waitForFirstFrame(tab.page);
    const build = await tab.page.evaluate(() => window.bankday.build);
    const kept = await keptFiles(tab.page);
    const sw = readFileSync(join(first, 'sw.js'), 'utf8');
    // What it keeps at once (FILES, not ON_DEMAND): [address, SHA-256] pairs, as the build shortened them.
    const files = /\bFILES\s*=\s*\[([\s\S]*?\])\s*,?\s*\]/.exec(sw)[1];
    const listed = [...files.matchAll(/\[\s*['"]([^'"]+)['"],\s*['"][0-9a-f]{64}['"]\s*\]/g)].map((m) => `/${m[1]}`).sort();
    assert.deepEqual(kept.urls, listed, 'every file the worker lists is kept, by its hashed address');
    assert.ok(listed.some((u) => u.startsWith('/bankday.wasm?v=')));
    assert.equal(server.requests['/bankday.wasm'], 1, 'keeping the wasm took it from the browser cache: one download');
    assert.ok(listed.some((u) => u.startsWith('/bankday.deferred.wasm?v=')), 'the levels\' part is kept too');
    await tab.page.waitForFunction(() => window.bankday.levelsAt !== null);
    assert.equal(server.requests['/bankday.deferred.wasm'], 1, 'the levels\' part is downloaded once');
    assert.ok(listed.some((u) => u.startsWith('/bankday.atlas?v=')), 'the rest of the glyph atlas is kept too');
    assert.equal(server.requests['/bankday.atlas'], 1, 'the rest of the glyph atlas is downloaded once');
    assert.equal(server.requests['/bankday-tools.wasm'] || 0, 0, 'a player\'s visit does not download the tools build');
    // A test's visit loads the tools build, which the worker keeps from then on.
    await tab.page.goto(`${url}?driver`);
    await waitForFirstFrame(tab.page);
    await keptTools(tab.page);

    // No network at all: the server is gone and the browser says it is offline.
    await server.stop();
    await context.setOffline(true);
    await tab.page.goto(url);
    await waitForFirstFrame(tab.page);
    assert.equal(await tab.page.evaluate(() => window.bankday.build), build);
    await playsFirstLevel(tab, url);
    // The player's page reaches its first level with no network: the levels' part comes from the worker.
    await tab.page.goto(url);
    await tab.page.waitForFunction(() => window.bankday.levelsAt !== null && window.bankday.frames().scene !== 'Boot');
    assert.deepEqual(tab.errors, []);

    // A new build is served: the next visit plays it, and the worker
    // replaces the kept files with its own, keeping nothing of the old cache.
    const second = copySite('second');
    makeNewBuild(second);
    server = await serve(second, port);
    await context.setOffline(false);
    await tab.page.goto(url);
    await waitForFirstFrame(tab.page);
    const newBuild = await tab.page.evaluate(() => window.bankday.build);
    assert.notEqual(newBuild, build, 'the next visit is the new build');
    const replaced = await keptFiles(tab.page);
    assert.notEqual(replaced.name, kept.name);
    assert.ok(replaced.urls.some((u) => !kept.urls.includes(u) && u.startsWith('/bankday.js?v=')), 'the new script is kept');
    assert.ok(replaced.urls.includes(kept.urls.find((u) => u.startsWith('/bankday.wasm?v='))), 'the unchanged wasm stays kept');
    assert.equal(server.requests['/bankday.wasm'] || 0, 0, 'the unchanged wasm was not downloaded again');

    // And the new build plays offline in its turn.
    await server.stop();
    await context.setOffline(true);
    await playsFirstLevel(tab, url);
    assert.equal(await tab.page.evaluate(() => window.bankday.build), newBuild);
    assert.deepEqual(tab.errors, []);
  } finally {
    await context.close();
    await server.stop().catch(() => {});
  }
});
