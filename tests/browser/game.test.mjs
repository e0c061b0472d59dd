// The browser build in headless Chromium (SwiftShader WebGL 2): the page loads and draws,
// a tap reaches the game, and the save survives a reload that comes right after it;
// installed as an app, it starts and plays with the server gone, and a new build takes the
// old one's place.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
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

// Serves dir (on the port given, or a free one); resolves to the process and its address.
function Serve(dir, port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [join(root, 'scripts', 'serve.mjs'), dir, '--port', String(port),
                                           '--host', '127.0.0.1'], { stdio: ['ignore', 'pipe', 'inherit'] });
    child.once('error', reject);
    child.stdout.once('data', (chunk) => {
      const match = /http:\/\/\S+/.exec(String(chunk));
      if (match) resolve({ child, address: match[0].replace('localhost', '127.0.0.1') });
      else reject(new Error(`the server said: ${chunk}`));
    });
  });
}

async function StartServer() {
  const started = await Serve(webDir);
  server = started.child;
  return started.address;
}

function Stop(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) {
      resolve();
      return;
    }
    child.once('exit', resolve);
    child.kill();
  });
}

function Chromium() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                      { encoding: 'utf8' }).trim();
}

async function Game(on = page) {
  return on.evaluate(() => Module.bartender);
}

async function Query(path, on = page) {
  return JSON.parse(await on.evaluate((p) => Module.ccall('BartenderQuery', 'string', ['string'], [p]), path));
}

async function WaitFrames(count, on = page) {
  await on.waitForFunction((n) => window.Module && Module.bartender.frames >= n, count, { timeout: 60000 });
}

// A point of the canvas's drawing buffer (y up) in page coordinates.
async function PagePoint(x, y, on = page) {
  return on.evaluate(([bx, by]) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + bx * box.width / canvas.width,
             y: box.top + (canvas.height - by) * box.height / canvas.height };
  }, [x, y]);
}

// The first day's play button shows, takes a tap and goes: the game plays.
async function TapPlay(on) {
  const button = await Query(kPlayButton, on);
  assert.ok(button?.active, 'the play button shows on the first day');
  const [x, y, w, h] = button.rect;
  const point = await PagePoint(x + w / 2, y + h / 2, on);
  await on.touchscreen.tap(point.x, point.y);
  const tapped = (await Game(on)).frames;
  await WaitFrames(tapped + 10, on);
  assert.equal((await Query(kPlayButton, on)).active, false, 'the play button reacted to the tap');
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
  assert.equal(started.samples, 0, 'a software WebGL draws without multisampling');
  console.log(`first frame ${Math.round(started.firstFrameAt)} ms after navigation`);

  const shot = DecodePng(await page.screenshot());
  const colours = new Set();
  for (let i = 0; i < shot.pixels.length; i += shot.channels * 7)
    colours.add(shot.pixels.readUIntBE(i, 3));
  assert.ok(colours.size > 20, `the frame looks empty (${colours.size} colours)`);

  await TapPlay(page);
  assert.ok((await Game()).pointerDowns >= 1, 'the tap reached the game');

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

// WebGL's multisampled target, its resolve and the scale-up: forced on, SwiftShader
// draws them too (by default a software WebGL does without).
test('the scene draws with multisampled edges where asked', async () => {
  const tab = await context.newPage();
  try {
    await tab.goto(`${url}?antialias=on`);
    await WaitFrames(30, tab);
    const game = await Game(tab);
    assert.equal(game.error, null);
    assert.equal(game.samples, 4);
    const shot = DecodePng(await tab.screenshot());
    const colours = new Set();
    for (let i = 0; i < shot.pixels.length; i += shot.channels * 7) colours.add(shot.pixels.readUIntBE(i, 3));
    assert.ok(colours.size > 20, `the frame looks empty (${colours.size} colours)`);
    const errors = await tab.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      return gl.getError();
    });
    assert.equal(errors, 0, 'no WebGL error');
  } finally {
    await tab.close();
  }
});

// The manifest the page links: a full-screen portrait app in the page's colour, with every
// icon it lists at the size it states, those that may be masked painted to their edges.
async function CheckManifest(on) {
  const href = await on.evaluate(() => document.querySelector('link[rel=manifest]')?.href);
  assert.ok(href, 'the page links a manifest');
  const manifest = await (await fetch(href)).json();
  assert.equal(manifest.name, 'Bartender');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  const theme = await on.evaluate(() => document.querySelector('meta[name=theme-color]').content);
  assert.equal(manifest.theme_color, theme);
  assert.equal(new URL(manifest.start_url, href).href, new URL('./', href).href);
  const sides = { any: new Set(), maskable: new Set() };
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, href));
    assert.equal(response.headers.get('content-type'), 'image/png', icon.src);
    const png = DecodePng(Buffer.from(await response.arrayBuffer()));
    assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    sides[icon.purpose].add(png.width);
    if (icon.purpose !== 'maskable') continue;
    const corner = png.channels === 4 ? png.pixels[3] : 255;
    assert.equal(corner, 255, `${icon.src}: a maskable icon is opaque to its corners`);
  }
  for (const side of [192, 512]) {
    assert.ok(sides.any.has(side) && sides.maskable.has(side), `an icon of ${side} pixels, plain and maskable`);
  }
}

// What the service worker keeps, once it controls the page: cache name -> paths.
async function Kept(on) {
  await on.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  return on.evaluate(async () => {
    const kept = {};
    for (const name of await caches.keys()) {
      kept[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
    }
    return kept;
  });
}

// Waits until the names of the caches pass the check. The browser looks for a new worker on
// its own schedule: after an offline start, headless Chromium here waits a minute from the
// reload before it does, whatever the page asks.
async function WaitForCaches(on, check) {
  for (let start = Date.now(); Date.now() - start < 120000;) {
    const now = await on.evaluate(() => caches.keys());
    if (check(now)) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  assert.fail('the caches never changed');
}

test('installed, the game starts and plays with its server gone, and a new build replaces it', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'bartender-web-'));
  cpSync(webDir, dir, { recursive: true });
  let { child, address } = await Serve(dir);
  const app = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
                                         hasTouch: true, isMobile: true });
  const tab = await app.newPage();
  tab.on('console', (message) => { if (message.type() === 'error') console.error(message.text()); });
  try {
    await tab.goto(address);
    await WaitFrames(1, tab);
    await CheckManifest(tab);
    const kept = await Kept(tab);
    const names = Object.keys(kept);
    assert.equal(names.length, 1, `one cache: ${names}`);
    for (const file of ['/index.html', '/index.js', '/index.wasm', '/index.data', '/manifest.webmanifest']) {
      assert.ok(kept[names[0]].includes(file), `${file} is kept`);
    }

    await Stop(child);
    await tab.reload();
    await WaitFrames(1, tab);
    assert.equal((await Game(tab)).error, null);
    await TapPlay(tab);

    // A new build on the same address: online, its page shows at once; its cache replaces
    // the old one, and it is what starts offline.
    const pageFile = join(dir, 'index.html');
    writeFileSync(pageFile, readFileSync(pageFile, 'utf8').replace('</body>', '<i id="build-two"></i></body>'));
    execFileSync(process.execPath, [join(root, 'scripts', 'web-app.mjs'), dir]);
    ({ child } = await Serve(dir, new URL(address).port));
    await tab.reload();
    await WaitFrames(1, tab);
    assert.ok(await tab.$('#build-two'), 'online, the new build is served, not the kept one');
    await WaitForCaches(tab, (now) => now.length === 1 && now[0] !== names[0]);
    await Stop(child);
    await tab.reload();
    await WaitFrames(1, tab);
    assert.ok(await tab.$('#build-two'), 'offline, the new build starts');
    await TapPlay(tab);
  } finally {
    await app.close();
    await Stop(child);
    rmSync(dir, { recursive: true, force: true });
  }
});
