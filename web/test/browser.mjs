// What every browser test here starts from: a folder served on loopback by Python's own HTTP
// server, Debian's Chromium headless with WebGL through ANGLE on SwiftShader (driven through the
// DevTools protocol) or Debian's Firefox ESR with a window (through WebDriver BiDi), and pages
// whose errors, console lines and results the test can read.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { launch } from './devtools_pipe.mjs';
import { launch as launchWithBidi } from './webdriver_bidi.mjs';

const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
const firefox = process.env.FIREFOX ?? '/usr/bin/firefox-esr';

// Serves `folder` on 127.0.0.1 at a port the system picks; resolves to { url, close }.
export async function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  // Should the test end without closing it (a timeout), the server still goes with the process.
  const endWithProcess = () => server.kill();
  process.once('exit', endWithProcess);
  const close = async () => {
    process.off('exit', endWithProcess);
    if (server.exitCode === null && server.signalCode === null) {
      server.kill();
      await once(server, 'exit');
    }
  };
  let seen = '';
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no server after 10 s: ${seen}`)), 10_000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /port (\d+)/.exec(seen);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    server.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the server ended (${code}): ${seen}`));
    });
  }).catch(async (error) => {
    await close();
    throw error;
  });
  server.stdout.resume();
  return { url: `http://127.0.0.1:${port}/`, close };
}

// `extraArgs` go to Chromium besides the usual ones. By default timers and frames run at full
// speed though no one looks and the sound goes nowhere; `backgroundThrottling` keeps Chromium's
// own slowing of hidden pages, and `muted: false` lets the page be heard (on the sound server
// PULSE_SERVER names), as a visitor's browser does.
export async function launchChromium(extraArgs = [], { backgroundThrottling = false, muted = true } = {}) {
  const args = [
    ...extraArgs,
    '--use-gl=angle',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--hide-scrollbars',
  ];
  if (!backgroundThrottling) {
    args.push('--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows',
      '--disable-renderer-backgrounding');
  }
  if (muted) args.push('--mute-audio');
  // Chromium refuses to start its sandbox as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return launch(chromium, args);
}

// Why Firefox's cases cannot run here, or false: its WebDriver BiDi client needs node's own
// WebSocket (node 20.10 or later; Debian 12's nodejs 18 has none).
export const firefoxSkip = typeof WebSocket === 'function' ? false
  : `node ${process.version} offers no WebSocket for Firefox's WebDriver BiDi client (node 20.10 or later does, under --experimental-websocket)`;

// Firefox with a window on the X display DISPLAY names (headless, it has no WebGL without a
// GPU) and its sound on the PulseAudio server PULSE_SERVER names (without a sound server its
// audio context never starts): web/test/run starts both, of its own.
export function launchFirefox() {
  for (const name of ['DISPLAY', 'PULSE_SERVER']) {
    if (!process.env[name]) throw new Error(`${name} is not set: run web/test/run, which starts the server`);
  }
  return launchWithBidi(firefox);
}

// Opens `url` in a new page with a viewport of CSS pixels; errors (uncaught exceptions, failed
// requests, dialogs, which are dismissed), console lines and, among them, console.error lines
// are gathered from before the page's first script on.
export async function openPage(browser, url, viewport = { width: 800, height: 600, devicePixelRatio: 1 }) {
  const page = await browser.newPage();
  const errors = [];
  const consoleLines = [];
  const consoleErrors = [];
  await page.setViewport(viewport.width, viewport.height, viewport.devicePixelRatio);
  page.on('pageerror', (message) => errors.push(message));
  page.on('requestfailed', (failed) => errors.push(`request failed: ${failed}`));
  page.on('console', ({ type, text }) => {
    consoleLines.push(text);
    if (type === 'error') consoleErrors.push(text);
  });
  page.on('dialog', (dialog) => {
    errors.push(`${dialog.type}: ${dialog.message}`);
    dialog.dismiss().catch((error) => errors.push(error.message));
  });
  const status = await page.goto(url);
  if (!url.startsWith('file:') && (status < 200 || status > 299)) errors.push(`${url}: HTTP ${status}`);
  return { page, errors, consoleLines, consoleErrors };
}

// The value a page leaves in window.harnessResult, once it does.
export async function waitForResult(page, timeout = 60_000) {
  await page.waitForFunction(() => window.harnessResult !== undefined, { timeout });
  return page.evaluate(() => window.harnessResult);
}

// Run in the page: a typed array's type and bytes, as base64.
function typedArrayAsBase64(array) {
  const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return { type: array.constructor.name, base64: btoa(binary) };
}

// The typed array (Float32Array, Int16Array, ...) that `pageFunction(...args)` returns in the
// page, byte for byte: it crosses as base64, since the protocol would turn it into JSON numbers.
export async function readTypedArray(page, pageFunction, ...args) {
  const { type, base64 } = await page.evaluate(
    `async (...args) => (${typedArrayAsBase64})(await (${pageFunction})(...args))`, ...args);
  const bytes = Buffer.from(base64, 'base64');
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
  return new globalThis[type](buffer);
}
