// The browser build in headless Chromium (SwiftShader WebGL 2): the page loads and draws,
// a tap reaches the game, and the save survives a reload that comes right after it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { DecodePng } from './Png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const webDir = process.env.BARTENDER_WEB_DIR ?? join(root, 'build', 'web');
const require = createRequire(join(root, 'package.json'));
const { chromium } = require('playwright-core');

const kSaveFile = '/save/UeZbSaMsGk.sero';
const kPlayButton = 'Canvas/Overlay/PlayButtonPanel/PlayButton';

let server, browser, context, page, url;

function StartServer() {
  return new Promise((resolve, reject) => {
    server = spawn(process.execPath, [join(root, 'scripts', 'serve.mjs'), webDir, '--port', '0',
                                      '--host', '127.0.0.1'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.once('error', reject);
    server.stdout.once('data', (chunk) => {
      const match = /http:\/\/\S+/.exec(String(chunk));
      if (match) resolve(match[0].replace('0.0.0.0', '127.0.0.1'));
      else reject(new Error(`the server said: ${chunk}`));
    });
  });
}

function Chromium() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                      { encoding: 'utf8' }).trim();
}

async function Game() {
  return page.evaluate(() => Module.bartender);
}

async function Query(path) {
  return JSON.parse(await page.evaluate((p) => Module.ccall('BartenderQuery', 'string', ['string'], [p]), path));
}

async function WaitFrames(count) {
  await page.waitForFunction((n) => window.Module && Module.bartender.frames >= n, count, { timeout: 60000 });
}

// A point of the canvas's drawing buffer (y up) in page coordinates.
async function PagePoint(x, y) {
  return page.evaluate(([bx, by]) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + bx * box.width / canvas.width,
             y: box.top + (canvas.height - by) * box.height / canvas.height };
  }, [x, y]);
}

before(async () => {
  assert.ok(existsSync(join(webDir, 'index.html')), `no browser build in ${webDir}`);
  url = await StartServer();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu',
                '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: Chromium(), headless: true, args });
  context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
                                       hasTouch: true, isMobile: true });
  page = await context.newPage();
  page.on('console', (message) => { if (message.type() === 'error') console.error(message.text()); });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('the page draws its first frame, takes a tap and saves across a reload', async () => {
  await page.goto(url);
  await WaitFrames(1);
  const started = await Game();
  assert.equal(started.error, null);
  console.log(`first frame ${Math.round(started.firstFrameAt)} ms after navigation`);

  const shot = DecodePng(await page.screenshot());
  const colours = new Set();
  for (let i = 0; i < shot.pixels.length; i += shot.channels * 7)
    colours.add(shot.pixels.readUIntBE(i, 3));
  assert.ok(colours.size > 20, `the frame looks empty (${colours.size} colours)`);

  const button = await Query(kPlayButton);
  assert.ok(button?.active, 'the play button shows on the first day');
  const [x, y, w, h] = button.rect;
  const point = await PagePoint(x + w / 2, y + h / 2);
  await page.touchscreen.tap(point.x, point.y);
  const tapped = (await Game()).frames;
  await WaitFrames(tapped + 10);
  assert.ok((await Game()).pointerDowns >= 1, 'the tap reached the game');
  assert.equal((await Query(kPlayButton)).active, false, 'the play button reacted to the tap');

  // Hiding the page pauses the game, which saves. The page goes in the same moment, before
  // IndexedDB could have been written: the save must come back all the same.
  const reloaded = page.waitForEvent('framenavigated');
  const saved = await page.evaluate((f) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    const bytes = Array.from(Module.FS.readFile(f));
    location.reload();
    return bytes;
  }, kSaveFile);
  assert.ok(saved.length > 0);

  await reloaded;
  await WaitFrames(1);
  const restored = await page.evaluate((f) => Module.FS.analyzePath(f).exists
    ? Array.from(Module.FS.readFile(f)) : null, kSaveFile);
  assert.deepEqual(restored, saved, 'the save came back after the reload');
});

// The newer of the two copies wins at start: a mirror older than IndexedDB's save is not
// restored over it, and a damaged mirror does not stop the game.
test('an older or damaged save mirror does not replace the save in IndexedDB', async () => {
  const before = (await Game()).saves;
  const saved = await page.evaluate((f) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    return Array.from(Module.FS.readFile(f));
  }, kSaveFile);
  await page.waitForFunction((n) => Module.bartender.saves > n, before, { timeout: 20000 });

  for (const mirror of [JSON.stringify({ time: 1, bytes: btoa('stale') }), '{"time":', '[]']) {
    await page.evaluate(([f, m]) => localStorage.setItem('bartender:' + f, m), [kSaveFile, mirror]);
    await page.reload();
    await WaitFrames(1);
    const restored = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), kSaveFile);
    assert.deepEqual(restored, saved, `the save in IndexedDB came back (mirror ${mirror})`);
    assert.equal((await Game()).error, null);
  }
});

test('?stats shows the frame times over the page', async () => {
  await page.goto(`${url}?stats`);
  await WaitFrames(40);
  const text = await page.evaluate(() => document.getElementById('stats')?.textContent ?? '');
  assert.match(text, /^\d+ fps {2}median \d+\.\d ms {2}p95 \d+\.\d ms {2}worst \d+\.\d ms$/);
});
