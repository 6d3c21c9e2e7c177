// First frame of the player's page against the bare WebGL2 page
// (web/checks/bare.html, clearing a screen-sized buffer as the game does) in
// Firefox ESR and WebKitGTK, on this machine's own network, each load in a
// freshly started browser (cold cache, a fresh Firefox profile), the pages
// interleaved; the figures that count are the ratios (goal 1.5x in each
// engine). The bare page at 300x150 (bare.html?small) is measured and printed
// beside it.
// --against SITE loads a second build's site (a copy of another commit's
// build/web/site) in the same rounds, so a change is measured as a ratio
// within one run, on the same load: its first frame, its ratio, and the
// median of the paired differences (this site's load minus the other's).
// --engine NAME measures only the engine whose name holds NAME ("webkit").
// Run: node bench/web_engines_first_frame.mjs [build/web/site] [--runs N] [--check]
//        [--against SITE] [--engine NAME]
// --check exits 1 when an engine's median passes 1.5x the bare page's.
import { existsSync } from 'node:fs';

import { ENGINES, openInEngine } from '../tests/browser/engines_harness.mjs';
import { benchSetup, median } from './web_bench.mjs';

const GOAL = 1.5;
const { runs, check, site, checks, against, engine: only } = benchSetup({ runs: 5, check: false, against: '', engine: '' });

// Milliseconds from navigation to the page's first drawn frame.
async function firstFrame(engine, root, page, query = '') {
  const { site: server, child, close } = await openInEngine(engine, root, page, query);
  try {
    const end = Date.now() + 60000;
    while (server.firstFrame() === null) {
      if (child.exitCode !== null || Date.now() > end || server.errors().length) {
        throw new Error(`${engine.name}: no first frame of ${page}; ${JSON.stringify(server.lines().slice(-8))}`);
      }
      await server.changed(1000);
    }
    return server.firstFrame();
  } finally {
    await close();
  }
}

const engines = ENGINES.filter((e) => existsSync(e.path) && e.name.toLowerCase().includes(only.toLowerCase()));
const result = {};
let missed = false;
for (const engine of engines) {
  const game = [];
  const other = [];
  const bare = [];
  const small = [];
  for (let i = 0; i < runs; ++i) {
    game.push(await firstFrame(engine, site, 'index.html'));
    if (against) other.push(await firstFrame(engine, against, 'index.html'));
    bare.push(await firstFrame(engine, checks, 'bare.html'));
    small.push(await firstFrame(engine, checks, 'bare.html', '?small'));
  }
  const ratio = median(game) / median(bare);
  const smallRatio = median(game) / median(small);
  result[engine.name] = {
    game_ms: Math.round(median(game)), bare_ms: Math.round(median(bare)), ratio: Number(ratio.toFixed(2)),
    bare_300x150_ms: Math.round(median(small)), ratio_300x150: Number(smallRatio.toFixed(2)), runs,
  };
  const ms = (values) => values.map(Math.round).join(' ');
  console.log(`${engine.name}: first frame ${median(game).toFixed(0)} ms, bare page ${median(bare).toFixed(0)} ms: ` +
    `${ratio.toFixed(2)}x (goal ${GOAL}x); bare page at 300x150 ${median(small).toFixed(0)} ms: ` +
    `${smallRatio.toFixed(2)}x (medians of ${runs}, game ${ms(game)}, bare ${ms(bare)}, 300x150 ${ms(small)})`);
  if (against) {
    const paired = median(game.map((t, i) => t - other[i]));
    const otherRatio = median(other) / median(bare);
    Object.assign(result[engine.name], {
      against_ms: Math.round(median(other)), against_ratio: Number(otherRatio.toFixed(2)), paired_ms: Math.round(paired),
    });
    console.log(`${engine.name}: against ${against}: first frame ${median(other).toFixed(0)} ms, ` +
      `${otherRatio.toFixed(2)}x; paired difference ${paired.toFixed(0)} ms (game ${ms(other)})`);
  }
  if (ratio > GOAL) missed = true;
}
console.log(JSON.stringify(result));
if (check && missed) {
  console.error('web_engines_first_frame: a goal was missed');
  process.exit(1);
}
