#!/usr/bin/env node
// Makes the browser build in DIR an installable web app (`node scripts/web-app.mjs DIR`):
// writes DIR/sw.js from apps/web/sw.js with the build's fingerprint (a hash of the files the
// game starts from) and the list of files to keep offline. Run after each build, before the
// files are precompressed.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// What the page loads to start and play; the larger icons are the browser's to fetch when
// the game is installed.
const kFiles = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
                'icons/icon-48.png'];

const dir = process.argv[2];
if (!dir || process.argv.length > 3) {
  console.error('usage: web-app.mjs DIR');
  process.exit(2);
}
const missing = kFiles.filter((name) => !existsSync(join(dir, name)));
if (missing.length) {
  console.error(`web-app.mjs: ${dir} lacks ${missing.join(', ')}`);
  process.exit(1);
}
const hash = createHash('sha256');
for (const name of kFiles) hash.update(name).update('\0').update(readFileSync(join(dir, name)));
const build = hash.digest('hex').slice(0, 16);
const template = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'apps', 'web', 'sw.js'), 'utf8');
writeFileSync(join(dir, 'sw.js'), template.replace("'@BUILD@'", JSON.stringify(build))
                                          .replace("'@FILES@'", JSON.stringify(kFiles)));
console.log(`web app build ${build}`);
