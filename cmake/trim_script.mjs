// Takes emscripten's own wasm download out of the game's script, before the
// closure compiler shortens it: the page always fetches and compiles the wasm
// itself (index.html's instantiateWasm, which streams it with a count of the
// bytes), so the script's fetch, its array-buffer fallback and the wasm's
// address are never used. Without instantiateWasm the game stops with a
// message (abort, which the page reports) instead of fetching. Each piece
// must be found exactly once: a newer emscripten that writes them otherwise
// stops the build here, to be looked at, rather than passing unseen.
// Run by emcc: node cmake/trim_script.mjs FILE (--js-transform).
import { readFileSync, writeFileSync } from 'node:fs';

const file = process.argv[2];
let script = readFileSync(file, 'utf8');

// Cuts from `from` up to (not including) `to`, putting `put` there.
function cut(from, to, put = '') {
  const start = script.indexOf(from);
  const end = start < 0 ? -1 : script.indexOf(to, start);
  if (start < 0 || end < 0 || script.indexOf(from, start + 1) >= 0) {
    console.error(`trim_script.mjs: "${from.trim()}" ... "${to.trim()}" is not in ${file} once; emscripten's script has changed`);
    process.exit(1);
  }
  script = script.slice(0, start) + put + script.slice(end);
}

// The wasm's address and the fetch that reads it as an array buffer.
cut('var wasmBinaryFile;', 'function getBinary(file) {');
cut('function getBinary(file) {', '// Create the wasm instance.');
// The streaming fetch and its fallback inside createWasm.
cut('  // Prefer streaming instantiation if available.', '  // User shell pages can write');
cut('  instantiateAsync();\n', '  return {}; // no exports yet',
  "  abort('the page did not supply the wasm');\n");

writeFileSync(file, script);
