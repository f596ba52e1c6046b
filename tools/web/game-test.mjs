// Plays the browser build in headless Chromium, in real time, as a phone user
// would: cold load and first frame, a tap through the title into the gym
// (which must start the sound), lifts, the frame rate in the gym, and a
// reload that must find the progress in the save; network time for the daily
// reward from the serving host's Date, and a refusal when the time source is
// silent or bad. Screenshots land in DIR.
//   node game-test.mjs URL DIR
import { launchChromium, watchdog } from './chromium.mjs';
import fs from 'node:fs';
import path from 'node:path';

const [url, dir] = process.argv.slice(2);
if (!url || !dir) { console.error('usage: node game-test.mjs URL DIR'); process.exit(2); }
fs.mkdirSync(dir, { recursive: true });

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? `: ${detail}` : ''}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(page, fn, ms) {
  try { await page.waitForFunction(fn, { timeout: ms, polling: 50 }); return true; } catch { return false; }
}
const saved = (page, key) => page.evaluate((k) => Module.ccall('ironarm_saved_text', 'string', ['string'], [k]), key);
const presented = (page) => page.evaluate(() => Module._ironarm_frames_presented());
// The daily reward (see src/web/main_web.cpp): the HUD button, and what it
// led to: "asking", "open YYYY-MM-DD" (the day in UTC+9), "refused", "closed".
const rewardState = (page) => page.evaluate(() => Module.ccall('ironarm_daily_reward_state', 'string', [], []));
const rewardButton = (page) => page.evaluate(() => Module.ccall('ironarm_daily_reward_button', null, [], []));
const rewardSettled = (page, ms) =>
  until(page, () => !['', 'asking'].includes(Module.ccall('ironarm_daily_reward_state', 'string', [], [])), ms);
const dayInUtcPlus9 = (ms) => new Date(ms + 9 * 3600e3).toISOString().slice(0, 10);
// A tap where the canvas shows the point (x, y) of the 360 x 640 page.
async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
  await sleep(150);
}
// An early start opens the daily reward by itself once the time is read: it
// is closed again before the gym's taps.
async function closeReward(page) {
  await rewardSettled(page, 15000);
  if ((await rewardState(page)).startsWith('open')) await rewardButton(page);
  await sleep(300);
}
// Loads the page, taps through the title into the gym.
async function enterGym(page, address) {
  await page.goto(address, { waitUntil: 'load' });
  const drew = await until(page, () => window.ironarm && ironarm.firstFrameMs !== null, 60000);
  await sleep(1000);
  await tap(page, 180, 400);
  await sleep(2500);
  await closeReward(page);
  return drew;
}

watchdog(10 * 60000, 'the game test');
const { browser, close } = await launchChromium('game', ['--autoplay-policy=user-gesture-required']);
let exitCode = 1;
const logs = [];
try {
  const page = await browser.newPage();
  page.on('console', (m) => logs.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => logs.push(`pageerror: ${e.message}`));
  page.on('response', (r) => { if (r.status() >= 400) logs.push(`error: ${r.status()} ${r.url()}`); });
  await page.setViewport({ width: 360, height: 640, isMobile: true, hasTouch: true });

  // Cold load: fresh profile, empty cache and storage.
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const drew = await until(page, () => window.ironarm && ironarm.firstFrameMs !== null, 60000);
  const first = await page.evaluate(() => ironarm.firstFrameMs);
  check('first frame (cold)', drew, `${Math.round(first)} ms after navigation start, ${Date.now() - t0} ms wall clock`);
  if (!drew) throw new Error('no frame');
  check('a new game', (await saved(page, 'gold')) === '0', `gold ${await saved(page, 'gold')}`);

  // The game's HTTP client (the coupon sheet's) over the browser's fetch,
  // with its own rules: the status, the 1 MiB cap, the 10 s time-out.
  const base = new URL(url);
  const get = async (p, ms) => {
    await page.evaluate((u) => Module.ccall('ironarm_http_get', null, ['string'], [u]), new URL(p, base).href);
    await until(page, () => Module.ccall('ironarm_http_result', 'string', [], []) !== '', ms);
    return page.evaluate(() => Module.ccall('ironarm_http_result', 'string', [], []));
  };
  const htmlSize = (await (await fetch(new URL('index.html', base))).arrayBuffer()).byteLength;
  let r = await get('index.html', 5000);
  check('HTTP: an answer and its body', r === `ok 200 ${htmlSize} `, r);
  r = await get('no-such-file', 5000);
  check('HTTP: a failing status', r.startsWith('fail 404') && r.includes('HTTP status 404'), r);
  r = await get('index.wasm', 10000);
  check('HTTP: an answer over the size cap', r.startsWith('fail') && r.includes('larger than 1048576'), r);
  const ts = Date.now();
  r = await get('__stall', 20000);
  check('HTTP: no answer times out', r.startsWith('fail 0') && r.includes('timed out'), `${r.trim()} after ${Date.now() - ts} ms`);
  await sleep(1500);
  await page.screenshot({ path: path.join(dir, 'title.png') });

  // The title: one tap anywhere starts the game.
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  // Headless Chromium runs audio without a gesture whatever the autoplay
  // flag says, so the context is put where a phone keeps it first.
  const audioBefore = await page.evaluate(async () => {
    const c = Module.SDL2 && Module.SDL2.audioContext;
    if (!c) return 'none';
    await c.suspend();
    return c.state;
  });
  await tap(page, 180, 400);
  await sleep(2500);
  await page.screenshot({ path: path.join(dir, 'gym-entered.png') });
  const audio = await audioState();
  check('the tap starts the sound', audioBefore === 'suspended' && audio === 'running',
        `audio context ${audioBefore} before the tap, ${audio} after`);

  // The first start reads network time unasked, from the page's own address
  // by default, and opens the daily reward on that day in UTC+9.
  const dayAtStart = dayInUtcPlus9(Date.now());
  await rewardSettled(page, 15000);
  const firstRead = await rewardState(page);
  const timeAsks = Number(await (await fetch(new URL('__time-asks', base))).text());
  check('network time from the serving host', [dayAtStart, dayInUtcPlus9(Date.now())].some((d) => firstRead === `open ${d}`) &&
        timeAsks >= 1, `daily reward ${firstRead}; ${timeAsks} uncached reads of / served`);
  await page.screenshot({ path: path.join(dir, 'daily-reward.png') });
  await closeReward(page);

  // Lifting (taps on the figure in the middle of the gym) and the frame rate
  // while the gym animates.
  // A tap counts once the gauge has caught up with the last one; five make a
  // lift, and its gold and experience are paid as the pickups land.
  const expBefore = await saved(page, 'currentExp'), goldBefore = await saved(page, 'gold');
  const f0 = await presented(page), s0 = Date.now();
  let taps = 0;
  while (Date.now() - s0 < 15000 && Number(await saved(page, 'gold')) <= Number(goldBefore)) {
    await tap(page, 180, 380);
    await sleep(250);
    taps++;
  }
  const fps = ((await presented(page)) - f0) * 1000 / (Date.now() - s0);
  console.log(`${taps} taps in ${Date.now() - s0} ms`);
  check('frames in the gym', fps > 20, `${fps.toFixed(1)} frames per second`);
  await page.screenshot({ path: path.join(dir, 'gym.png') });
  const expAfter = await saved(page, 'currentExp'), goldAfter = await saved(page, 'gold');
  check('lifting earns', Number(expAfter) > Number(expBefore) || Number(goldAfter) > Number(goldBefore),
        `exp ${expBefore} -> ${expAfter}, gold ${goldBefore} -> ${goldAfter}`);

  // The save reaches IndexedDB within a second or two, and a reload finds it.
  // What is read before the flush is at most what the save holds (the game
  // goes on meanwhile), and the reloaded game starts from the save.
  await sleep(1500);
  const keep = { gold: await saved(page, 'gold'), currentExp: await saved(page, 'currentExp') };
  await page.evaluate(() => Module.saveSync.flushed());
  await page.reload({ waitUntil: 'load' });
  const again = await until(page, () => window.ironarm && ironarm.firstFrameMs !== null, 60000);
  check('first frame (reload)', again, `${Math.round(await page.evaluate(() => ironarm.firstFrameMs))} ms`);
  const back = { gold: await saved(page, 'gold'), currentExp: await saved(page, 'currentExp') };
  check('the progress survived the reload', Number(keep.currentExp) > 0 &&
        Number(back.gold) >= Number(keep.gold) && Number(back.currentExp) >= Number(keep.currentExp),
        `before ${JSON.stringify(keep)}, after ${JSON.stringify(back)}`);
  await sleep(1000);
  await page.screenshot({ path: path.join(dir, 'reloaded.png') });

  // Hiding the page writes the save at once: with the timer out of the way,
  // the gym's progress is in IndexedDB only if the hide wrote it.
  await enterGym(page, `${url}?syncEveryMs=600000`);
  const goldStart = Number(await saved(page, 'gold'));
  for (let i = 0; i < 60 && Number(await saved(page, 'gold')) <= goldStart; ++i) {
    await tap(page, 180, 380);
    await sleep(250);
  }
  const goldHidden = Number(await saved(page, 'gold'));
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await until(page, () => document.visibilityState === 'hidden', 3000);
  const written = await until(page, () => Module.saveSync.syncs() > 0, 5000);
  await other.close();
  await page.bringToFront();
  await page.goto(`${url}?syncEveryMs=600000`, { waitUntil: 'load' });
  await until(page, () => window.ironarm && ironarm.firstFrameMs !== null, 60000);
  const goldBack = Number(await saved(page, 'gold'));
  check('hiding the page writes the save', goldHidden > goldStart && hidden && written && goldBack >= goldHidden,
        `gold ${goldStart} -> ${goldHidden} before hiding, ${goldBack} after the reload`);

  // A time source named in the page's query, as --time-server names one on
  // the desktop: its Date decides the day; a bad or silent one gives no time,
  // and the reward refuses.
  const sources = [
    ['the time source\'s Date decides the day', '__date-ahead', () => `open ${dayInUtcPlus9(Date.now() + 3 * 86400e3)}`],
    ['a bad Date: the daily reward refuses', '__bad-date', () => 'refused'],
    ['a silent time source: the daily reward refuses', '__stall', () => 'refused'],
  ];
  for (const [name, source, want] of sources) {
    const t = Date.now();
    await enterGym(page, `${url}?syncEveryMs=600000&time-server=${encodeURIComponent(new URL(source, base).href)}`);
    await rewardButton(page);
    await sleep(100);
    const settled = await rewardSettled(page, 15000);
    const got = await rewardState(page);
    check(name, settled && got === want(), `daily reward ${got} after ${Date.now() - t} ms (page load included)`);
    if (got.startsWith('open')) await rewardButton(page);
  }

  // Escape is the back key: it must not break the game.
  await page.keyboard.press('Escape');
  await sleep(500);
  const errors = await page.evaluate(() => ironarm.errors);
  check('no errors on the page', errors.length === 0 && !logs.some((l) => l.startsWith('pageerror')),
        errors.concat(logs.filter((l) => l.startsWith('pageerror'))).join('; '));
  exitCode = failed === 0 ? 0 : 1;
} catch (e) {
  console.log(`FAIL ${e.message}`);
} finally {
  await close();
}
if (exitCode !== 0) console.log(logs.slice(-40).join('\n'));
console.log(`${passed} passed, ${failed} failed`);
process.exit(exitCode);
