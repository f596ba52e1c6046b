// Drives the browser probe in headless Chromium, in real time, as a phone
// user would: cold load, first frame, a tap (which must start the sound),
// the frame rate, a save that must survive a reload, and a screenshot.
//   node probe-test.mjs URL SCREENSHOT.png
import { launchChromium, watchdog } from './chromium.mjs';
import fs from 'node:fs';

const [url, shot] = process.argv.slice(2);
if (!url || !shot) { console.error('usage: node probe-test.mjs URL SCREENSHOT.png'); process.exit(2); }

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? `: ${detail}` : ''}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const probe = (page) => page.evaluate(() => ({ ...window.probe }));
// Waits for a condition on window.probe (a page function), up to `ms`.
async function until(page, fn, ms, arg) {
  try { await page.waitForFunction(fn, { timeout: ms, polling: 50 }, arg); return true; }
  catch { return false; }
}

watchdog(5 * 60000, 'the probe test');
const { browser, close } = await launchChromium('probe', []);
let exitCode = 1;
try {
  const page = await browser.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => logs.push(`pageerror: ${e.message}`));
  page.on('response', (r) => { if (r.status() >= 400) logs.push(`error: ${r.status()} ${r.url()}`); });
  await page.setViewport({ width: 360, height: 640, isMobile: true, hasTouch: true });

  // Cold load: fresh profile, empty cache and storage.
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const drew = await until(page, () => window.probe && window.probe.frames >= 1, 30000);
  const wall = Date.now() - t0;
  let p = await probe(page);
  check('first frame', drew, `${Math.round(p.firstFrameMs)} ms after navigation start (${wall} ms wall clock, cold)`);
  if (!drew) throw new Error('no frame');
  check('WebGL renderer', p.renderer === 'opengles2', p.renderer);
  check('SVG through SDL_image', p.svgWidth === 320, `width ${p.svgWidth}`);
  check('every game sprite rasterised', p.spritesFound > 0 && p.spritesDrawn === p.spritesFound,
        `${p.spritesDrawn} of ${p.spritesFound} in ${Math.round(p.spritesMs)} ms`);
  check('CJK font opened, every sample glyph present', p.fontOpen === 1 && p.glyphsMissing === 0,
        `missing ${p.glyphsMissing}`);
  check('SQLite opened on /save', p.dbOpen === 1);
  check('fresh storage', p.taps === 0 && p.tokenAtStart === '', `taps ${p.taps}, token "${p.tokenAtStart}"`);
  // Headless Chromium lets audio start without a gesture whatever the
  // autoplay flag says, so the context is put where a phone keeps it.
  const audioBefore = await page.evaluate(async () => {
    const c = Module.SDL2 && Module.SDL2.audioContext;
    if (!c) return 'none';
    await c.suspend();
    return c.state;
  });
  check('audio opened, held until a tap', p.audioOpen === 1 && audioBefore === 'suspended', `context ${audioBefore}`);

  // A tap on the canvas: counted once, resumes the audio, plays the tone.
  await page.touchscreen.tap(180, 320);
  const tapped = await until(page, () => window.probe.taps === 1, 3000);
  const running = await until(page, () => Module.SDL2.audioContext.state === 'running', 3000);
  await sleep(300);
  p = await probe(page);
  check('tap counted once', tapped && p.taps === 1, `taps ${p.taps}`);
  check('tap starts the sound', running && p.tonePlaying === 1,
        `context ${await page.evaluate(() => Module.SDL2.audioContext.state)}, playing ${p.tonePlaying}`);

  // Frame rate over three seconds of real time; the coroutine hand-over chain
  // runs four steps a frame, one frame's wait apart.
  const a = await probe(page);
  const ta = Date.now();
  await sleep(3000);
  const b = await probe(page);
  const fps = ((b.frames - a.frames) * 1000) / (Date.now() - ta);
  check('frame rate', fps >= 30, `${fps.toFixed(1)} frames/s`);
  check('coroutines step with the frames', b.steps === 4 * (b.frames + 1), `${b.steps} steps, ${b.frames} frames`);

  // Save: a value no earlier run wrote, left to the save's own timer.
  const token = `t${Date.now().toString(36)}${Math.random().toString(36).slice(2, 8)}`;
  const echoed = await page.evaluate((t) => Module.ccall('probe_put', 'string', ['string', 'string'], ['token', t]), token);
  check('SQLite write reads back', echoed === token, echoed);
  const synced = await until(page, () => Module.saveSync.pending() === 0, 5000);
  check('save reaches IndexedDB on its own', synced);

  await page.reload({ waitUntil: 'load' });
  await until(page, () => window.probe && window.probe.frames >= 30, 15000);
  p = await probe(page);
  check('save survives a reload', p.tokenAtStart === token && p.taps === 1,
        `token "${p.tokenAtStart}", taps ${p.taps}`);

  // Hidden page: with the timer out of the way, only the page-hide write can
  // save the value before the page is gone.
  await page.goto(`${url}?syncEveryMs=600000`, { waitUntil: 'load' });
  await until(page, () => window.probe && window.probe.frames >= 1, 15000);
  const token2 = `${token}h`;
  await page.evaluate((t) => Module.ccall('probe_put', 'string', ['string', 'string'], ['token', t]), token2);
  const pendingBefore = await page.evaluate(() => Module.saveSync.pending());
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await until(page, () => document.visibilityState === 'hidden', 3000);
  const hideSynced = await until(page, () => Module.saveSync.pending() === 0, 3000);
  check('page hide writes the save', pendingBefore > 0 && hidden && hideSynced,
        `pending before ${pendingBefore}, hidden ${hidden}, written ${hideSynced}`);
  await other.close();
  await page.bringToFront();
  await page.goto(url, { waitUntil: 'load' });
  await until(page, () => window.probe && window.probe.frames >= 30, 15000);
  p = await probe(page);
  check('hidden-page save survives', p.tokenAtStart === token2, `token "${p.tokenAtStart}"`);

  await page.screenshot({ path: shot });
  check('screenshot', fs.statSync(shot).size > 0, shot);
  const errors = logs.filter((l) => /^(error|pageerror)/.test(l));
  check('no page errors', errors.length === 0, errors.join(' | '));
  if (failed) console.log(logs.join('\n'));
  exitCode = failed ? 1 : 0;
} catch (e) {
  check('probe run', false, e.message);
} finally {
  await close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(exitCode);
