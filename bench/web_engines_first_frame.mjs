// First frame of the player's page against the bare WebGL2 page
// (web/checks/bare.html) in Firefox ESR and WebKitGTK, on this machine's own
// network, each load in a freshly started browser (cold cache, a fresh
// Firefox profile), the two pages interleaved; the figures that count are the
// ratios (goal 1.5x in each engine).
// Run: node bench/web_engines_first_frame.mjs [build/web/site] [--runs N] [--check]
// --check exits 1 when an engine's median passes 1.5x the bare page's.
import { existsSync } from 'node:fs';

import { ENGINES, openInEngine } from '../tests/browser/engines_harness.mjs';
import { benchSetup, median } from './web_bench.mjs';

const GOAL = 1.5;
const { runs, check, site, checks } = benchSetup({ runs: 5, check: false });

// Milliseconds from navigation to the page's first drawn frame.
async function firstFrame(engine, root, page) {
  const { site: server, child, close } = await openInEngine(engine, root, page);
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

const result = {};
let missed = false;
for (const engine of ENGINES.filter((e) => existsSync(e.path))) {
  const game = [];
  const bare = [];
  for (let i = 0; i < runs; ++i) {
    game.push(await firstFrame(engine, site, 'index.html'));
    bare.push(await firstFrame(engine, checks, 'bare.html'));
  }
  const ratio = median(game) / median(bare);
  result[engine.name] = { game_ms: Math.round(median(game)), bare_ms: Math.round(median(bare)), ratio: Number(ratio.toFixed(2)), runs };
  console.log(`${engine.name}: first frame ${median(game).toFixed(0)} ms, bare page ${median(bare).toFixed(0)} ms: ` +
    `${ratio.toFixed(2)}x (goal ${GOAL}x; medians of ${runs}, game ${game.map(Math.round).join(' ')}, ` +
    `bare ${bare.map(Math.round).join(' ')})`);
  if (ratio > GOAL) missed = true;
}
console.log(JSON.stringify(result));
if (check && missed) {
  console.error('web_engines_first_frame: a goal was missed');
  process.exit(1);
}
