// The static server that hosts the browser build: types, compression, and requests that
// try to leave the served folder.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

const SERVER = new URL('../../scripts/serve.mjs', import.meta.url).pathname;
const top = mkdtempSync(join(tmpdir(), 'serve-test-'));
const root = join(top, 'www');
const wasm = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, ...Array(4000).fill(7)]);
let server;
let port;

function Get(path, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

before(async () => {
  mkdirSync(join(root, 'assets'), { recursive: true });
  writeFileSync(join(root, 'index.html'), '<!doctype html><title>bar</title>');
  writeFileSync(join(root, 'bartender.wasm'), wasm);
  writeFileSync(join(root, 'assets', 'index.html'), 'nested');
  // The build's precompressed copies; the script's are older than the script itself.
  writeFileSync(join(root, 'bartender.wasm.br'), brotliCompressSync(wasm));
  writeFileSync(join(root, 'bartender.wasm.gz'), gzipSync(wasm));
  writeFileSync(join(root, 'game.js'), 'var game = 2;'.repeat(100));
  writeFileSync(join(root, 'game.js.br'), brotliCompressSync('var game = 1;'.repeat(100)));
  utimesSync(join(root, 'game.js.br'), new Date(1000), new Date(1000));
  writeFileSync(join(top, 'secret.txt'), 'outside the served folder');
  server = spawn(process.execPath, [SERVER, root, '--port', '0', '--host', '127.0.0.1'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [line] = await createInterface({ input: server.stdout })[Symbol.asyncIterator]().next().then((r) => [r.value]);
  port = Number(/localhost:(\d+)\//.exec(line)[1]);
});

after(() => server.kill());

test('serves files with their types, folders by their index page', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html?v=2', 200, 'text/html; charset=utf-8'],
    ['/assets/', 200, 'text/html; charset=utf-8'],
    ['/bartender.wasm', 200, 'application/wasm'],
    ['/missing.js', 404, 'text/plain; charset=utf-8'],
  ];
  for (const [path, status, type] of cases) {
    const res = await Get(path);
    assert.equal(res.status, status, path);
    assert.equal(res.headers['content-type'], type, path);
  }
  assert.deepEqual((await Get('/bartender.wasm')).body, wasm);
});

test('gzips only for clients that accept it', async () => {
  const plain = await Get('/bartender.wasm');
  assert.equal(plain.headers['content-encoding'], undefined);
  const zipped = await Get('/bartender.wasm', { headers: { 'Accept-Encoding': 'gzip, deflate' } });
  assert.equal(zipped.headers['content-encoding'], 'gzip');
  assert.ok(zipped.body.length < wasm.length);
  assert.deepEqual(gunzipSync(zipped.body), wasm);
});

test('sends the precompressed copy the client accepts, never a stale one', async () => {
  const cases = [
    ['gzip, deflate, br', 'br', brotliDecompressSync],
    ['br;q=1.0, gzip;q=0.8', 'br', brotliDecompressSync],
    ['gzip', 'gzip', gunzipSync],
    ['br;q=0, gzip', 'gzip', gunzipSync],
    ['identity', undefined, (body) => body],
  ];
  for (const [accept, encoding, decode] of cases) {
    const res = await Get('/bartender.wasm', { headers: { 'Accept-Encoding': accept } });
    assert.equal(res.headers['content-encoding'], encoding, accept);
    assert.equal(res.headers.vary, 'Accept-Encoding', accept);
    assert.deepEqual(decode(res.body), wasm, accept);
  }
  const stale = await Get('/game.js', { headers: { 'Accept-Encoding': 'br, gzip' } });
  assert.equal(stale.headers['content-encoding'], 'gzip');
  assert.equal(gunzipSync(stale.body).toString(), 'var game = 2;'.repeat(100));
});

test('never serves a file outside the folder', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/assets/..%2f..%2fsecret.txt', '/%00', '/%zz']) {
    const res = await Get(path);
    assert.equal(res.status, 404, path);
    assert.ok(!res.body.toString().includes('outside'), path);
  }
});

test('answers HEAD without a body and refuses other methods', async () => {
  const head = await Get('/bartender.wasm', { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(Number(head.headers['content-length']), wasm.length);
  assert.equal(head.body.length, 0);
  assert.equal((await Get('/index.html', { method: 'POST' })).status, 405);
});

// A file the browser already has comes back as a 304 without a body, per encoding; a
// changed file gets a new tag and its new content.
test('answers a request for a file unchanged since with 304', async () => {
  const first = await Get('/bartender.wasm', { headers: { 'Accept-Encoding': 'br' } });
  const tag = first.headers.etag;
  assert.ok(tag);
  const again = await Get('/bartender.wasm', { headers: { 'Accept-Encoding': 'br', 'If-None-Match': `W/${tag}` } });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const plain = await Get('/bartender.wasm', { headers: { 'If-None-Match': tag } });
  assert.equal(plain.status, 200, 'the uncompressed file is another entity');
  assert.deepEqual(plain.body, wasm);

  writeFileSync(join(root, 'changing.webmanifest'), '{"name": "one"}');
  const before = await Get('/changing.webmanifest');
  assert.equal(before.headers['content-type'], 'application/manifest+json; charset=utf-8');
  writeFileSync(join(root, 'changing.webmanifest'), '{"name": "two!"}');
  const after = await Get('/changing.webmanifest', { headers: { 'If-None-Match': before.headers.etag } });
  assert.equal(after.status, 200);
  assert.equal(after.body.toString(), '{"name": "two!"}');
});
