// The gap layer's GoogleTest program, built to a page (web/gl_gap/test), run in each browser the
// tests drive. GL_GAP_TEST_PAGE names the built gl_gap_test.html; web/test/run builds it and
// sets it.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { launchChromium, launchFirefox, firefoxSkip, openPage, serve, waitForResult } from './browser.mjs';

const browsers = [
  { name: 'Chromium', launch: () => launchChromium(), skip: false },
  { name: 'Firefox', launch: () => launchFirefox(), skip: firefoxSkip },
];

for (const { name, launch, skip } of browsers) {
  test(`the GL gap layer passes its tests on WebGL 1 in ${name}`, { timeout: 120_000, skip }, async () => {
    const built = process.env.GL_GAP_TEST_PAGE;
    assert.ok(built, 'GL_GAP_TEST_PAGE is not set: run web/test/run, which builds the page');
    const server = await serve(path.dirname(built));
    const browser = await launch();
    try {
      const { page, errors, consoleLines } = await openPage(browser, server.url + path.basename(built));
      const result = await waitForResult(page).catch((error) => {
        throw new Error(`${error.message}; the page printed:\n${consoleLines.join('\n')}`);
      });
      const output = result.output.join('\n');
      assert.equal(result.status, 0, output);
      assert.match(output, /\[  PASSED  \] \d+ tests?\./);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
}
