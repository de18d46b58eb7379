// What a test does with a page in any browser, built on the few steps each browser's protocol
// gives in its own words: a subclass runs an expression in the page (evaluateExpression), moves
// and presses the pointer (click), presses keys (key) and takes a picture of a rectangle of
// the page (captureScreenshot). Emits 'pageerror' (message), 'console' ({ type, text }),
// 'requestfailed' (url) and 'dialog' ({ type, message, dismiss() }).
import { EventEmitter } from 'node:events';

export class Page extends EventEmitter {
  constructor() {
    super();
    this.mouse = { click: (x, y) => this.click(x, y) };
    this.keyboard = {
      down: (key) => this.key('down', key),
      up: (key) => this.key('up', key),
      press: async (key) => { await this.key('down', key); await this.key('up', key); },
    };
  }

  // `pageFunction(...args)` in the page, awaited; its result as JSON makes it (args likewise).
  evaluate(pageFunction, ...args) {
    return this.evaluateExpression(`(${pageFunction})(...${JSON.stringify(args)})`);
  }

  $eval(selector, pageFunction, ...args) {
    return this.evaluate(`(selector, ...args) => (${pageFunction})(document.querySelector(selector), ...args)`, selector, ...args);
  }

  // Asks the page every 100 ms until `pageFunction(...args)` is truthy.
  async waitForFunction(pageFunction, { timeout = 30_000 } = {}, ...args) {
    const truthy = `async (...args) => Boolean(await (${pageFunction})(...args))`;
    for (const end = Date.now() + timeout; !(await this.evaluate(truthy, ...args));) {
      if (Date.now() > end) throw new Error(`waiting for ${pageFunction}: not within ${timeout} ms`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  // The element's box in CSS pixels of the viewport, scrolled into view first.
  box(selector) {
    return this.$eval(selector, (element) => {
      element.scrollIntoView({ block: 'nearest' });
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    });
  }

  // A PNG of what the page shows of the element, at the page's device pixels.
  async screenshot(selector) {
    return this.captureScreenshot(await this.box(selector));
  }

  async clickElement(selector) {
    const { x, y, width, height } = await this.box(selector);
    await this.click(x + width / 2, y + height / 2);
  }
}
