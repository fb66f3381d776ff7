// Measures the web build (not a test: it asserts nothing): the download, compressed as a server
// would send it; the time to the first frame and to the first complete screen; and a battle on
// World 1 Level 1 played by touch, with the frame times, at two pixel densities.
// Run: make web && node tests/web/bench.mjs   (prints JSON; docs/web.md keeps the figures)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.SIEGELINE_WEB_DIR || path.resolve(here, '../../build-web');
const out = {};

out.download = {};
let raw = 0, gz = 0;
for (const f of ['index.html', 'game.js', 'game.wasm', 'game.data']) {
  const bytes = fs.readFileSync(path.join(site, f));
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  out.download[f] = { bytes: bytes.length, gzip: packed };
  raw += bytes.length;
  gz += packed;
}
out.download.total = { bytes: raw, gzip: gz, gzipMB: +(gz / 1048576).toFixed(2) };

const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname;
  const file = path.join(site, name === '/' ? 'index.html' : name);
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) { res.writeHead(404).end(); return; }
  const type = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' }[path.extname(file)] || 'application/octet-stream';
  res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const exe = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: exe, args, ignoreDefaultArgs: ['--headless'] });

async function run(dpr, label) {
  const context = await browser.newContext({ viewport: { width: 851, height: 393 }, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(base + '?world=1&level=1&difficulty=easy&seed=11');
  await page.waitForFunction(() => window.siegeline && window.siegeline.stats.frames > 0 && window.siegeline.stats.allPicturesAt > 0, null, { timeout: 30000 });
  await page.waitForTimeout(500);
  const start = await page.evaluate(() => ({ firstFrameMs: window.siegeline.stats.firstFrameAt, firstCompleteScreenMs: window.siegeline.stats.allPicturesAt }));
  let result = '';
  let reset = false;
  const until = Date.now() + 180000;
  while (Date.now() < until) {
    const s = await page.evaluate(() => window.siegeline.coachState());
    if (s.state === '2' && !reset) {
      // Measure the battle itself, from the first wave.
      await page.evaluate(() => { const s = window.siegeline.stats; s.stepMs.length = 0; s.frameGaps.length = 0; s.keepAll = true; });
      reset = true;
    }
    const a = await page.evaluate(() => window.siegeline.coach());
    if (a.kind === 2) { result = await page.evaluate(() => window.siegeline.coachResult()); break; }
    if (a.kind === 1) await page.touchscreen.tap(a.x, a.y);
    await page.waitForTimeout(250);
  }
  const frames = await page.evaluate(() => {
    const s = window.siegeline.stats;
    const sorted = a => a.slice().sort((x, y) => x - y);
    const q = (a, p) => a.length ? sorted(a)[Math.min(a.length - 1, Math.floor(p * a.length))] : 0;
    const mean = a => a.length ? a.reduce((x, y) => x + y, 0) / a.length : 0;
    const r = v => +v.toFixed(2);
    return { frames: s.stepMs.length, stepMsMean: r(mean(s.stepMs)), stepMsP95: r(q(s.stepMs, 0.95)), stepMsP99: r(q(s.stepMs, 0.99)),
             frameGapMsMean: r(mean(s.frameGaps)), frameGapMsP95: r(q(s.frameGaps, 0.95)), fps: r(1000 / mean(s.frameGaps)),
             canvas: document.getElementById('canvas').width + 'x' + document.getElementById('canvas').height };
  });
  out[label] = { ...start, result, ...frames };
  await context.close();
}

await run(1, 'battleDpr1');
await run(2, 'battleDpr2');
await browser.close();
server.close();
console.log(JSON.stringify(out, null, 2));
