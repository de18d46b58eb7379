// The intro's page in each browser the tests drive, against the native build: it loads cleanly,
// holds its first frame until the start gesture, hands Web Audio libmikmod's own samples, draws
// the native frames, and starts again after the end on one gesture. The frame rate is reported.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchChromium, launchFirefox, firefoxSkip, serve } from './browser.mjs';
import {
  brightPixels, comparePlayed, countFrames, decodePng, heardFrames, heardSound, introFolder, nativeFrame,
  nativeSound, openIntro, probeFrame, psnr, rate, requireNativeBuild, state, tapSound, toInt16, waitForState,
} from './intro_page.mjs';
import { SongIndex, windowFrames } from './music_position.mjs';

const comparedSeconds = 10;
const frameTimes = [3000, 12000, 20000, 75000];
const minimumPsnr = 35;

const browsers = [
  { name: 'Chromium (headless)', launch: () => launchChromium() },
  { name: 'Firefox (a window on Xvfb)', launch: () => launchFirefox(), skip: firefoxSkip },
];

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

for (const { name, launch, skip } of browsers) {
  describe(`the intro in ${name}`, { skip }, () => {
    let server;
    let browser;
    let intro;  // { page, errors, consoleErrors } of the page every test here looks at, in order

    before(async () => {
      requireNativeBuild();
      server = await serve(introFolder());
      browser = await launch();
    });

    after(async () => {
      await browser?.close();
      await server?.close();
    });

    test('the page loads with no error, its icon the program\'s, and holds its first frame until the start gesture', { timeout: 90_000 }, async () => {
      intro = await openIntro(browser, server);
      const { page, errors, consoleErrors } = intro;
      await waitForState(page, 'ready');
      await tapSound(page);
      await countFrames(page);
      // Held: the first frame (if it was not drawn before the count began), then none, and no sound.
      await pause(2000);
      const drawn = await page.evaluate(() => window.framesDrawn);
      assert.ok(drawn <= 1, `${drawn} frames drawn before the start gesture`);
      await pause(2000);
      assert.equal(await page.evaluate(() => window.framesDrawn), drawn);
      assert.equal(await heardFrames(page), 0);
      assert.equal(await state(page), 'ready');
      // Meanwhile the canvas shows the first frame, not black: the logo, the same at every time,
      // is on it (the notice over it is hidden for the look).
      await page.$eval('#notice', (notice) => { notice.style.visibility = 'hidden'; });
      const lit = brightPixels(await decodePng(page, await page.screenshot('#canvas')));
      await page.$eval('#notice', (notice) => { notice.style.visibility = ''; });
      console.log(`held frame: ${lit} bright pixels`);
      assert.ok(lit >= 1000, `the held frame has ${lit} bright pixels`);
      const icon = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="icon"]');
        const image = await createImageBitmap(await (await fetch(link.href)).blob());
        return [image.width, image.height];
      });
      assert.deepEqual(icon, [64, 64]);
      assert.deepEqual(errors, []);
      assert.deepEqual(consoleErrors, []);
    });

    test('after the start gesture Web Audio gets the mixer\'s samples, sample for sample; the frame rate is reported', { timeout: 120_000 }, async () => {
      assert.ok(intro, 'the page did not load');
      const { page, errors, consoleErrors } = intro;
      await page.clickElement('#canvas');
      const started = Date.now();
      // The frames of the first 10 s, counted in the page.
      await page.evaluate(() => {
        const first = window.framesDrawn;
        setTimeout(() => { window.framesIn10Seconds = window.framesDrawn - first; }, 10_000);
      });
      assert.equal(await state(page), 'running');

      const rendered = nativeSound().subarray(0, comparedSeconds * rate * 2);
      assert.equal(rendered.length, comparedSeconds * rate * 2);
      // A loaded machine may starve the page for a while: the sound may then take longer to arrive.
      let heard = { matched: 0 };
      for (;;) {
        assert.ok(Date.now() - started < 90_000, `only ${heard.matched / rate} s of the music in 90 s`);
        await pause(1000);
        // Read out only once there may be enough: the copy would hold up the page it measures.
        if (await heardFrames(page) < comparedSeconds * rate) continue;
        heard = comparePlayed(rendered, (await heardSound(page)).samples);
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
      assert.deepEqual(consoleErrors, []);
    });

    test('the frames drawn at 3, 12, 20 and 75 s match the native renders', { timeout: 60_000 }, async () => {
      assert.ok(intro, 'the page did not load');
      const { page, errors } = intro;
      for (const time of frameTimes) {
        const quality = psnr(await probeFrame(page, time), await decodePng(page, nativeFrame(time)));
        console.log(`frame at ${time} ms: PSNR ${quality.toFixed(2)} dB`);
        assert.ok(quality >= minimumPsnr, `the frame at ${time} ms: PSNR ${quality.toFixed(2)} dB < ${minimumPsnr} dB`);
      }
      assert.deepEqual(await page.evaluate(() => program.ctx.getError()), 0);
      assert.deepEqual(errors, []);
    });

    test('Escape ends the intro and one gesture starts it again, at once', { timeout: 60_000 }, async () => {
      assert.ok(intro, 'the page did not load');
      const { page, errors, consoleErrors } = intro;
      await page.evaluate(() => { window.program.ended = true; });
      await page.keyboard.down('Escape');
      await waitForState(page, 'ended', 20_000);
      await page.keyboard.up('Escape');
      await page.clickElement('#canvas');
      // Running on that one gesture, in the same document, a new run of the program.
      assert.equal(await state(page), 'running');
      assert.equal(await page.evaluate(() => window.program.ended), undefined);
      // The tap may miss the run's first blocks: the music is found in the song, from near its start.
      await tapSound(page);
      await page.waitForFunction((frames) => window.heardBlocks.reduce((sum, block) => sum + block.length, 0) / 2 >= frames,
        { timeout: 30_000 }, rate);
      const heard = toInt16((await heardSound(page)).samples);
      const song = new SongIndex(nativeSound());
      let found = -1;
      for (let at = 0; found < 0 && at + windowFrames <= heard.length / 2; at += windowFrames) found = song.locate(heard, at);
      assert.ok(found >= 0 && found < rate, `the second run's music is ${found < 0 ? 'not libmikmod\'s' : `${found / rate} s into the song`}`);
      assert.equal(await state(page), 'running');
      assert.deepEqual(errors, []);
      assert.deepEqual(consoleErrors, []);
    });
  });
}
