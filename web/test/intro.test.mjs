// The intro's page (scripts/build-web) in headless Chromium, against the native build: its frames
// against tools/scene_frames's offscreen renders, the samples Web Audio gets against libmikmod's
// own rendering (web/test/native), and the frame rate it keeps. web/test/run makes all three and
// names them: INTRO_PAGE (the page), NATIVE_FRAMES (a folder of <ms>.png) and NATIVE_SOUND
// (44,100 Hz 16-bit stereo, raw).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchChromium, openPage, readTypedArray, serve } from './browser.mjs';

const width = 640;
const height = 480;
const rate = 44100;
const comparedSeconds = 10;
const frameTimes = [3000, 12000, 20000, 75000];
const minimumPsnr = 35;
const largestDownload = 700 * 1024;  // bytes of the .wasm and .js, gzip-compressed

let server;
let browser;
let intro;  // { page, errors, consoleLines } of the one page every test here looks at, in order

before(async () => {
  for (const name of ['INTRO_PAGE', 'NATIVE_FRAMES', 'NATIVE_SOUND']) {
    assert.ok(process.env[name], `${name} is not set: run web/test/run, which makes it`);
  }
  server = await serve(path.dirname(process.env.INTRO_PAGE));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Every block of samples SDL's audio callback hands Web Audio, from the start gesture on, kept
// in the page: SDL's own onaudioprocess handler is wrapped once the program has opened its output.
async function tapSound(page) {
  await page.waitForFunction(() => window.Module?.SDL2?.audio?.scriptProcessorNode, { timeout: 30_000 });
  await page.evaluate(() => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    const handle = node.onaudioprocess;
    window.heardBlocks = [];
    node.onaudioprocess = (event) => {
      handle(event);
      const buffer = event.outputBuffer;
      const left = buffer.getChannelData(0);
      const right = buffer.getChannelData(1);
      const block = new Float32Array(buffer.length * 2);
      for (let i = 0; i < buffer.length; ++i) {
        block[2 * i] = left[i];
        block[2 * i + 1] = right[i];
      }
      window.heardBlocks.push(block);
    };
  });
}

// Frames the program has drawn: each frame of the intro begins with one clear of the canvas.
async function countFrames(page) {
  await page.evaluate(() => {
    const gl = Module.ctx;
    const clear = gl.clear.bind(gl);
    window.framesDrawn = 0;
    gl.clear = (mask) => {
      window.framesDrawn += 1;
      clear(mask);
    };
  });
}

function heardSamples(page) {
  return readTypedArray(page, () => {
    const all = new Float32Array(window.heardBlocks.reduce((sum, block) => sum + block.length, 0));
    let at = 0;
    for (const block of window.heardBlocks) {
      all.set(block, at);
      at += block.length;
    }
    return all;
  });
}

// The played frames (float) must be the rendered ones (16-bit) in order, silent frames allowed
// in between: Web Audio plays silence when the program has no fresh sound yet. SDL hands floats
// as sample / 32768, exact for every 16-bit value.
function comparePlayed(rendered, played) {
  let matched = 0;
  let silence = 0;
  for (let i = 0; i + 1 < played.length && 2 * matched < rendered.length; i += 2) {
    const left = played[i] * 32768;
    const right = played[i + 1] * 32768;
    if (left === rendered[2 * matched] && right === rendered[2 * matched + 1]) {
      matched += 1;
    } else if (left === 0 && right === 0) {
      silence += 1;
    } else {
      return { matched, silence, departure: i / 2 };
    }
  }
  return { matched, silence };
}

// RGBA rows top down of a PNG, decoded by the page's own browser.
function decodePng(page, bytes) {
  const url = `data:image/png;base64,${bytes.toString('base64')}`;
  return readTypedArray(page, async (source) => {
    const image = await createImageBitmap(await (await fetch(source)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return new Uint8Array(context.getImageData(0, 0, image.width, image.height).data.buffer);
  }, url);
}

// Colour PSNR (dB) of `drawn`, rows bottom up as glReadPixels gives them, against `expected`,
// rows top down.
function psnr(drawn, expected) {
  let squares = 0;
  for (let y = 0; y < height; ++y) {
    const drawnRow = (height - 1 - y) * width * 4;
    const expectedRow = y * width * 4;
    for (let x = 0; x < width * 4; x += 4) {
      for (let c = 0; c < 3; ++c) {
        const difference = drawn[drawnRow + x + c] - expected[expectedRow + x + c];
        squares += difference * difference;
      }
    }
  }
  const mse = squares / (width * height * 3);
  return mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse);
}

test('the page loads with no error and holds its first frame until the start gesture', { timeout: 60_000 }, async () => {
  intro = await openPage(browser, server.url + path.basename(process.env.INTRO_PAGE));
  const { page, errors } = intro;
  await tapSound(page);
  await page.waitForFunction(() => Module.ctx, { timeout: 30_000 });
  await countFrames(page);
  // Held: the first frame (if it was not drawn before the count began), then none, and no sound.
  const pause = () => new Promise((resolve) => setTimeout(resolve, 2000));
  await pause();
  const drawn = await page.evaluate(() => window.framesDrawn);
  assert.ok(drawn <= 1, `${drawn} frames drawn before the start gesture`);
  await pause();
  assert.equal(await page.evaluate(() => window.framesDrawn), drawn);
  assert.equal(await page.evaluate(() => window.heardBlocks.length), 0);
  assert.equal(await page.$eval('#start', (notice) => notice.hidden), false);
  // Meanwhile the canvas shows the first frame, not black: the logo, the same at every time,
  // is on it (the notice over it is hidden for the look).
  await page.$eval('#start', (notice) => { notice.style.visibility = 'hidden'; });
  const shown = await decodePng(page, await page.screenshot('#canvas'));
  await page.$eval('#start', (notice) => { notice.style.visibility = ''; });
  let lit = 0;
  for (let i = 0; i < shown.length; i += 4) if (Math.max(shown[i], shown[i + 1], shown[i + 2]) > 128) lit += 1;
  console.log(`held frame: ${lit} bright pixels`);
  assert.ok(lit >= 1000, `the held frame has ${lit} bright pixels`);
  assert.deepEqual(errors, []);
});

test('after the start gesture Web Audio gets the mixer\'s samples, sample for sample; the frame rate is reported', { timeout: 120_000 }, async () => {
  assert.ok(intro, 'the page did not load');
  const { page, errors } = intro;
  await page.mouse.click(width / 2, height / 2);
  const started = Date.now();
  // The frames of the first 10 s, counted in the page.
  await page.evaluate(() => {
    const first = window.framesDrawn;
    setTimeout(() => { window.framesIn10Seconds = window.framesDrawn - first; }, 10_000);
  });
  assert.equal(await page.$eval('#start', (notice) => notice.hidden), true);

  const rendered = new Int16Array(new Uint8Array(readFileSync(process.env.NATIVE_SOUND)).buffer);
  assert.equal(rendered.length, comparedSeconds * rate * 2);
  // A loaded machine may starve the page for a while: the sound may then take longer to arrive.
  let heard = { matched: 0 };
  for (;;) {
    assert.ok(Date.now() - started < 90_000, `only ${heard.matched / rate} s of the music in 90 s`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    // Read out only once there may be enough: the copy would hold up the page it measures.
    const heardLength = await page.evaluate(() => window.heardBlocks.reduce((sum, block) => sum + block.length, 0));
    if (heardLength < rendered.length) continue;
    heard = comparePlayed(rendered, await heardSamples(page));
    if (heard.departure !== undefined || 2 * heard.matched === rendered.length) break;
  }
  await page.waitForFunction(() => window.framesIn10Seconds !== undefined, { timeout: 30_000 });
  const frames = await page.evaluate(() => window.framesIn10Seconds);
  console.log(`frame rate over the first 10 s: ${(frames / 10).toFixed(1)} fps; ` +
              `silence played between the music: ${heard.silence} frames (${(1000 * heard.silence / rate).toFixed(0)} ms)`);
  assert.equal(heard.departure, undefined,
    `after ${heard.matched / rate} s of the music, played frame ${heard.departure} is neither the next one nor silence`);
  assert.ok(frames > 0);
  assert.deepEqual(errors, []);
});

test('the frames drawn at 3, 12, 20 and 75 s match the native renders', { timeout: 60_000 }, async () => {
  assert.ok(intro, 'the page did not load');
  const { page, errors } = intro;
  for (const time of frameTimes) {
    const drawn = await readTypedArray(page, (at) => {
      const pixels = Module._probeFrame(at);
      return Module.HEAPU8.slice(pixels, pixels + 640 * 480 * 4);
    }, time);
    const expected = await decodePng(page, readFileSync(path.join(process.env.NATIVE_FRAMES, `${time}.png`)));
    const quality = psnr(drawn, expected);
    console.log(`frame at ${time} ms: PSNR ${quality.toFixed(2)} dB`);
    assert.ok(quality >= minimumPsnr, `the frame at ${time} ms: PSNR ${quality.toFixed(2)} dB < ${minimumPsnr} dB`);
  }
  assert.deepEqual(errors, []);
});

test('Escape ends the intro and the page starts it again on the next gesture', { timeout: 30_000 }, async () => {
  assert.ok(intro, 'the page did not load');
  const { page, errors } = intro;
  await page.keyboard.down('Escape');
  await page.waitForFunction(() => !document.getElementById('again').hidden, { timeout: 20_000 });
  await page.keyboard.up('Escape');
  assert.equal(await page.$eval('#failure', (box) => box.textContent), '');
  // Starting again loads the page anew, which waits for its gesture once more.
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.mouse.click(width / 2, height / 2)]);
  assert.equal(await page.$eval('#start', (notice) => notice.hidden), false);
  assert.deepEqual(errors, []);
});

test('F11 and the button put the intro in full screen and take it out again', { timeout: 60_000 }, async () => {
  const { page, errors } = await openPage(browser, server.url + path.basename(process.env.INTRO_PAGE));
  const inFullScreen = (wanted) =>
    page.waitForFunction((on) => (document.fullscreenElement?.id === 'stage') === on, { timeout: 10_000 }, wanted);
  // The intro's window first: made in full screen, its canvas would take the screen's size.
  await page.waitForFunction(() => Module.ctx, { timeout: 30_000 });
  await page.keyboard.press('F11');
  await inFullScreen(true);
  // The canvas is scaled, not redrawn at another size: the frame stays 640 x 480.
  assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [width, height]);
  await page.keyboard.press('F11');
  await inFullScreen(false);
  await page.click('#fullscreen');
  await inFullScreen(true);
  assert.deepEqual(errors, []);
  await page.close();
});

test('without WebGL the failure shows as text in the page, not as a dialog', { timeout: 60_000 }, async () => {
  const withoutWebGl = await launchChromium(['--disable-webgl']);
  try {
    const { page, errors } = await openPage(withoutWebGl, server.url + path.basename(process.env.INTRO_PAGE));
    await page.waitForFunction(() => !document.getElementById('again').hidden, { timeout: 30_000 });
    assert.equal(await page.$eval('#failure', (box) => box.textContent), "ERROR: Can't Create A GL Rendering Context.\n");
    assert.deepEqual(errors, []);
  } finally {
    await withoutWebGl.close();
  }
});

test('the page\'s program downloads in at most 700 KiB gzip-compressed', () => {
  const program = process.env.INTRO_PAGE.replace(/\.html$/, '');
  const sizes = ['.wasm', '.js'].map((ending) => gzipSync(readFileSync(program + ending), { level: 9 }).length);
  const total = sizes[0] + sizes[1];
  console.log(`.wasm ${(sizes[0] / 1024).toFixed(0)} KiB + .js ${(sizes[1] / 1024).toFixed(0)} KiB gzip-compressed`);
  assert.ok(total <= largestDownload, `${(total / 1024).toFixed(0)} KB`);
});
