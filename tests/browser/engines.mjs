// The whole level list in the other engines a phone uses: Debian's WebKitGTK
// (its MiniBrowser; the engine of the phones' other big browser) and Firefox
// ESR, each headed on a virtual X screen (tests/browser/engines_harness.mjs:
// no WebDriver, the page reports itself). The autoplay runs at a raised
// speed; each engine must finish the list and save, with no error.
// Run: node tests/browser/engines.mjs build/web/site
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { test } from 'node:test';

import { ENGINES, openInEngine } from './engines_harness.mjs';
import { siteDir } from './harness.mjs';

const root = siteDir();

for (const engine of ENGINES) {
  test(`?autoplay plays every level in ${engine.name}`, { skip: !existsSync(engine.path) && `no ${engine.path}` }, async () => {
    const { site, child, close } = await openInEngine(engine, root, 'index.html', '?autoplay&speed=32&seed=1');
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
    } finally {
      await close();
    }
  });
}
