#!/usr/bin/env node
// The browser build as a phone opens it: `node scripts/bench-browser.mjs [DIR]` serves DIR
// (build/web), opens it in headless Chromium (SwiftShader WebGL 2) at 390 x 844 CSS pixels
// with pixel ratios 1 and 3, and prints JSON: the bytes downloaded, the time from navigation
// to the first drawn frame of the bar, and the frames per second over 5 s of the bar: on the
// day's start screen, then while the first customers come and order after a tap on play.
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { gzipSync } from 'node:zlib';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const webDir = process.argv[2] ?? join(root, 'build', 'web');
const { chromium } = createRequire(join(root, 'package.json'))('playwright-core');

const kViewport = { width: 390, height: 844 };
const kRatios = [1, 3];
const kMeasureMs = 5000;
const kPlayButton = 'Canvas/Overlay/PlayButtonPanel/PlayButton';

function StartServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [join(root, 'scripts', 'serve.mjs'), webDir, '--port', '0',
                                            '--host', '127.0.0.1'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.once('error', reject);
    server.stdout.once('data', (chunk) => {
      const match = /http:\/\/\S+/.exec(String(chunk));
      if (match) resolve({ server, url: match[0] });
      else reject(new Error(`the server said: ${chunk}`));
    });
  });
}

function Chromium() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                      { encoding: 'utf8' }).trim();
}

// What the build's files come to gzipped, the figure a plain static server would send.
function GzipBytes() {
  let total = 0;
  for (const name of readdirSync(webDir)) {
    if (!/^index\.(html|js|wasm|data)$/.test(name)) continue;
    total += gzipSync(readFileSync(join(webDir, name)), { level: 9 }).length;
  }
  return total;
}

async function FramesPerSecond(page) {
  const Count = () => page.evaluate(() => ({ at: performance.now(), frames: Module.bartender.frames }));
  const from = await Count();
  await page.waitForTimeout(kMeasureMs);
  const to = await Count();
  return Number(((to.frames - from.frames) * 1000 / (to.at - from.at)).toFixed(1));
}

// A tap in the middle of the play button (its rectangle is in drawing-buffer pixels, y up).
async function TapPlay(page) {
  const button = JSON.parse(await page.evaluate(
    (path) => Module.ccall('BartenderQuery', 'string', ['string'], [path]), kPlayButton));
  if (!button?.active) throw new Error('the play button does not show');
  const [x, y, w, h] = button.rect;
  const point = await page.evaluate(([bx, by]) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + bx * box.width / canvas.width,
             y: box.top + (canvas.height - by) * box.height / canvas.height };
  }, [x + w / 2, y + h / 2]);
  await page.touchscreen.tap(point.x, point.y);
}

async function Measure(browser, url, ratio) {
  const context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: ratio,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  let bytes = 0;
  const pending = [];
  page.on('requestfinished', (request) => {
    pending.push(request.sizes().then((s) => { bytes += s.responseBodySize + s.responseHeadersSize; }));
  });
  page.on('console', (message) => { if (message.type() === 'error') console.error(message.text()); });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.bartender.barFrameAt, null, { timeout: 120000 });
  const started = await page.evaluate(() => ({ barFrameAt: Module.bartender.barFrameAt,
                                              error: Module.bartender.error }));
  const fps = await FramesPerSecond(page);
  await TapPlay(page);
  await page.waitForTimeout(1000);  // the overlay fades out
  const servingFps = await FramesPerSecond(page);
  await Promise.all(pending);
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width,
                                            document.getElementById('canvas').height]);
  await context.close();
  return {
    pixelRatio: ratio,
    canvas: canvas.join('x'),
    bytesDownloaded: bytes,
    firstBarFrameMs: Math.round(started.barFrameAt),
    fps,
    servingFps,
    error: started.error,
  };
}

async function Main() {
  const { server, url } = await StartServer();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu',
                '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: Chromium(), headless: true, args });
  try {
    const runs = [];
    for (const ratio of kRatios) runs.push(await Measure(browser, url, ratio));
    console.log(JSON.stringify({ viewport: `${kViewport.width}x${kViewport.height}`,
                                 gzipBytes: GzipBytes(), runs }));
  } finally {
    await browser.close();
    server.kill();
  }
}

Main().catch((error) => {
  console.error(`bench-browser: ${error.message}`);
  process.exit(1);
});
