// The harness itself, in each browser it drives: the browser gives a page a WebGL 1 context that
// draws, a page can hand sample data to the test exactly, and a page's faults and console lines
// reach the test.
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { createServer } from 'node:net';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { launchChromium, launchFirefox, firefoxSkip, openPage, readTypedArray, serve, waitForResult } from './browser.mjs';

const pages = fileURLToPath(new URL('./pages/', import.meta.url));
let server;

before(async () => {
  server = await serve(pages);
});

after(async () => {
  await server?.close();
});

// The harness's own copy of the page's sample maker, to compare with.
function int16Samples(count) {
  const samples = new Int16Array(count);
  let state = 12345;
  for (let i = 0; i < count; ++i) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    samples[i] = (state >>> 16) - 32768;
  }
  return samples;
}

// A loopback port nothing listens on: one the system gave and took back. (Port 1 is refused by
// Firefox before any request is made, so it reports none.)
async function closedPort() {
  const listener = createServer().listen(0, '127.0.0.1');
  await once(listener, 'listening');
  const { port } = listener.address();
  listener.close();
  await once(listener, 'close');
  return port;
}

const browsers = [
  { name: 'Chromium', launch: () => launchChromium(), skip: false },
  { name: 'Firefox', launch: () => launchFirefox(), skip: firefoxSkip },
];

for (const { name, launch, skip } of browsers) {
  describe(name, { skip }, () => {
    let browser;

    before(async () => {
      browser = await launch();
    });

    after(async () => {
      await browser?.close();
    });

    test('a WebGL 1 context draws and its pixels read back', { timeout: 120_000 }, async () => {
      const { page, errors } = await openPage(browser, `${server.url}webgl.html`);
      const result = await waitForResult(page);
      assert.match(result.version, /^WebGL 1\.0/);
      assert.equal(result.error, 0);
      const cases = [
        { where: 'below the diagonal: the triangle', x: 8, y: 8, rgba: [255, 0, 0, 255] },
        { where: 'above the diagonal: the clear', x: 56, y: 56, rgba: [0, 0, 255, 255] },
      ];
      for (const c of cases) {
        assert.deepEqual(await page.evaluate((x, y) => window.readPixel(x, y), c.x, c.y), c.rgba, c.where);
      }
      assert.deepEqual(errors, []);
    });

    test('a page hands over Int16 and Float32 samples exactly', { timeout: 120_000 }, async () => {
      const { page, errors } = await openPage(browser, `${server.url}samples.html`);
      await waitForResult(page);
      const count = 10 * 44100 * 2; // ten seconds of 44.1 kHz stereo
      const expected = int16Samples(count);
      const cases = [
        { type: Int16Array, maker: 'int16Samples', expected },
        { type: Float32Array, maker: 'float32Samples', expected: Float32Array.from(expected, (s) => s / 32768) },
      ];
      for (const c of cases) {
        const samples = await readTypedArray(page, (maker, n) => window[maker](n), c.maker, count);
        assert.ok(samples instanceof c.type, c.maker);
        assert.equal(samples.length, count, c.maker);
        assert.ok(Buffer.from(samples.buffer).equals(Buffer.from(c.expected.buffer)), `${c.maker}: bytes differ`);
      }
      assert.deepEqual(errors, []);
    });

    test('a page\'s faults and console lines reach the test', { timeout: 120_000 }, async () => {
      const port = await closedPort();
      const faulty = await openPage(browser, `${server.url}faults.html?port=${port}`);
      assert.equal(await waitForResult(faulty.page), 'failed');
      // The browser may report the failed request a little after the page has seen it fail.
      for (const end = Date.now() + 10_000; faulty.errors.length < 3 && Date.now() < end;) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      const missing = await openPage(browser, `${server.url}missing.html`);
      const cases = [
        { fault: 'the dialog', errors: faulty.errors, expected: /^alert: a dialog$/ },
        { fault: 'the failed request', errors: faulty.errors, expected: new RegExp(`^request failed: http://127\\.0\\.0\\.1:${port}/unreachable$`) },
        { fault: 'the uncaught exception', errors: faulty.errors, expected: /^Error: an uncaught error\b/ },
        { fault: 'the missing page', errors: missing.errors, expected: /\/missing\.html: HTTP 404$/ },
      ];
      for (const c of cases) assert.ok(c.errors.some((error) => c.expected.test(error)), `${c.fault}: ${c.errors.join('; ')}`);
      // Nothing else; Firefox adds a note of its own on the failed request, which names it.
      const others = faulty.errors.filter((error) => !cases.some((c) => c.expected.test(error)) &&
        !error.includes(`http://127.0.0.1:${port}/unreachable`));
      assert.deepEqual(others, []);
      assert.deepEqual(faulty.consoleLines, ['a console line 42']);
    });
  });
}
