// The intro's page as visitors meet it, in headless Chromium: any window or phone, a dense
// screen, full screen, the start and its keys, a slow download, a page opened as a file, a
// browser without WebGL; and the size of the download.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { launchChromium, openPage, serve } from './browser.mjs';
import {
  countFrames, decodePng, introFile, introFolder, nativeFrame, noticeText, openIntro, probeFrame, psnr, requireNativeBuild,
  state, waitForState,
} from './intro_page.mjs';

const minimumPsnr = 35;
const largestDownload = 700 * 1024;  // bytes of the .wasm and .js, gzip-compressed

let server;
let browser;

before(async () => {
  requireNativeBuild();
  server = await serve(introFolder());
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where the canvas and the button are (CSS pixels), and the canvas's drawing size.
function layout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    };
    return {
      canvas: box(program.canvas),
      button: box(document.getElementById('fullscreen')),
      notice: box(document.getElementById('notice')),
      pixels: [program.canvas.width, program.canvas.height],
    };
  });
}

const inside = (box, width, height) => box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.5 &&
  box.y + box.height <= height + 0.5;

test('in a phone\'s or any window\'s viewport the picture is whole, 4:3, and the button in reach', { timeout: 120_000 }, async () => {
  const viewports = [
    { what: 'a phone upright', width: 390, height: 844 },
    { what: 'a phone on its side', width: 844, height: 390 },
    { what: 'a 720p window', width: 1280, height: 720 },
    { what: 'a 1080p window', width: 1920, height: 1080 },
  ];
  for (const viewport of viewports) {
    const { page, errors } = await openIntro(browser, server, { ...viewport, devicePixelRatio: 1 });
    await waitForState(page, 'ready');
    const { canvas, button, notice, pixels } = await layout(page);
    const where = `${viewport.what} (${viewport.width} x ${viewport.height})`;
    console.log(`${where}: the canvas ${canvas.width.toFixed(1)} x ${canvas.height.toFixed(1)} at ` +
                `(${canvas.x.toFixed(1)}, ${canvas.y.toFixed(1)}), drawn at ${pixels.join(' x ')}`);
    assert.ok(inside(canvas, viewport.width, viewport.height), `${where}: the canvas is cut off: ${JSON.stringify(canvas)}`);
    assert.ok(Math.abs(canvas.width / canvas.height - 4 / 3) < 0.01, `${where}: the canvas is not 4:3`);
    assert.ok(canvas.width >= Math.min(640, viewport.width) - 1 || canvas.height >= Math.min(480, viewport.height - 48) - 1,
      `${where}: the canvas is smaller than it need be: ${JSON.stringify(canvas)}`);
    assert.ok(inside(button, viewport.width, viewport.height), `${where}: the button is out of reach: ${JSON.stringify(button)}`);
    assert.ok(button.y >= canvas.y + canvas.height - 0.5, `${where}: the button lies over the picture`);
    assert.ok(inside(notice, viewport.width, viewport.height), `${where}: the notice is cut off`);
    assert.deepEqual(pixels, [Math.round(canvas.width), Math.round(canvas.height)], where);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('at a device pixel ratio of 2 the canvas draws twice as many pixels each way, its lines widened as natively', { timeout: 90_000 }, async () => {
  const { page, errors } = await openIntro(browser, server, { width: 800, height: 600, devicePixelRatio: 2 });
  await waitForState(page, 'ready');
  const { canvas, pixels } = await layout(page);
  assert.deepEqual(pixels, [2 * canvas.width, 2 * canvas.height]);
  assert.deepEqual(pixels, [1280, 960]);
  for (const time of [3000, 12000, 20000]) {
    const drawn = await probeFrame(page, time, 1280, 960);
    const quality = psnr(drawn, await decodePng(page, nativeFrame(time, 1280, 960)), 1280, 960);
    console.log(`frame at ${time} ms, 1280 x 960: PSNR ${quality.toFixed(2)} dB against the native render`);
    assert.ok(quality >= minimumPsnr, `the frame at ${time} ms: PSNR ${quality.toFixed(2)} dB < ${minimumPsnr} dB`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('F11 and the button put the intro in full screen and take it out again; the canvas draws at its new size', { timeout: 60_000 }, async () => {
  const { page, errors } = await openIntro(browser, server);
  const inFullScreen = (wanted) =>
    page.waitForFunction((on) => (document.fullscreenElement?.id === 'stage') === on, { timeout: 10_000 }, wanted);
  await waitForState(page, 'ready');
  await page.clickElement('#canvas');
  await countFrames(page);
  await page.keyboard.press('F11');
  await inFullScreen(true);
  // The 800 x 600 viewport, which full screen does not resize here: the canvas fills it at 4:3
  // and draws at that size from the next frame on.
  await page.waitForFunction(() => program.canvas.width === 800 && program.canvas.height === 600, { timeout: 10_000 });
  await page.keyboard.press('F11');
  await inFullScreen(false);
  await page.waitForFunction(() => program.canvas.width === 640 && program.canvas.height === 480, { timeout: 10_000 });
  await page.clickElement('#fullscreen');
  await inFullScreen(true);
  assert.equal(await state(page), 'running');
  assert.ok(await page.evaluate(() => window.framesDrawn) > 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Escape before the start neither starts the intro nor ends it once started', { timeout: 60_000 }, async () => {
  const { page, errors } = await openIntro(browser, server);
  await waitForState(page, 'ready');
  await countFrames(page);
  await page.keyboard.press('Escape');
  await pause(1000);
  assert.equal(await state(page), 'ready');
  assert.equal(await page.evaluate(() => program.introStarted), false);
  await page.clickElement('#canvas');
  assert.equal(await state(page), 'running');
  await page.waitForFunction(() => window.framesDrawn > 30, { timeout: 20_000 });
  assert.equal(await state(page), 'running');
  assert.deepEqual(errors, []);
  await page.close();
});

test('on a slow line the page says how far the download has got, asks for both files at once, and offers the start only when it can start', { timeout: 120_000 }, async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (message) => errors.push(message));
  // 4 Mbit/s, nothing from the cache: the .wasm takes seconds.
  await page.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: 500_000, uploadThroughput: 500_000,
  });
  const requested = new Map();  // file -> time its request went out (s)
  const finished = new Map();   // file -> time its last byte came (s)
  const files = new Map();      // requestId -> file
  page.on('protocol', (method, params) => {
    if (method === 'Network.requestWillBeSent') {
      const file = path.basename(new URL(params.request.url).pathname);
      files.set(params.requestId, file);
      requested.set(file, params.timestamp);
    } else if (method === 'Network.loadingFinished' && files.has(params.requestId)) {
      finished.set(files.get(params.requestId), params.timestamp);
    }
  });
  const navigated = page.send('Page.navigate', { url: server.url + introFile() });
  // What the notice says until the start is offered; one click meanwhile, which starts nothing.
  const said = new Set();
  let clicked = false;
  for (const end = Date.now() + 90_000; ; await pause(100)) {
    assert.ok(Date.now() < end, `not ready within 90 s; the notice said: ${[...said].join(' | ')}`);
    const now = await page.evaluate(() => document.getElementById('stage')?.dataset.state).catch(() => undefined);
    if (now === undefined) continue;
    said.add(await noticeText(page));
    if (now === 'ready') break;
    assert.equal(now, 'loading');
    if (!clicked && /Loading… [1-9]\d? %/.test(await noticeText(page))) {
      await page.clickElement('#canvas');
      clicked = true;
      assert.equal(await state(page), 'loading', 'a click while loading changed the state');
    }
  }
  const texts = [...said];
  console.log(`the notice said ${texts.length} things, from "${texts[0]}" to "${texts.at(-1)}"`);
  const percents = [...said].map((text) => /Loading… (\d+) %/.exec(text)?.[1]).filter(Boolean).map(Number);
  assert.ok(percents.some((percent) => percent > 0 && percent < 100), `no progress shown: ${[...said].join(' | ')}`);
  assert.ok(clicked, 'no moment to click while loading');
  assert.equal(await noticeText(page), 'Click, tap or press a key to start');
  assert.ok(requested.get('morvenhal.wasm') < finished.get('morvenhal.js'),
    `the .wasm was asked for ${(requested.get('morvenhal.wasm') - finished.get('morvenhal.js')).toFixed(2)} s after the .js had come`);
  assert.equal((await navigated).errorText, undefined);
  assert.deepEqual(errors, []);
  await page.close();
});

test('opened as a file, the page says it must be served and how', { timeout: 60_000 }, async () => {
  const { page, errors } = await openPage(browser, pathToFileURL(process.env.INTRO_PAGE).href);
  await waitForState(page, 'failed', 30_000);
  const text = await noticeText(page);
  assert.match(text, /has to be served/);
  assert.match(text, /python3 -m http\.server/);
  // Chromium refuses the .wasm from a file: that one failed request, nothing uncaught.
  assert.deepEqual(errors.filter((error) => !/^request failed: file:.*morvenhal\.wasm$/.test(error)), []);
  await page.close();
});

test('without WebGL the page says so, once, and offers no start', { timeout: 120_000 }, async () => {
  for (const flag of ['--disable-webgl', '--disable-3d-apis']) {
    const withoutWebGl = await launchChromium([flag]);
    try {
      const { page, errors } = await openIntro(withoutWebGl, server);
      await waitForState(page, 'failed', 30_000);
      const text = await noticeText(page);
      assert.match(text, /WebGL/, flag);
      assert.equal(await page.evaluate(() => document.querySelectorAll('#stage [role="status"]').length), 1, flag);
      // A click neither reloads the page nor starts anything.
      await page.evaluate(() => { window.stillThisPage = true; });
      await page.clickElement('#canvas');
      await pause(1000);
      assert.equal(await page.evaluate(() => window.stillThisPage), true, flag);
      assert.equal(await state(page), 'failed', flag);
      assert.equal(await noticeText(page), text, flag);
      // The page stops the download it began at once: that request may show as failed.
      assert.deepEqual(errors.filter((error) => !/^request failed: .*morvenhal\.wasm$/.test(error)), [], flag);
    } finally {
      await withoutWebGl.close();
    }
  }
});

test('the page\'s program downloads in at most 700 KiB gzip-compressed', () => {
  const program = process.env.INTRO_PAGE.replace(/\.html$/, '');
  const sizes = ['.wasm', '.js'].map((ending) => gzipSync(readFileSync(program + ending), { level: 9 }).length);
  const total = sizes[0] + sizes[1];
  console.log(`.wasm ${(sizes[0] / 1024).toFixed(0)} KiB + .js ${(sizes[1] / 1024).toFixed(0)} KiB gzip-compressed`);
  assert.ok(total <= largestDownload, `${(total / 1024).toFixed(0)} KiB`);
});
