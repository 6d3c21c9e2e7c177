// How the web version is served: web/serve.mjs sends the build's .br or .gz
// copy of a file to a client that accepts that encoding (with the headers a
// cache and a browser need), the plain file otherwise, and nothing outside
// its folder; and the build writes those copies, each the same bytes as its
// file once decoded. Run: node tests/browser/serve.mjs build/web/site
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, existsSync, statSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

import { startServer } from '../../web/serve.mjs';
import { siteDir } from './harness.mjs';

// One raw request (no decoding on the way): status, headers and body bytes.
function get(url, { method = 'GET', headers = {} } = {}) {
  return new Promise((done, fail) => {
    const req = request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

function decode(response) {
  const encoding = response.headers['content-encoding'];
  if (encoding === 'br') return brotliDecompressSync(response.body);
  if (encoding === 'gzip') return gunzipSync(response.body);
  assert.equal(encoding, undefined, `unexpected encoding ${encoding}`);
  return response.body;
}

describe('the server', () => {
  const folder = mkdtempSync(join(tmpdir(), 'bankday-serve-'));
  const wasm = Buffer.from('\0asm' + 'game code '.repeat(500));
  writeFileSync(join(folder, 'game.wasm'), wasm);
  writeFileSync(join(folder, 'game.wasm.gz'), gzipSync(wasm));
  writeFileSync(join(folder, 'game.wasm.br'), brotliCompressSync(wasm));
  writeFileSync(join(folder, 'page.html'), '<p>only plain</p>');
  let server;
  let url;
  before(async () => { ({ server, url } = await startServer(folder)); });
  after(() => server.close());

  test('sends the best pre-compressed copy the client accepts', async () => {
    const cases = [
      [undefined, undefined],
      ['gzip, deflate', 'gzip'],
      ['gzip, deflate, br', 'br'],
      ['br;q=0.5, gzip', 'gzip'],
      ['BR;Q=1, GZIP;q=0.8', 'br'],
      ['gzip;q=0, br;q=0', undefined],
      ['identity', undefined],
      ['*', 'br'],
      ['gzip;q=0, *;q=0.1', 'br'],
      ['br;q=0, *', 'gzip'],
      ['deflate', undefined],
    ];
    for (const [accept, expected] of cases) {
      const response = await get(`${url}game.wasm`, { headers: accept === undefined ? {} : { 'Accept-Encoding': accept } });
      const what = `Accept-Encoding: ${accept}`;
      assert.equal(response.status, 200, what);
      assert.equal(response.headers['content-encoding'], expected, what);
      assert.equal(response.headers['content-type'], 'application/wasm', what);
      assert.equal(response.headers.vary, 'Accept-Encoding', what);
      assert.equal(Number(response.headers['content-length']), response.body.length, what);
      assert.deepEqual(decode(response), wasm, what);
    }
  });

  test('a file without copies goes as it is, HEAD sends no body, nothing outside the folder', async () => {
    const page = await get(`${url}page.html`, { headers: { 'Accept-Encoding': 'gzip, br' } });
    assert.equal(page.headers['content-encoding'], undefined);
    assert.equal(page.headers.vary, undefined);
    assert.equal(page.body.toString(), '<p>only plain</p>');

    const head = await get(`${url}game.wasm`, { method: 'HEAD', headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(head.headers['content-encoding'], 'gzip');
    assert.equal(Number(head.headers['content-length']), statSync(join(folder, 'game.wasm.gz')).size);
    assert.equal(head.body.length, 0);

    for (const path of ['missing.wasm', '..%2f..%2fetc%2fpasswd', '%2e%2e/%2e%2e/etc/passwd']) {
      assert.equal((await get(`${url}${path}`)).status, 404, path);
    }
    assert.equal((await get(`${url}game.wasm`, { method: 'POST' })).status, 405);
    // A broken escape is refused, and the server stays up.
    assert.equal((await get(`${url}%E0%A4%A`)).status, 400);
    assert.equal((await get(`${url}page.html`)).status, 200);
  });
});

describe('the build', () => {
  test('writes a .gz, and a .br where brotli is installed, beside every file the page downloads', () => {
    const root = siteDir();
    const brotli = spawnSync('brotli', ['--version']).status === 0;
    const files = ['index.html', 'bankday.js', 'bankday.wasm', 'bankday.deferred.wasm', 'bankday-tools.js',
      'bankday-tools.wasm', 'bankday-tools.deferred.wasm'];
    for (const name of files) {
      const file = readFileSync(join(root, name));
      assert.deepEqual(gunzipSync(readFileSync(join(root, `${name}.gz`))), file, `${name}.gz`);
      assert.equal(existsSync(join(root, `${name}.br`)), brotli, `${name}.br`);
      if (brotli) assert.deepEqual(brotliDecompressSync(readFileSync(join(root, `${name}.br`))), file, `${name}.br`);
    }
    // The page knows each build's wasm sizes, both parts, for its loading indicator.
    const page = readFileSync(join(root, 'index.html'), 'utf8');
    for (const wasm of files.filter((f) => f.endsWith('.wasm'))) {
      const size = statSync(join(root, wasm)).size;
      assert.ok(page.includes(`'${size}'`) || page.includes(`"${size}"`), `${wasm}'s size is filled in`);
    }
  });
});
