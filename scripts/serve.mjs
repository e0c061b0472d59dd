#!/usr/bin/env node
// Static file server for the browser build: `node scripts/serve.mjs DIR [--port N] [--host H]`.
// Serves .wasm as application/wasm. To a client that accepts them it sends the files the
// build precompressed beside each file (FILE.br, FILE.gz, when not older than FILE), else
// gzips on the fly. Each answer carries an ETag, so a browser (or the game's service worker
// keeping the build) that has the file already gets a 304 and no body. Port 0 picks a free
// port; the first line printed is always
// "Serving DIR at http://localhost:PORT/".
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.data': 'application/octet-stream',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.ico': 'image/x-icon',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.data', '.css',
                              '.svg', '.ttf']);

// Compressed bodies, kept while the file's size and time stay the same.
const gzipCache = new Map();

function ParseArgs(argv) {
  const options = { root: null, port: 8080, host: '0.0.0.0' };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--port') options.port = Number(argv[++i]);
    else if (argv[i] === '--host') options.host = argv[++i];
    else if (options.root === null) options.root = argv[i];
    else throw new Error(`unexpected argument: ${argv[i]}`);
  }
  if (options.root === null) throw new Error('usage: serve.mjs DIR [--port N] [--host H]');
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error('--port needs a number from 0 to 65535');
  }
  options.root = resolve(options.root);
  return options;
}

// Maps a request path to a file inside root, or null when it would leave root.
function ResolvePath(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const file = resolve(root, '.' + path);
  if (file !== root && !file.startsWith(root + sep)) return null;
  return file;
}

async function FindFile(file) {
  const info = await stat(file).catch(() => null);
  if (info === null) return null;
  if (!info.isDirectory()) return info.isFile() ? { file, info } : null;
  return FindFile(join(file, 'index.html'));
}

// The encodings the client accepts, best first ("br", "gzip"); q=0 refuses one.
function Accepted(header) {
  const accepted = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    if (!q || Number(q[1]) > 0) accepted.add(name.trim());
  }
  return ['br', 'gzip'].filter((name) => accepted.has(name));
}

const SUFFIXES = { br: '.br', gzip: '.gz' };

async function Precompressed(file, info, encoding) {
  const packed = file + SUFFIXES[encoding];
  const packedInfo = await stat(packed).catch(() => null);
  if (packedInfo === null || !packedInfo.isFile() || packedInfo.mtimeMs < info.mtimeMs) return null;
  return readFile(packed);
}

async function Body(file, info, encodings) {
  if (!COMPRESSIBLE.has(extname(file))) return { body: await readFile(file), encoding: null };
  for (const encoding of encodings) {
    const body = await Precompressed(file, info, encoding);
    if (body !== null) return { body, encoding };
  }
  if (!encodings.includes('gzip')) return { body: await readFile(file), encoding: null };
  const key = `${info.size}:${info.mtimeMs}`;
  const cached = gzipCache.get(file);
  if (cached && cached.key === key) return { body: cached.body, encoding: 'gzip' };
  const body = gzipSync(await readFile(file));
  gzipCache.set(file, { key, body });
  return { body, encoding: 'gzip' };
}

// Names the file's content as sent: its size and time, and the encoding.
function EntityTag(info, encoding) {
  return `"${info.size.toString(36)}-${Math.round(info.mtimeMs).toString(36)}${encoding ? `-${encoding}` : ''}"`;
}

function Matches(header, tag) {
  return (header || '').split(',').some((part) => {
    const candidate = part.trim().replace(/^W\//, '');
    return candidate === '*' || candidate === tag;
  });
}

async function Handle(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const path = ResolvePath(root, request.url);
  const found = path === null ? null : await FindFile(path);
  if (found === null) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  const { body, encoding } = await Body(found.file, found.info, Accepted(request.headers['accept-encoding']));
  const tag = EntityTag(found.info, encoding);
  const headers = {
    'Content-Type': TYPES[extname(found.file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    ETag: tag,
    Vary: 'Accept-Encoding',
  };
  if (Matches(request.headers['if-none-match'], tag)) {
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = body.length;
  if (encoding) headers['Content-Encoding'] = encoding;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

function LanAddresses() {
  return Object.values(networkInterfaces())
    .flat()
    .filter((address) => address.family === 'IPv4' && !address.internal)
    .map((address) => address.address);
}

function Main() {
  const options = ParseArgs(process.argv.slice(2));
  const server = createServer((request, response) => {
    Handle(options.root, request, response).catch((error) => {
      if (!response.headersSent) response.writeHead(500).end();
      console.error(`${request.url}: ${error.message}`);
    });
  });
  server.on('error', (error) => {
    console.error(`cannot serve on ${options.host}:${options.port}: ${error.message}`);
    process.exit(1);
  });
  server.listen(options.port, options.host, () => {
    const { port } = server.address();
    console.log(`Serving ${options.root} at http://localhost:${port}/`);
    if (options.host === '0.0.0.0') {
      for (const address of LanAddresses()) console.log(`On the same network: http://${address}:${port}/`);
    }
  });
}

try {
  Main();
} catch (error) {
  console.error(error.message);
  process.exit(2);
}
