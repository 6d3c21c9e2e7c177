// Shortens a page or a script of the site in place, for web_site.cmake: the
// readable sources stay as they are, only what is served is shortened.
//   node minify.mjs CLOSURE_COMPILER FILE.html|FILE.js
// A page: its comments go, each run of whitespace between tags becomes one
// space or newline (which the browser shows alike), its <style> loses
// comments and spaces, and its inline <script> goes through the closure
// compiler (simple optimisations: local names shortened, global names and
// properties kept). A script is compiled the same way. Any compiler error
// fails the build.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [closure, file] = process.argv.slice(2);
if (!closure || !file) {
  console.error('usage: node minify.mjs CLOSURE_COMPILER FILE.html|FILE.js');
  process.exit(2);
}

function compile(source, { strict }) {
  const dir = mkdtempSync(join(tmpdir(), 'bankday-minify-'));
  try {
    const input = join(dir, 'in.js');
    const output = join(dir, 'out.js');
    writeFileSync(input, source);
    execFileSync(closure, [
      '--compilation_level', 'SIMPLE_OPTIMIZATIONS',
      '--language_in', 'ECMASCRIPT_2020', '--language_out', 'NO_TRANSPILE',
      `--emit_use_strict=${strict}`,
      '--js', input, '--js_output_file', output,
    ], { stdio: ['ignore', 'inherit', 'inherit'] });
    return readFileSync(output, 'utf8').trim();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Whitespace the browser collapses anyway: one newline where there was one, else one space.
const collapse = (text) => text.replace(/\s+/g, (run) => (run.includes('\n') ? '\n' : ' '));

function minifyStyle(css) {
  return css
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\s+/g, ' ')
    .replace(/\s*([{};,])\s*/g, '$1')
    .replace(/:\s+/g, ':')
    .replace(/;}/g, '}')
    .trim();
}

function minifyPage(html) {
  // Scripts and styles are taken out whole; the markup between them is shortened.
  const parts = html.split(/(<script\b[^>]*>[\s\S]*?<\/script>|<style\b[^>]*>[\s\S]*?<\/style>)/i);
  return parts.map((part, i) => {
    if (i % 2 === 0) return collapse(part.replace(/<!--[\s\S]*?-->/g, ''));
    const [, open, body, close] = /^(<[^>]*>)([\s\S]*)(<\/\w+>)$/.exec(part);
    if (/^<style/i.test(open)) return open + minifyStyle(body) + close;
    if (/\bsrc=|\btype=(?!["']?text\/javascript)/i.test(open) || body.trim() === '') return part;
    return open + compile(body, { strict: false }) + close;
  }).join('').trim() + '\n';
}

const source = readFileSync(file, 'utf8');
const strict = /^\s*(\/\/[^\n]*\n\s*)*['"]use strict['"]/.test(source);
writeFileSync(file, /\.html?$/i.test(file) ? minifyPage(source) : compile(source, { strict }) + '\n');
