// Firefox ESR and WebKitGTK (its MiniBrowser) opened on a page of the web
// build, headed on a virtual X screen of their own (headless Firefox has no
// WebGL), with no WebDriver: the test's server hands out the page with a few
// lines put first that send every console line, uncaught error and the first
// frame's time back to it; it may hold the levels' part back until the page
// says a level waits for it. For tests/browser/engines.mjs and
// bench/web_engines_first_frame.mjs.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startServer } from '../../web/serve.mjs';

export const FIREFOX = process.env.BANKDAY_FIREFOX || '/usr/bin/firefox-esr';
export const MINIBROWSER = process.env.BANKDAY_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Put first in the page's head: every console line and uncaught error goes
// to /report, numbered so that their order survives the requests, the
// page's first frame (window.bankday.firstFrameAt, ms from navigation), when
// a level first waits for the levels' part, and when that part is in.
const REPORTER = `<script>
(function () {
  var n = 0;
  function send(kind, args) {
    var text = Array.prototype.map.call(args, String).join(' ');
    fetch('/report', { method: 'POST', body: JSON.stringify({ n: n++, kind: kind, text: text }), keepalive: true });
  }
  var frame = setInterval(function () {
    if (window.bankday && window.bankday.firstFrameAt) {
      clearInterval(frame);
      send('first-frame', [window.bankday.firstFrameAt]);
    }
  }, 10);
  var awaited = setInterval(function () {
    var loading = document.getElementById('loading');
    if (loading && loading.classList.contains('waiting')) {
      clearInterval(awaited);
      send('levels-awaited', []);
    }
  }, 20);
  var levels = setInterval(function () {
    if (window.bankday && window.bankday.levelsAt) {
      clearInterval(levels);
      send('levels-at', [window.bankday.levelsAt]);
    }
  }, 20);
  // The sound's state and the cues heard, whenever they change.
  var heard = '';
  setInterval(function () {
    var a = window.Module && window.Module.bankdayAudio;
    if (!a) return;
    var now = JSON.stringify({ state: a.state(), waiting: a.waiting.length, played: a.played });
    if (now !== heard) send('audio', [heard = now]);
  }, 20);
  ['log', 'info', 'warn', 'error'].forEach(function (kind) {
    var original = console[kind];
    console[kind] = function () { send(kind, arguments); return original.apply(console, arguments); };
  });
  addEventListener('error', function (e) { send('error', ['page error: ' + e.message]); });
  addEventListener('unhandledrejection', function (e) { send('error', ['unhandled rejection: ' + e.reason]); });
})();
</script>`;

// The folder as web/serve.mjs serves it, but the page (`page`, an .html file
// of it) with the reporter, and /report taking the lines; a request whose
// path `holdPart` matches waits until the page says a level waits for it,
// or with `keepHeld` for as long as the page is open. Resolves to { url,
// lines, errors, firstFrame, levelsAt, awaited, asked, changed, close }.
async function reportingServer(root, page, holdPart, keepHeld = false) {
  const { server, url } = await startServer(root);
  const serveFile = server.listeners('request')[0];
  const reports = [];
  let wake = () => {};
  const held = [];
  const asked = {};
  const awaited = () => reports.some((r) => r.kind === 'levels-awaited');
  const letThrough = () => !keepHeld && awaited();
  const html = readFileSync(join(root, page), 'utf8').replace('<head>', `<head>${REPORTER}`);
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
        if (letThrough()) held.splice(0).forEach(([heldReq, heldRes]) => serveFile(heldReq, heldRes));
        wake();
      });
    } else if (req.method === 'GET' && (path === `/${page}` || (page === 'index.html' && path === '/'))) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' }).end(html);
    } else if (holdPart && holdPart.test(path)) {
      asked[path] = (asked[path] || 0) + 1;
      if (letThrough()) serveFile(req, res); else held.push([req, res]);
    } else {
      serveFile(req, res);
    }
  });
  return {
    url,
    lines: () => reports.filter((r) => ['log', 'info', 'warn', 'error'].includes(r.kind)).map((r) => r.text),
    audio: () => reports.filter((r) => r.kind === 'audio').map((r) => JSON.parse(r.text)),
    firstFrame: () => {
      const report = reports.find((r) => r.kind === 'first-frame');
      return report ? Number(report.text) : null;
    },
    levelsAt: () => {
      const report = reports.find((r) => r.kind === 'levels-at');
      return report ? Number(report.text) : null;
    },
    awaited,
    asked: (path) => asked[path] || 0,  // requests for a held path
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

// Firefox, the page filling its screen, with a fresh profile that asks
// nothing and fetches nothing of its own.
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
    // A stand-in sound output (a machine may have no sound card), so that Web
    // Audio starts and runs as it would.
    'media.cubeb.force_mock_context': true,
  };
  writeFileSync(join(profile, 'user.js'),
    Object.entries(prefs).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join(''));
  const child = spawn(FIREFOX, ['--no-remote', '--new-instance', '--kiosk', '--profile', profile, url], { env, stdio: 'ignore' });
  return { child, cleanup: () => rmSync(profile, { recursive: true, force: true }) };
}

function minibrowser(url, env) {
  return { child: spawn(MINIBROWSER, [url], { env, stdio: 'ignore' }), cleanup: () => {} };
}

export const ENGINES = [
  { name: 'Firefox ESR', path: FIREFOX, open: firefox },
  { name: 'WebKitGTK', path: MINIBROWSER, open: minibrowser },
];

// The engine on `page` of the folder `root` (+ `query`): resolves to the
// reporting server (lines, errors, firstFrame, levelsAt, changed), the
// browser's process, and close(). `holdPart` and `keepHeld` as for reportingServer.
export async function openInEngine(engine, root, page = 'index.html', query = '', { holdPart, keepHeld } = {}) {
  const site = await reportingServer(root, page, holdPart, keepHeld);
  const x = await xServer();
  const browser = engine.open(`${site.url}${page === 'index.html' ? '' : page}${query}`, { ...process.env, DISPLAY: x.display });
  return {
    site,
    child: browser.child,
    display: x.display,
    async close() {
      browser.child.kill();
      await new Promise((done) => (browser.child.exitCode !== null ? done() : browser.child.once('exit', done)));
      browser.cleanup();
      x.stop();
      await site.close();
    },
  };
}
