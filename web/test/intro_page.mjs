// What the tests look at in the intro's page (scripts/build-web), in any browser: its state, the
// frames the program draws and the sound it hands Web Audio, and the native build's frames and
// sound to hold them against. web/test/run makes them all and names them: INTRO_PAGE (the page),
// NATIVE_FRAMES (a folder of <ms>.png at 640 x 480 and <ms>@<width>x<height>.png at other sizes)
// and NATIVE_SOUND (the song's first seconds, 44,100 Hz 16-bit stereo, raw).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { openPage, readTypedArray } from './browser.mjs';

export const rate = 44100;

export function requireNativeBuild() {
  for (const name of ['INTRO_PAGE', 'NATIVE_FRAMES', 'NATIVE_SOUND']) {
    assert.ok(process.env[name], `${name} is not set: run web/test/run, which makes it`);
  }
}

export const introFolder = () => path.dirname(process.env.INTRO_PAGE);
export const introFile = () => path.basename(process.env.INTRO_PAGE);

// libmikmod's rendering of the song's first seconds, 16-bit stereo interleaved.
export function nativeSound() {
  return new Int16Array(new Uint8Array(readFileSync(process.env.NATIVE_SOUND)).buffer);
}

export function nativeFrame(time, width = 640, height = 480) {
  const name = width === 640 && height === 480 ? `${time}.png` : `${time}@${width}x${height}.png`;
  return readFileSync(path.join(process.env.NATIVE_FRAMES, name));
}

export function openIntro(browser, server, viewport) {
  return openPage(browser, server.url + introFile(), viewport);
}

// The page's state: loading, ready (its start offered), running, ended or failed.
export function state(page) {
  return page.evaluate(() => document.getElementById('stage').dataset.state);
}

export function waitForState(page, wanted, timeout = 60_000) {
  return page.waitForFunction((s) => document.getElementById('stage').dataset.state === s, { timeout }, wanted);
}

export function noticeText(page) {
  return page.evaluate(() => {
    const notice = document.getElementById('notice');
    return notice.hidden ? '' : notice.textContent;
  });
}

// Every block of samples SDL's audio callback hands Web Audio from now on, and when it is heard
// (performance.now() ms): SDL's own onaudioprocess handler is wrapped once the program has
// opened its output.
export async function tapSound(page) {
  await page.waitForFunction(() => window.program?.SDL2?.audio?.scriptProcessorNode, { timeout: 30_000 });
  await page.evaluate(() => {
    const node = program.SDL2.audio.scriptProcessorNode;
    const context = program.SDL2.audioContext;
    const handle = node.onaudioprocess;
    window.heardBlocks = [];
    window.heardTimes = [];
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
      window.heardTimes.push(performance.now() + 1000 * (event.playbackTime - context.currentTime));
    };
  });
}

export function heardFrames(page) {
  return page.evaluate(() => window.heardBlocks.reduce((sum, block) => sum + block.length, 0) / 2);
}

// What was heard so far: the samples (float, interleaved stereo) and the time each block was
// heard, taken together.
export async function heardSound(page) {
  const times = await page.evaluate(() => {
    window.heardTaken = window.heardBlocks.slice();
    return window.heardTimes.slice(0, window.heardTaken.length);
  });
  const samples = await readTypedArray(page, () => {
    const all = new Float32Array(window.heardTaken.reduce((sum, block) => sum + block.length, 0));
    let at = 0;
    for (const block of window.heardTaken) {
      all.set(block, at);
      at += block.length;
    }
    return all;
  });
  return { samples, times, blockFrames: times.length ? samples.length / 2 / times.length : 0 };
}

// Float samples as SDL hands them (sample / 32768) back as 16-bit ones.
export function toInt16(samples) {
  return Int16Array.from(samples, (sample) => Math.round(sample * 32768));
}

// The played frames (float) must be the rendered ones (16-bit) in order, silent frames allowed
// in between: Web Audio plays silence when the program has no fresh sound yet. SDL hands floats
// as sample / 32768, exact for every 16-bit value.
export function comparePlayed(rendered, played) {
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

// Frames the program draws from now on, in window.framesDrawn: each frame of the intro begins
// with one clear of the canvas.
export async function countFrames(page) {
  await page.evaluate(() => {
    const gl = program.ctx;
    const clear = gl.clear.bind(gl);
    window.framesDrawn = 0;
    gl.clear = (mask) => {
      window.framesDrawn += 1;
      clear(mask);
    };
  });
}

// The frame at an intro time as the page draws it on its canvas, width x height pixels RGBA,
// rows bottom up.
export function probeFrame(page, time, width = 640, height = 480) {
  return readTypedArray(page, (at, w, h) => {
    const pixels = program._probeFrame(at, w, h);
    return program.HEAPU8.slice(pixels, pixels + w * h * 4);
  }, time, width, height);
}

// RGBA rows top down of a PNG, decoded by the page's own browser.
export function decodePng(page, bytes) {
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
// rows top down, both width x height RGBA.
export function psnr(drawn, expected, width = 640, height = 480) {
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

// How many bright pixels (a channel above 128) an RGBA picture has.
export function brightPixels(rgba) {
  let lit = 0;
  for (let i = 0; i < rgba.length; i += 4) if (Math.max(rgba[i], rgba[i + 1], rgba[i + 2]) > 128) lit += 1;
  return lit;
}
