// What every browser test here starts from: a folder served on loopback by Python's own HTTP
// server, Debian's Chromium headless with WebGL through ANGLE on SwiftShader, and pages whose
// errors, console lines and results the test can read, driven through the DevTools protocol.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { launch } from './devtools_pipe.mjs';

const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';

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

// `extraArgs` go to Chromium besides the usual ones.
export async function launchChromium(extraArgs = []) {
  const args = [
    ...extraArgs,
    '--use-gl=angle',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    // Timers and frames run at full speed though no one looks; no sound device is needed.
    '--disable-background-timer-throttling',
    '--disable-backgrounding-occluded-windows',
    '--disable-renderer-backgrounding',
    '--mute-audio',
    '--hide-scrollbars',
  ];
  // Chromium refuses to start its sandbox as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return launch(chromium, args);
}

// Opens `url` in a new page; errors (uncaught exceptions, failed requests, dialogs, which are
// dismissed) and console lines are gathered from before the page's first script on.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  const consoleLines = [];
  // A fixed 800 x 600 viewport, which entering full screen does not resize.
  await page.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 600, deviceScaleFactor: 1, mobile: false });
  page.on('pageerror', (message) => errors.push(message));
  page.on('requestfailed', (failed) => errors.push(`request failed: ${failed}`));
  page.on('console', (text) => consoleLines.push(text));
  page.on('dialog', (dialog) => {
    errors.push(`${dialog.type}: ${dialog.message}`);
    dialog.dismiss().catch((error) => errors.push(error.message));
  });
  const status = await page.goto(url);
  if (status < 200 || status > 299) errors.push(`${url}: HTTP ${status}`);
  return { page, errors, consoleLines };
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
