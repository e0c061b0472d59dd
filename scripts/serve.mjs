#!/usr/bin/env node
// Static file server for the browser build: `node scripts/serve.mjs DIR [--port N] [--host H]`.
// Serves .wasm as application/wasm and gzips when the client accepts it. Port 0 picks a
// free port; the first line printed is always "Serving DIR at http://localhost:PORT/".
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
  '.data': 'application/octet-stream',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.ico': 'image/x-icon',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.data', '.css', '.svg', '.ttf']);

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

async function Body(file, info, wantsGzip) {
  if (!wantsGzip || !COMPRESSIBLE.has(extname(file))) return { body: await readFile(file), gzip: false };
  const key = `${info.size}:${info.mtimeMs}`;
  const cached = gzipCache.get(file);
  if (cached && cached.key === key) return { body: cached.body, gzip: true };
  const body = gzipSync(await readFile(file));
  gzipCache.set(file, { key, body });
  return { body, gzip: true };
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
  const wantsGzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
  const { body, gzip } = await Body(found.file, found.info, wantsGzip);
  const headers = {
    'Content-Type': TYPES[extname(found.file)] || 'application/octet-stream',
    'Content-Length': body.length,
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
  };
  if (gzip) headers['Content-Encoding'] = 'gzip';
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
