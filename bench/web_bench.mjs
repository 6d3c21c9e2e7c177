// What the web benchmarks share: their command line, the two pages they load
// (the game's site and, beside it, the bare WebGL2 page of web/checks), and
// medians.
import { join } from 'node:path';

import { siteDir } from '../tests/browser/harness.mjs';

// `options` gives each flag's default: a number or a string takes the next
// argument ("--runs 5", "--against DIR"), false is a switch ("--check").
// Anything else names the site.
export function benchSetup(options) {
  const values = { ...options };
  let given = null;
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    const name = args[i].startsWith('--') ? args[i].slice(2).replace(/-(.)/g, (_, c) => c.toUpperCase()) : null;
    if (name && typeof options[name] === 'number') values[name] = Number(args[++i]);
    else if (name && typeof options[name] === 'string') values[name] = args[++i];
    else if (name && options[name] === false) values[name] = true;
    else given = args[i];
  }
  const site = siteDir(given);
  return { ...values, site, checks: join(site, '..', 'checks') };
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
