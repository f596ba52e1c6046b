// Headless Chromium for the browser tests, with a fresh profile.
// Chromium is $CHROMIUM, else the first `chromium` on PATH. Its own sandbox
// stays on unless we run as root, where Chromium will not start with it.
// The background-networking flags keep it from calling out of a closed
// network at every start; SwiftShader draws WebGL without a GPU.
import puppeteer from 'puppeteer-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir || '.', 'chromium');
    try { fs.accessSync(candidate, fs.constants.X_OK); return candidate; } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (install the Debian package chromium, or set CHROMIUM)');
}

// Resolves to { browser, close }; close() also removes the profile.
export async function launchChromium(name, extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `${name}-chromium-`));
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run', '--mute-audio',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic', ...extraArgs];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir: profile, args, timeout: 60000,
  });
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Ends the test with a clear message if it has not finished within `ms`.
export function watchdog(ms, what) {
  setTimeout(() => {
    console.log(`FAIL ${what} did not finish within ${Math.round(ms / 1000)} s`);
    process.exit(1);
  }, ms).unref();
}
