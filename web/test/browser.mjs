// What every browser test here starts from: a folder served on loopback by Python's own HTTP
// server, Debian's Chromium headless with WebGL through ANGLE on SwiftShader, and pages whose
// errors, console lines and results the test can read.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import puppeteer from 'puppeteer-core';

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
  ];
  // Chromium refuses to start its sandbox as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, pipe: true, args });
}

// Opens `url` in a new page; errors (uncaught exceptions, failed requests, dialogs, which are
// dismissed) and console lines are gathered from before the page's first script on.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  const consoleLines = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  page.on('console', (message) => consoleLines.push(message.text()));
  page.on('dialog', async (dialog) => {
    errors.push(`${dialog.type()}: ${dialog.message()}`);
    await dialog.dismiss();
  });
  const response = await page.goto(url, { waitUntil: 'load' });
  if (!response.ok()) errors.push(`${url}: HTTP ${response.status()}`);
  return { page, errors, consoleLines };
}

// The value a page leaves in window.harnessResult, once it does.
export async function waitForResult(page, timeout = 60_000) {
  await page.waitForFunction(() => window.harnessResult !== undefined, { timeout });
  return page.evaluate(() => window.harnessResult);
}

// The typed array (Float32Array, Int16Array, ...) that `pageFunction(...args)` returns in the
// page, byte for byte: it crosses as base64, since the protocol would turn it into JSON numbers.
export async function readTypedArray(page, pageFunction, ...args) {
  const handle = await page.evaluateHandle(pageFunction, ...args);
  const { type, base64 } = await page.evaluate((array) => {
    const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return { type: array.constructor.name, base64: btoa(binary) };
  }, handle);
  await handle.dispose();
  const bytes = Buffer.from(base64, 'base64');
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
  return new globalThis[type](buffer);
}
