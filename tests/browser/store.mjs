// The localStorage store in a real browser: values load from their prefixed
// items and save back, other sites' keys are left alone, unreadable items are
// skipped, and a full or refusing storage costs one warning while the values
// stay in memory. Run: node tests/browser/store.mjs build/web/site
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { startServer } from '../../web/serve.mjs';
import { PATIENCE, launchBrowser, siteDir } from './harness.mjs';

const checks = join(siteDir(), '..', 'checks');
assert.ok(existsSync(join(checks, 'store_check.html')), `no store check in ${checks}: build it with scripts/build web`);

let browser;
let server;
let url;
before(async () => {
  browser = await launchBrowser();
  ({ server, url } = await startServer(checks));
});
after(async () => {
  await browser.close();
  server.close();
});

// A fresh page (own localStorage) with the store check loaded; `items` are
// put into localStorage before it starts.
async function openCheck(items = {}) {
  const context = await browser.newContext();
  context.setDefaultTimeout(PATIENCE);
  const page = await context.newPage();
  const warnings = [];
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'warning') warnings.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${url}store_check.html`);
  await page.waitForFunction(() => window.check);
  await page.evaluate((seed) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(seed)) localStorage.setItem(k, v);
  }, items);
  return { page, warnings, errors, close: () => context.close() };
}

test('loads ints and strings from their prefixed items and leaves other keys alone', async () => {
  const check = await openCheck({
    'bankday:money': '30',
    'bankday:day': '-3',
    'bankday:name': JSON.stringify('Ann "Teller" ✓ 银行\nline two'),
    'bankday:with space': '"spaced key"',
    'bankday:nul': JSON.stringify('a\u0000b 🏦'),
    'bankday:padded': ' 7 ',
    'other:money': '500',
    money: '1',
  });
  const values = await check.page.evaluate(() => window.check.open('bankday:'));
  assert.deepEqual(values, {
    money: 30, day: -3, name: 'Ann "Teller" ✓ 银行\nline two', 'with space': 'spaced key', nul: 'a\u0000b 🏦', padded: 7,
  });
  assert.deepEqual(check.warnings, []);
  await check.close();
});

test('skips unreadable items with one warning', async () => {
  const check = await openCheck({
    'bankday:money': '30',
    'bankday:garbled': '{not json',
    'bankday:huge': '99999999999',
    'bankday:float': '1.5',
    'bankday:round': '30.0',
    'bankday:list': '[1,2]',
    'bankday:bare': 'hello',
  });
  const values = await check.page.evaluate(() => window.check.open('bankday:'));
  assert.deepEqual(values, { money: 30 });
  assert.equal(check.warnings.length, 1, JSON.stringify(check.warnings));
  assert.match(check.warnings[0], /^Store: ignored unreadable values/);
  await check.close();
});

test('save writes every value, removes deleted ones and reads back the same', async () => {
  const check = await openCheck({ 'bankday:money': '30', 'bankday:old': '1', 'other:keep': 'yes' });
  const { saved, items, reopened } = await check.page.evaluate(() => {
    window.check.open('bankday:');
    window.check.setInt('money', 60);
    window.check.setInt('day', 3);
    window.check.setString('note', 'tab\there "quoted" ✓');
    window.check.remove('old');
    const ok = window.check.save();
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) all[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
    return { saved: ok, items: all, reopened: window.check.open('bankday:') };
  });
  assert.equal(saved, true);
  assert.deepEqual(items, {
    'bankday:money': '60',
    'bankday:day': '3',
    'bankday:note': JSON.stringify('tab\there "quoted" ✓'),
    'other:keep': 'yes',
  });
  assert.deepEqual(reopened, { money: 60, day: 3, note: 'tab\there "quoted" ✓' });
  assert.deepEqual(check.warnings, []);
  assert.deepEqual(check.errors, []);
  await check.close();
});

test('a full storage fails the save with one warning, keeps the values and recovers', async () => {
  const check = await openCheck();
  const result = await check.page.evaluate(() => {
    // Fill this origin's real quota.
    const block = 'x'.repeat(256 * 1024);
    let n = 0;
    try {
      for (;;) localStorage.setItem(`filler${n++}`, block);
    } catch (e) {
      // full now
    }
    window.check.open('bankday:');
    window.check.setInt('money', 30);
    window.check.setString('big', 'y'.repeat(300 * 1024));
    const first = window.check.save();
    const second = window.check.save();
    const inMemory = window.check.values();
    for (let i = 0; i < n; ++i) localStorage.removeItem(`filler${i}`);
    const third = window.check.save();
    return { first, second, third, inMemory, money: localStorage.getItem('bankday:money') };
  });
  assert.deepEqual([result.first, result.second, result.third], [false, false, true]);
  assert.equal(result.inMemory.money, 30);
  assert.equal(result.inMemory.big.length, 300 * 1024);
  assert.equal(result.money, '30');
  assert.equal(check.warnings.length, 1, JSON.stringify(check.warnings));
  assert.match(check.warnings[0], /^Store: .*refused.*in memory/);
  await check.close();
});

test('storage that throws on every access (private mode) gives one warning and an empty store', async () => {
  const check = await openCheck({ 'bankday:money': '30' });
  const result = await check.page.evaluate(() => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
    const values = window.check.open('bankday:');
    window.check.setInt('money', 5);
    return { values, saved: window.check.save(), inMemory: window.check.values() };
  });
  assert.deepEqual(result.values, {});
  assert.equal(result.saved, false);
  assert.deepEqual(result.inMemory, { money: 5 });
  assert.equal(check.warnings.length, 1, JSON.stringify(check.warnings));
  await check.close();
});
