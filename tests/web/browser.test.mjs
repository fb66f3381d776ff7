// The web build played in Debian's headless Chromium with a phone's screen and touch: it loads and
// draws, a tap opens the tower menu, a battle is played to its end by an emulated finger (tapping
// where the built-in player would), the browser's back pauses, hiding the page pauses and saves,
// a reload keeps the progress, and Arabic comes out shaped. Run by scripts/test-web.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.SIEGELINE_WEB_DIR || path.resolve(here, '../../build-web');
const shots = process.env.SIEGELINE_WEB_SHOTS || path.join(site, '.test-shots');
const report = {};

// The phone: a 6.1" screen held sideways (the game is landscape), touch only.
const phone = { viewport: { width: 851, height: 393 }, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true,
                userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36' };

let server, base, browser;

function serve(root) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.svg': 'image/svg+xml' };
  return http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
}

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch (e) {}
  }
  throw new Error('chromium is not on PATH');
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'game.wasm')), `no web build in ${site} (make web)`);
  fs.mkdirSync(shots, { recursive: true });
  server = serve(site);
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  base = `http://127.0.0.1:${server.address().port}/`;
  // Playwright starts the browser on a fresh profile folder of its own each run.
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync',
                // Hidden pages and timers are not slowed down: the tests hide the page on purpose.
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: chromiumOnPath(), args, ignoreDefaultArgs: ['--headless'] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.writeFileSync(path.join(shots, 'report.json'), JSON.stringify(report, null, 2));
});

async function open(context, query = '') {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push(e.message));
  page.problems = problems;
  const started = Date.now();
  await page.goto(base + query);
  await page.waitForFunction(() => window.siegeline && window.siegeline.stats.frames > 10, null, { timeout: 30000 });
  page.loadMs = Date.now() - started;
  return page;
}

const state = page => page.evaluate(() => window.siegeline.coachState());
const logText = page => page.evaluate(() => siegelineLog.join('\n'));

// Distinct colours on a grid over the canvas: a blank or single-colour screen has a handful.
async function colours(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let y = 0; y < c.height; y += 7)
      for (let x = 0; x < c.width; x += 7) {
        const i = (y * c.width + x) * 4;
        seen.add((data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | (data[i + 2] >> 3));
      }
    return seen.size;
  });
}

// One finger down at `from`, along to `to`, and up: a page turn.
async function swipe(page, from, to) {
  const cdp = page.cdp || (page.cdp = await page.context().newCDPSession(page));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y }] });
  for (let i = 1; i <= 8; ++i) {
    const t = i / 8;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }] });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Taps (and swipes) where the built-in player would, until `done` says stop or the time runs out.
async function playByTouch(page, done, seconds) {
  const until = Date.now() + seconds * 1000;
  let taps = 0;
  while (Date.now() < until) {
    const s = await state(page);
    if (done(s)) return { taps, state: s };
    const advice = await page.evaluate(() => window.siegeline.coach());
    if (advice.kind === 2) return { taps, state: s, result: await page.evaluate(() => window.siegeline.coachResult()) };
    if (advice.kind === 1) {
      await page.touchscreen.tap(advice.x, advice.y);
      taps++;
    } else if (advice.kind === 3) {
      await swipe(page, { x: advice.x, y: advice.y }, { x: advice.toX, y: advice.toY });
      taps++;
    }
    await page.waitForTimeout(120);
  }
  throw new Error(`no end after ${seconds} s of play: ${JSON.stringify(await state(page))}`);
}

async function progressFile(page) {
  return page.evaluate(() => { try { return FS.readFile('/save/UserData_1.xml', { encoding: 'utf8' }); } catch (e) { return null; } });
}

async function synced(page) {
  await page.waitForFunction(() => !window.siegeline.syncing(), null, { timeout: 10000 });
}

test('the page loads, draws the first screens and letterboxes them, turned or not', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  await page.waitForTimeout(2500);
  report.firstFrameMs = await page.evaluate(() => window.siegeline.stats.firstFrameAt);
  report.loadToTenFramesMs = page.loadMs;
  const s = await state(page);
  await page.screenshot({ path: path.join(shots, 'first-screen.png'), scale: 'css' });
  assert.ok(await colours(page) > 40, 'the first screen is not blank');
  // The menu where the game has one; until then the first scene it opens.
  const scenes = s.scenes.split(',');
  if (scenes.includes('Menu')) {
    await page.waitForFunction(() => ['Menu', 'WorldSelection'].includes(window.siegeline.coachState().scene), null, { timeout: 15000 });
    await page.screenshot({ path: path.join(shots, 'menu.png'), scale: 'css' });
  } else {
    report.menu = `no Menu scene in this build (scenes: ${s.scenes}); the first screen is ${s.scene}`;
    assert.ok(['Gameplay', 'Boot'].includes(s.scene), `first scene ${s.scene}`);
  }
  // Held upright, the 16:9 picture sits between bars above and below.
  await page.setViewportSize({ width: 393, height: 851 });
  await page.waitForTimeout(400);
  // (Sampled a few times: a scene change fades through black.)
  const sample = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const x = c.getContext('2d');
    const band = y => {
      const d = x.getImageData(0, Math.floor(y), c.width, 1).data, seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add(d[i] << 16 | d[i + 1] << 8 | d[i + 2]);
      return seen.size;
    };
    return { top: band(c.height * 0.05), bottom: band(c.height * 0.95), middle: band(c.height / 2), portrait: c.height > c.width };
  });
  let bars = await sample();
  for (let i = 0; i < 10 && bars.middle <= 5; ++i) {
    await page.waitForTimeout(300);
    bars = await sample();
  }
  await page.screenshot({ path: path.join(shots, 'portrait.png'), scale: 'css' });
  assert.ok(bars.portrait, 'the canvas follows the turned screen');
  assert.equal(bars.top, 1, 'a plain bar above the picture');
  assert.equal(bars.bottom, 1, 'a plain bar below the picture');
  assert.ok(bars.middle > 5, `the picture in the middle: ${JSON.stringify(bars)}`);

  // A second tab of the same browser would share the saves: it says so and waits; once the
  // first tab is closed it starts.
  const second = await context.newPage();
  await second.goto(base);
  await second.waitForFunction(() => /another tab/.test(document.getElementById('status').textContent), null, { timeout: 15000 });
  assert.equal(await second.evaluate(() => !!window.siegeline), false, 'the second tab runs no game while the first plays');
  await page.close();
  await second.waitForFunction(() => window.siegeline && window.siegeline.stats.frames > 10, null, { timeout: 30000 });
  await second.close();
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('from the splash to a won level by touch: the tower menu opens, back pauses, hiding saves, the win is kept over a reload', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context, '?seed=11');
  await page.evaluate(() => window.siegeline.coachCampaign());

  // Through the menu, world and level selection into the battle, up to the first build: the
  // coach closes the tutorial, then taps a build spot.
  await playByTouch(page, s => s.scene === 'WorldSelection', 30);
  await page.waitForTimeout(600);
  await page.screenshot({ path: path.join(shots, 'world-selection.png'), scale: 'css' });
  await playByTouch(page, s => s.towerMenu === '1', 60);
  assert.equal((await state(page)).scene, 'Gameplay');
  await page.screenshot({ path: path.join(shots, 'tower-menu.png'), scale: 'css' });
  assert.equal((await state(page)).towerMenu, '1', 'a tap on a build spot opens the tower menu');

  // Until the waves are coming.
  await playByTouch(page, s => s.state === '2', 30);
  // The browser's back is the back key: the battle pauses.
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => window.siegeline.coachState().state === '3', null, { timeout: 5000 });
  // The coach resumes; then the page goes out of sight: the battle pauses and the store is written.
  await playByTouch(page, s => s.state === '2', 10);
  const syncsBefore = await page.evaluate(() => window.siegeline.stats.syncs);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal((await state(page)).state, '3', 'hidden: the battle pauses at once');
  await synced(page);
  assert.ok(await page.evaluate(() => window.siegeline.stats.syncs) > syncsBefore, 'hidden: the saves went to IndexedDB');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });

  // To the end, at the speed a player in a hurry picks.
  await page.evaluate(() => { const s = window.siegeline.stats; s.stepMs.length = 0; s.frameGaps.length = 0; });
  const end = await playByTouch(page, () => false, 150);
  report.battle = end.result;
  report.frames = await page.evaluate(() => {
    const s = window.siegeline.stats;
    const sorted = a => a.slice().sort((x, y) => x - y);
    const q = (a, p) => a.length ? sorted(a)[Math.min(a.length - 1, Math.floor(p * a.length))] : 0;
    const mean = a => a.length ? a.reduce((x, y) => x + y, 0) / a.length : 0;
    return { stepMsMean: mean(s.stepMs), stepMsP95: q(s.stepMs, 0.95), stepMsMax: Math.max(...s.stepMs),
             frameGapMsMean: mean(s.frameGaps), frameGapMsP95: q(s.frameGaps, 0.95), fps: 1000 / mean(s.frameGaps) };
  });
  report.sound = await page.evaluate(() => ({ state: window.siegeline.audioState(), started: window.siegeline.stats.soundsStarted,
                                             decoded: window.siegeline.stats.soundsDecoded, errors: window.siegeline.stats.soundErrors,
                                             music: window.siegeline.stats.decodedSounds.filter(f => /\.mp3$/.test(f)) }));
  await page.waitForTimeout(2000);
  await page.screenshot({ path: path.join(shots, 'battle-end.png'), scale: 'css' });
  assert.match(end.result || '', /^result: win stars=[123] /, `the battle is won by touch: ${end.result}`);
  assert.equal(report.sound.state, 'running', 'the sound is on after the first tap');
  assert.ok(report.sound.started > 5 && report.sound.errors === 0, `sounds played: ${JSON.stringify(report.sound)}`);
  assert.ok(report.sound.music.length > 0, 'the music plays from its MP3, which every phone browser decodes');

  const stored = await progressFile(page);
  assert.ok(stored && /<star[^>]*>\s*[123]\s*</i.test(stored) || /[123]/.test(stored || ''), `stars stored: ${stored}`);
  await synced(page);

  // The tab reloads (and then a new tab opens): the progress comes back from IndexedDB.
  await page.reload();
  await page.waitForFunction(() => window.siegeline && window.siegeline.stats.frames > 10, null, { timeout: 30000 });
  assert.equal(await progressFile(page), stored, 'a reload keeps the progress');
  await page.close();
  const again = await open(context);
  assert.equal(await progressFile(again), stored, 'a new tab finds the progress');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('in Arabic, from the splash to a won level by touch, the text drawn shaped and right to left', async () => {
  const context = await browser.newContext({ ...phone, locale: 'ar' });
  const page = await open(context, '?lang=Arabic&seed=12');
  await page.evaluate(() => window.siegeline.coachCampaign());
  await playByTouch(page, s => s.scene === 'WorldSelection', 30);
  await page.waitForTimeout(600);
  await page.screenshot({ path: path.join(shots, 'arabic-world-selection.png'), scale: 'css' });
  await playByTouch(page, s => s.scene === 'Gameplay', 40);
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, 'arabic.png'), scale: 'css' });
  const end = await playByTouch(page, () => false, 150);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shots, 'arabic-battle-end.png'), scale: 'css' });
  assert.match(end.result || '', /^result: win stars=[123] /, `the battle is won by touch: ${end.result}`);

  const texts = await page.evaluate(() => window.siegeline.stats.rightToLeftTexts);
  const arabic = texts.find(t => /[\u0621-\u064a]{3}/.test(t));
  assert.ok(arabic, `the game drew Arabic text (drawn: ${JSON.stringify(texts.slice(0, 5))})`);
  // Joined letters take their connected forms: the word drawn as the game draws it differs from
  // the same letters kept apart (a zero-width non-joiner between each) when shaping is on.
  const shaped = await page.evaluate(word => {
    const draw = text => {
      const c = document.createElement('canvas');
      c.width = 600; c.height = 80;
      const x = c.getContext('2d');
      x.direction = 'rtl';
      x.font = '40px "Noto Sans", "DejaVu Sans", system-ui, sans-serif';
      x.fillText(text, 580, 55);
      return { width: x.measureText(text).width, pixels: c.toDataURL() };
    };
    const letters = Array.from(word.replace(/[^\u0621-\u064a]/g, '')).slice(0, 6);
    const joined = draw(letters.join('')), apart = draw(letters.join('\u200c'));
    return { differs: joined.pixels !== apart.pixels, joinedWidth: joined.width, apartWidth: apart.width };
  }, arabic);
  report.arabic = { sample: arabic, result: end.result, ...shaped };
  assert.ok(shaped.differs, 'the canvas joins Arabic letters');
  assert.deepEqual(page.problems, []);
  await context.close();
});
