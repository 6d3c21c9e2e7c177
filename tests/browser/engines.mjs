// The whole level list in the other engines a phone uses: Debian's WebKitGTK
// (its MiniBrowser; the engine of the phones' other big browser) and Firefox
// ESR, each headed on a virtual X screen (tests/browser/engines_harness.mjs:
// no WebDriver, the page reports itself). The autoplay runs at a raised
// speed; each engine must finish the list and save, with no error. The
// levels come in their own part, as on a player's page: the test's server
// holds it back until the first level waits for it.
// Run: node tests/browser/engines.mjs build/web/site
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { test } from 'node:test';

import { ENGINES, openInEngine } from './engines_harness.mjs';
import { PATIENCE, siteDir } from './harness.mjs';

const root = siteDir();

for (const engine of ENGINES) {
  test(`?autoplay plays every level in ${engine.name}`, { skip: !existsSync(engine.path) && `no ${engine.path}` }, async () => {
    const part = '/bankday-tools.deferred.wasm';
    const { site, child, close } = await openInEngine(engine, root, 'index.html', '?autoplay&speed=32&seed=1',
      { holdPart: /^\/bankday-tools\.deferred\.wasm$/ });
    try {
      const done = /^Autoplay: every level played \((\d+)\)$/;
      const stopped = () => site.lines().find((l) => l.startsWith('autoplay'));
      const end = Date.now() + 600000;
      while (!stopped() && !site.lines().some((l) => done.test(l)) && site.errors().length === 0) {
        assert.equal(child.exitCode, null, `the browser quit; last lines: ${JSON.stringify(site.lines().slice(-8))}`);
        if (Date.now() > end) assert.fail(`the autoplay did not finish; last lines: ${JSON.stringify(site.lines().slice(-8))}`);
        await site.changed(1000);
      }
      assert.deepEqual(site.errors(), []);
      assert.equal(stopped(), undefined, `the autoplay stopped: ${stopped()}`);
      const levels = Number(done.exec(site.lines().find((l) => done.test(l)))[1]);
      assert.ok(levels >= 11, `${levels} levels played`);
      assert.ok(site.lines().some((l) => l.startsWith('Saved money')), 'the game saved');
      assert.ok(site.awaited(), 'the first level waited for the levels\' part');
      assert.equal(site.asked(part), 1, 'the part was fetched once');
      assert.ok(site.levelsAt() > site.firstFrame(), `the part came after the first frame (${site.levelsAt()} ms)`);
    } finally {
      await close();
    }
  });
}

// Firefox's sound may start a second or two after the first touch: the cue
// that touch asks for meanwhile waits, and is heard once sound runs, once. The touch is a
// real click (xdotool) on PLAY, at the foot of the boot screen; the levels'
// part is held back, so the boot scene stays there however late the click.
const firefox = ENGINES.find((e) => e.name === 'Firefox ESR');
const xdotool = ['/usr/bin/xdotool'].find(existsSync);
test('in Firefox the first tap is heard once sound has started', { skip: !(existsSync(firefox.path) && xdotool) && 'no Firefox or xdotool' }, async () => {
  const { site, display, close } = await openInEngine(firefox, root, 'index.html', '?seed=1',
    { holdPart: /^\/bankday\.deferred\.wasm$/, keepHeld: true });
  const x = (...args) => execFileSync(xdotool, args, { env: { ...process.env, DISPLAY: display } }).toString();
  const until = async (what, done, ms = PATIENCE) => {
    const end = Date.now() + ms;
    while (!done()) {
      if (Date.now() > end) assert.fail(`${what}; sound: ${JSON.stringify(site.audio())}; lines ${JSON.stringify(site.lines().slice(-5))}`);
      await site.changed(500);
    }
  };
  try {
    await until('no boot screen', () => site.lines().includes('Screen Resized') && site.audio().length > 0);
    const window = x('search', '--sync', '--onlyvisible', '--name', 'Bank Day').trim().split('\n')[0];
    const [width, height] = x('getwindowgeometry', '--shell', window).match(/WIDTH=(\d+)\s+HEIGHT=(\d+)/).slice(1).map(Number);
    x('mousemove', '--window', window, String(Math.round(width / 2)), String(Math.round(height * 0.92)), 'click', '1');
    // Sound may start before the click's cue is asked for, or after (then the cue waits).
    await until('the tap was not heard', () => site.audio().some((a) => a.state === 'running' && a.played.length > 0));
    // Cues that waited are all started together: a second playing would be in the same report.
    const heard = site.audio().find((a) => a.state === 'running' && a.played.length > 0);
    assert.deepEqual(heard.played, ['tap'], 'the tap heard once sound runs, once');
    assert.ok(site.audio().every((a) => a.state === 'running' || a.played.length === 0), 'nothing heard before sound runs');
    assert.deepEqual(site.errors(), []);
  } finally {
    await close();
  }
});
