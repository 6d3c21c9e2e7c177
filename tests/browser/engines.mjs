// The whole level list in the other engines a phone uses: Debian's WebKitGTK
// (its MiniBrowser; the engine of the phones' other big browser) and Firefox
// ESR, each headed on a virtual X screen (headless Firefox has no WebGL). No
// WebDriver: the page is opened with ?autoplay and reports itself: the test's
// server hands out the game's own page with a few lines put first that send
// every console line and uncaught error back to it. The autoplay runs at a
// raised speed; each engine must finish the list with no error.
// Run: node tests/browser/engines.mjs build/web/site
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { startServer } from '../../web/serve.mjs';
import { siteDir } from './harness.mjs';

export const FIREFOX = process.env.BANKDAY_FIREFOX || '/usr/bin/firefox-esr';
export const MINIBROWSER = process.env.BANKDAY_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const root = siteDir();

// Put first in the page's head: every console line and uncaught error goes
// to /report, numbered so that their order survives the requests.
const REPORTER = `<script>
(function () {
  var n = 0;
  function send(kind, args) {
    var text = Array.prototype.map.call(args, String).join(' ');
    fetch('/report', { method: 'POST', body: JSON.stringify({ n: n++, kind: kind, text: text }), keepalive: true });
  }
  ['log', 'info', 'warn', 'error'].forEach(function (kind) {
    var original = console[kind];
    console[kind] = function () { send(kind, arguments); return original.apply(console, arguments); };
  });
  addEventListener('error', function (e) { send('error', ['page error: ' + e.message]); });
  addEventListener('unhandledrejection', function (e) { send('error', ['unhandled rejection: ' + e.reason]); });
})();
</script>`;

// The site as web/serve.mjs serves it, but the page itself with the reporter,
// and /report taking the lines. Resolves to { url, lines, errors, close, changed }.
async function reportingServer() {
  const { server, url } = await startServer(root);
  const serveFile = server.listeners('request')[0];
  const reports = [];
  let wake = () => {};
  const page = readFileSync(join(root, 'index.html'), 'utf8').replace('<head>', `<head>${REPORTER}`);
  server.removeAllListeners('request');
  server.on('request', (req, res) => {
    const path = new URL(req.url, url).pathname;
    if (req.method === 'POST' && path === '/report') {
      let body = '';
      req.on('data', (chunk) => { body += chunk; });
      req.on('end', () => {
        reports.push(JSON.parse(body));
        reports.sort((a, b) => a.n - b.n);
        res.writeHead(204).end();
        wake();
      });
    } else if (req.method === 'GET' && (path === '/' || path === '/index.html')) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' }).end(page);
    } else {
      serveFile(req, res);
    }
  });
  return {
    url,
    lines: () => reports.map((r) => r.text),
    errors: () => reports.filter((r) => r.kind === 'error').map((r) => r.text),
    // Resolves at the next report or after `ms`.
    changed: (ms) => new Promise((done) => {
      const timer = setTimeout(done, ms);
      wake = () => { clearTimeout(timer); done(); };
    }),
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  };
}

// A virtual X screen of its own for the browser; stopped with it.
async function xServer() {
  for (let display = 90 + (process.pid % 100); ; ++display) {
    if (existsSync(`/tmp/.X11-unix/X${display}`) || existsSync(`/tmp/.X${display}-lock`)) continue;
    const x = spawn('Xvfb', [`:${display}`, '-screen', '0', '1280x900x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
    const up = await new Promise((done) => {
      const poll = setInterval(() => {
        if (existsSync(`/tmp/.X11-unix/X${display}`)) { clearInterval(poll); done(true); }
      }, 50);
      x.once('exit', () => { clearInterval(poll); done(false); });
    });
    if (up) return { display: `:${display}`, stop: () => x.kill() };
  }
}

// Firefox with a fresh profile that asks nothing, fetches nothing of its own
// and lets the page's sound start without a tap.
function firefox(url, env) {
  const profile = mkdtempSync(join(tmpdir(), 'bankday-firefox-'));
  const prefs = {
    'browser.shell.checkDefaultBrowser': false,
    'browser.aboutwelcome.enabled': false,
    'browser.startup.homepage_override.mstone': 'ignore',
    'startup.homepage_welcome_url': '',
    'datareporting.policy.dataSubmissionEnabled': false,
    'datareporting.healthreport.uploadEnabled': false,
    'toolkit.telemetry.enabled': false,
    'app.update.auto': false,
    'app.normandy.enabled': false,
    'extensions.update.enabled': false,
    'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false,
    'browser.safebrowsing.downloads.enabled': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'browser.newtabpage.enabled': false,
    'browser.search.update': false,
    'media.gmp-manager.url': '',
    'media.autoplay.default': 0,
  };
  writeFileSync(join(profile, 'user.js'),
    Object.entries(prefs).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join(''));
  const child = spawn(FIREFOX, ['--no-remote', '--new-instance', '--profile', profile, url], { env, stdio: 'ignore' });
  return { child, cleanup: () => rmSync(profile, { recursive: true, force: true }) };
}

function minibrowser(url, env) {
  return { child: spawn(MINIBROWSER, [url], { env, stdio: 'ignore' }), cleanup: () => {} };
}

const engines = [
  { name: 'Firefox ESR', path: FIREFOX, open: firefox },
  { name: 'WebKitGTK', path: MINIBROWSER, open: minibrowser },
];

for (const engine of engines) {
  test(`?autoplay plays every level in ${engine.name}`, { skip: !existsSync(engine.path) && `no ${engine.path}` }, async () => {
    const site = await reportingServer();
    const x = await xServer();
    const browser = engine.open(`${site.url}?autoplay&speed=32&seed=1`, { ...process.env, DISPLAY: x.display });
    try {
      const done = /^Autoplay: every level played \((\d+)\)$/;
      const stopped = () => site.lines().find((l) => l.startsWith('autoplay'));
      const end = Date.now() + 600000;
      while (!stopped() && !site.lines().some((l) => done.test(l)) && site.errors().length === 0) {
        assert.equal(browser.child.exitCode, null, `the browser quit; last lines: ${JSON.stringify(site.lines().slice(-8))}`);
        if (Date.now() > end) assert.fail(`the autoplay did not finish; last lines: ${JSON.stringify(site.lines().slice(-8))}`);
        await site.changed(1000);
      }
      assert.deepEqual(site.errors(), []);
      assert.equal(stopped(), undefined, `the autoplay stopped: ${stopped()}`);
      const levels = Number(done.exec(site.lines().find((l) => done.test(l)))[1]);
      assert.ok(levels >= 11, `${levels} levels played`);
      assert.ok(site.lines().some((l) => l.startsWith('Saved money')), 'the game saved');
    } finally {
      browser.child.kill();
      await new Promise((done) => (browser.child.exitCode !== null ? done() : browser.child.once('exit', done)));
      browser.cleanup();
      x.stop();
      await site.close();
    }
  });
}
