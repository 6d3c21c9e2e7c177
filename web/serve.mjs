#!/usr/bin/env node
// Builds the web version and serves it: `node web/serve.mjs [--port N] [--lan] [--no-build]`.
// Serves on 127.0.0.1 (this computer only) unless --lan is given, which binds
// every interface and prints the address to open from a phone on the same
// network. The browser test and the size benchmark use startServer() too.
// The build writes a .gz (and, with brotli installed, a .br) copy beside each
// file; a browser that accepts one of those encodings is sent the copy.
import { execFileSync } from 'node:child_process';
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// Pre-compressed copies, best first: suffix and Content-Encoding.
const ENCODINGS = [
  { suffix: '.br', name: 'br' },
  { suffix: '.gz', name: 'gzip' },
];

// The encodings an Accept-Encoding header allows ("gzip, deflate, br",
// "br;q=0.9, *;q=0"), as a function from encoding name to its weight, 0 for
// refused. An absent header allows only the file as it is.
export function acceptedEncodings(header) {
  const weights = new Map();
  for (const part of String(header || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    if (!token) continue;
    let q = 1;
    for (const param of params) {
      const [key, value] = param.trim().split('=');
      if (key === 'q') q = Number(value);
    }
    weights.set(token, Number.isFinite(q) ? Math.min(Math.max(q, 0), 1) : 0);
  }
  return (name) => (weights.has(name) ? weights.get(name) : weights.get('*') || 0);
}

function fileSize(file) {
  try {
    const stats = statSync(file);
    return stats.isFile() ? stats.size : -1;
  } catch {
    return -1;  // unreadable or missing
  }
}

// Serves the files of `root` (GET and HEAD only, nothing outside root), each
// as its best pre-compressed copy the request accepts. Resolves to
// { server, url } once listening; port 0 picks a free port.
export function startServer(root, { host = '127.0.0.1', port = 0 } = {}) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad address\n');  // broken %-escapes
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    const size = file.startsWith(base + sep) ? fileSize(file) : -1;
    if (size < 0) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    };
    let body = file;
    const copies = ENCODINGS.map((e) => ({ ...e, size: fileSize(file + e.suffix) })).filter((e) => e.size >= 0);
    if (copies.length > 0) {
      // The answer depends on the request's Accept-Encoding: caches must know.
      headers.Vary = 'Accept-Encoding';
      const weight = acceptedEncodings(req.headers['accept-encoding']);
      let best = null;
      for (const copy of copies) {
        if (weight(copy.name) > 0 && (!best || weight(copy.name) > weight(best.name))) best = copy;
      }
      if (best) {
        headers['Content-Encoding'] = best.name;
        headers['Content-Length'] = best.size;
        body = file + best.suffix;
      }
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else createReadStream(body).pipe(res);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      done({ server, url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${bound}/` });
    });
  });
}

function lanAddresses() {
  return Object.values(networkInterfaces())
    .flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
}

async function main(args) {
  const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');
  let port = 8080;
  let lan = false;
  let build = true;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--lan') lan = true;
    else if (args[i] === '--no-build') build = false;
    else {
      console.log('usage: node web/serve.mjs [--port N] [--lan] [--no-build]');
      process.exit(args[i] === '--help' ? 0 : 2);
    }
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`not a port: ${port}`);
    process.exit(2);
  }
  if (build) execFileSync(join(repo, 'scripts', 'build'), ['web'], { cwd: repo, stdio: 'inherit' });
  const site = join(repo, 'build', 'web', 'site');
  const { url } = await startServer(site, { host: lan ? '0.0.0.0' : '127.0.0.1', port });
  console.log(`Bank Day is served at ${url}`);
  if (lan) {
    for (const address of lanAddresses()) console.log(`  from a phone on this network: http://${address}:${new URL(url).port}/`);
  }
  console.log('Press Ctrl+C to stop.');
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((error) => {
    console.error(error.message);
    process.exit(1);
  });
}
