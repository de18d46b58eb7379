// A Chrome DevTools Protocol client over --remote-debugging-pipe, so that the browser tests need
// nothing but Debian's chromium and nodejs: Chromium reads JSON commands, each ended by a NUL,
// on its fd 3 and writes replies and events likewise on its fd 4. Each page is a flat session
// (one pipe, messages tagged with its sessionId). Only what the tests here use is offered.
import { EventEmitter } from 'node:events';
import { BrowserProcess } from './browser_process.mjs';
import { Page } from './page.mjs';

// The protocol's messages in both directions; events are emitted as 'event' ({ sessionId, method, params }).
class Pipe extends EventEmitter {
  #input;
  #pieces = [];
  #pending = new Map();
  #lastId = 0;
  #ended;

  constructor(input, output) {
    super();
    this.#input = input;
    output.setEncoding('utf8');
    output.on('data', (chunk) => this.#receive(chunk));
    for (const stream of [input, output]) stream.on('error', (error) => this.end(error));
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.#ended) return Promise.reject(this.#ended);
    const id = ++this.#lastId;
    this.#input.write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    return new Promise((resolve, reject) => this.#pending.set(id, { method, resolve, reject }));
  }

  // Fails every command still waiting, and those sent from now on.
  end(error) {
    this.#ended ??= error;
    for (const { reject } of this.#pending.values()) reject(this.#ended);
    this.#pending.clear();
  }

  #receive(chunk) {
    for (let end = chunk.indexOf('\0'); end !== -1; end = chunk.indexOf('\0')) {
      this.#pieces.push(chunk.slice(0, end));
      this.#dispatch(JSON.parse(this.#pieces.join('')));
      this.#pieces = [];
      chunk = chunk.slice(end + 1);
    }
    if (chunk) this.#pieces.push(chunk);
  }

  #dispatch(message) {
    if (message.id === undefined) {
      this.emit('event', message);
      return;
    }
    const command = this.#pending.get(message.id);
    this.#pending.delete(message.id);
    if (message.error) command?.reject(new Error(`${command.method}: ${message.error.message}`));
    else command?.resolve(message.result);
  }
}

// Chromium's virtual key codes of the keys the tests press.
const keyCodes = { Escape: 27, F11: 122 };

// One tab, a flat session of the pipe. Emits every protocol event as 'protocol' (method,
// params) besides the events every page emits.
class DevToolsPage extends Page {
  #pipe;
  #sessionId;
  #targetId;
  #waiters = new Set();
  #requestUrls = new Map();

  constructor(pipe, targetId, sessionId) {
    super();
    this.#pipe = pipe;
    this.#targetId = targetId;
    this.#sessionId = sessionId;
  }

  send(method, params) {
    return this.#pipe.send(method, params, this.#sessionId);
  }

  receive(method, params) {
    for (const waiter of this.#waiters) waiter(method, params);
    this.emit('protocol', method, params);
    if (method === 'Runtime.exceptionThrown') {
      const details = params.exceptionDetails;
      this.emit('pageerror', details.exception?.description ?? details.text);
    } else if (method === 'Runtime.consoleAPICalled') {
      const text = params.args.map((arg) => arg.value ?? arg.unserializableValue ?? arg.description).join(' ');
      this.emit('console', { type: params.type, text });
    } else if (method === 'Page.javascriptDialogOpening') {
      const dismiss = () => this.send('Page.handleJavaScriptDialog', { accept: false });
      this.emit('dialog', { type: params.type, message: params.message, dismiss });
    } else if (method === 'Network.requestWillBeSent') {
      this.#requestUrls.set(params.requestId, params.request.url);
    } else if (method === 'Network.loadingFailed') {
      this.emit('requestfailed', this.#requestUrls.get(params.requestId));
    }
  }

  // A fixed viewport of CSS pixels, which entering full screen does not resize.
  setViewport(width, height, devicePixelRatio) {
    return this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: devicePixelRatio, mobile: false });
  }

  // Resolves to the HTTP status of `url` once it has loaded (0 for a file).
  async goto(url, { timeout = 30_000 } = {}) {
    const [status, { errorText }] = await Promise.all([this.waitForNavigation({ timeout }), this.send('Page.navigate', { url })]);
    if (errorText) throw new Error(`${url}: ${errorText}`);
    return status;
  }

  // Resolves to the HTTP status of the next document the page commits, once it has loaded.
  waitForNavigation({ timeout = 30_000 } = {}) {
    const statuses = new Map();
    let committed;
    return this.waitForEvent((method, params) => {
      if (method === 'Network.responseReceived' && params.type === 'Document') statuses.set(params.loaderId, params.response.status);
      if (method === 'Page.frameNavigated' && !params.frame.parentId) committed = params.frame;
      if (method === 'Page.lifecycleEvent' && params.name === 'load' && params.frameId === committed?.id &&
          params.loaderId === committed.loaderId) return statuses.get(committed.loaderId) ?? 0;
      return undefined;
    }, timeout, 'a navigation');
  }

  async evaluateExpression(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, awaitPromise: true, returnByValue: true,
    });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    return result.value;
  }

  async captureScreenshot(clip) {
    return Buffer.from((await this.send('Page.captureScreenshot', { format: 'png', clip: { ...clip, scale: 1 } })).data, 'base64');
  }

  close() {
    return this.#pipe.send('Target.closeTarget', { targetId: this.#targetId });
  }

  async click(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
  }

  key(direction, key) {
    const code = keyCodes[key];
    if (code === undefined) throw new Error(`no key code for ${key}`);
    return this.send('Input.dispatchKeyEvent', {
      type: direction === 'down' ? 'rawKeyDown' : 'keyUp', key, code: key, windowsVirtualKeyCode: code,
    });
  }

  // Resolves to the first value other than undefined that `test(method, params)` gives an event.
  waitForEvent(test, timeout, what) {
    return new Promise((resolve, reject) => {
      const finish = () => {
        clearTimeout(timer);
        this.#waiters.delete(waiter);
      };
      const waiter = (method, params) => {
        const value = test(method, params);
        if (value === undefined) return;
        finish();
        resolve(value);
      };
      const timer = setTimeout(() => { finish(); reject(new Error(`${what}: not within ${timeout} ms`)); }, timeout);
      this.#waiters.add(waiter);
    });
  }
}

class Browser {
  #process;
  #pipe;
  #pages = new Map();  // sessionId -> Page

  constructor(browserProcess, pipe) {
    this.#process = browserProcess;
    this.#pipe = pipe;
    pipe.on('event', ({ sessionId, method, params }) => this.#pages.get(sessionId)?.receive(method, params));
  }

  // A blank page, its errors, console, dialogs, network and lifecycle reported from the start.
  async newPage() {
    const { targetId } = await this.#pipe.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.#pipe.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new DevToolsPage(this.#pipe, targetId, sessionId);
    this.#pages.set(sessionId, page);
    for (const domain of ['Page', 'Runtime', 'Network']) await page.send(`${domain}.enable`);
    await page.send('Page.setLifecycleEventsEnabled', { enabled: true });
    return page;
  }

  close() {
    return this.#process.close(() => this.#pipe.send('Browser.close'));
  }
}

// Starts headless `executable` with `args` besides the pipe and a fresh profile of its own.
export async function launch(executable, args) {
  const browserProcess = await BrowserProcess.start(executable,
    (profile) => ['--headless', '--remote-debugging-pipe', `--user-data-dir=${profile}`, ...args],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  const { child } = browserProcess;
  const pipe = new Pipe(child.stdio[3], child.stdio[4]);
  let stderr = '';
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (chunk) => { stderr = (stderr + chunk).slice(-4000); });
  child.on('error', (error) => pipe.end(error));
  child.on('exit', (code, signal) => pipe.end(new Error(`${executable} ended (${code ?? signal}): ${stderr}`)));
  const browser = new Browser(browserProcess, pipe);
  await pipe.send('Browser.getVersion').catch(async (error) => {
    await browser.close();
    throw error;
  });
  return browser;
}
