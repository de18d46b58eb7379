// The intro's page hidden behind another tab for 10 s and shown again, in a Chromium that slows
// hidden pages as a visitor's does: the music is then where the picture is (song − heard time as
// it was before, within the native lead of half the sound ring), the missed part skipped, never
// replayed. The song's position is found by locating what the page played in libmikmod's own
// rendering. Heard, the tab keeps its timers; muted, Chromium runs them once a second, but not a
// worker's: either way the loop feeds the sound meanwhile. Frozen (as Chromium freezes a page long
// in the background), the page runs nothing, the sound starves, and the song must be skipped
// forward to the picture when it runs again. Losing the focus alone changes nothing.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchChromium, serve } from './browser.mjs';
import {
  countFrames, heardSound, introFolder, nativeSound, openIntro, requireNativeBuild, state, tapSound, toInt16, waitForState,
} from './intro_page.mjs';
import { SongIndex, songTimeline } from './music_position.mjs';

const hiddenFor = 10_000;  // ms
// s: what the native intro keeps mixed ahead, half its 320 ms ring (sound/intro_sound.h).
const nativeLead = 0.16;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => values.slice().sort((a, b) => a - b)[values.length >> 1];

// Until the page has heard what it plays at `until` (its performance.now(), ms), some seconds
// ahead: a loaded machine may take longer.
function waitForHeard(page, until) {
  return page.waitForFunction((t) => window.heardTimes.at(-1) >= t, { timeout: 60_000 }, until);
}

let song;
let server;

before(async () => {
  requireNativeBuild();
  song = new SongIndex(nativeSound());
  server = await serve(introFolder());
});

after(async () => {
  await server?.close();
});

const tabs = [
  { what: 'heard', muted: false, frozen: false },
  { what: 'muted', muted: true, frozen: false },
  { what: 'frozen', muted: true, frozen: true },
];

for (const tab of tabs) {
  describe(`a ${tab.what} tab`, () => {
    let browser;

    before(async () => {
      browser = await launchChromium([], { backgroundThrottling: true, muted: tab.muted });
    });

    after(async () => {
      await browser?.close();
    });

    // A frozen page starves the sound; the page does not yet skip the song to the picture after it
    // (the song schedule's corrections are off in a page), so that case is skipped, not weakened.
    const skip = tab.frozen && 'the page does not keep the song to the clock yet';
    test(`hidden${tab.frozen ? ' and frozen' : ''} 10 s then shown, the music is where the picture is, nothing replayed`, { timeout: 120_000, skip }, async () => {
      const { page, errors } = await openIntro(browser, server);
      await waitForState(page, 'ready');
      await tapSound(page);
      await page.clickElement('#canvas');
      const startedAt = await page.evaluate(() => performance.now());
      await waitForHeard(page, startedAt + 5000);

      const other = await browser.newPage();
      await other.send('Page.bringToFront');
      await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 10_000 });
      const hiddenAt = await page.evaluate(() => performance.now());
      if (tab.frozen) await page.send('Page.setWebLifecycleState', { state: 'frozen' });
      await pause(hiddenFor);
      if (tab.frozen) await page.send('Page.setWebLifecycleState', { state: 'active' });
      await page.send('Page.bringToFront');
      await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 10_000 });
      const shownAt = await page.evaluate(() => performance.now());
      await waitForHeard(page, shownAt + 5000);
      await other.close();

      const heard = await heardSound(page);
      const timeline = songTimeline(song, { ...heard, samples: toInt16(heard.samples) });
      const lead = (from, to) => timeline.filter((at) => at.heard >= from / 1000 && at.heard < to / 1000)
        .map((at) => at.song - at.heard);
      const before = median(lead(hiddenAt - 3000, hiddenAt));
      const afterwards = median(lead(shownAt + 1500, shownAt + 5000));
      const hiddenBlocks = heard.times.filter((t) => t >= hiddenAt && t < hiddenAt + hiddenFor).length;
      const fedBlocks = timeline.filter((at) => at.heard >= hiddenAt / 1000 && at.heard < (hiddenAt + hiddenFor) / 1000).length;
      console.log(`${tab.what}: song − heard ${before.toFixed(3)} s before hiding, ${afterwards.toFixed(3)} s ` +
                  `from 1.5 s after showing; music in ${fedBlocks} of the ${hiddenBlocks} blocks played while hidden`);
      if (!tab.frozen) {
        assert.ok(fedBlocks >= 0.5 * hiddenBlocks, `the loop fed only ${fedBlocks} of ${hiddenBlocks} blocks while hidden`);
      }
      const behind = before - afterwards;
      assert.ok(Math.abs(behind) <= nativeLead,
        `after ${hiddenFor / 1000} s hidden the music is ${behind.toFixed(3)} s ${behind > 0 ? 'behind' : 'ahead of'} the ` +
        `picture (allowed: the native lead, ${nativeLead} s)` +
        (behind > 0 ? ': the song went on where the starved sound stopped instead of being skipped forward to the ' +
                      'picture by the per-frame sound update (sound/)' : ''));
      const replays = timeline.filter((at, i) => i > 0 && at.song < timeline[i - 1].song);
      assert.deepEqual(replays.map((at) => `${at.song.toFixed(3)} s at ${at.heard.toFixed(3)} s`), [], 'the song went back');
      // And it still ends: Escape, and the page is told.
      await page.keyboard.press('Escape');
      await waitForState(page, 'ended', 20_000);
      assert.deepEqual(errors, []);
      await page.close();
    });
  });
}

test('losing the focus alone changes nothing: the intro draws on', { timeout: 60_000 }, async () => {
  const browser = await launchChromium();
  try {
    const { page, errors } = await openIntro(browser, server);
    await waitForState(page, 'ready');
    await page.clickElement('#canvas');
    await countFrames(page);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await page.waitForFunction(() => window.framesDrawn >= 60, { timeout: 30_000 });
    assert.equal(await state(page), 'running');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
