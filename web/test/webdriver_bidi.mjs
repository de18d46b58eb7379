// A WebDriver BiDi client for Debian's firefox-esr, which speaks it on --remote-debugging-port
// (no geckodriver, no npm package): JSON commands and events over one WebSocket, node's own
// (node 20 offers it under --experimental-websocket). Each tab is a browsing context. Only what
// the tests here use is offered.
import { once } from 'node:events';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { BrowserProcess } from './browser_process.mjs';
import { Page } from './page.mjs';

// WebDriver's code points of the keys the tests press.
const keyValues = { Escape: '\uE00C', F11: '\uE03B' };

// Prefs read before anything starts: a test's Firefox reaches no server of Mozilla's and asks
// nothing of anyone. The remote agent adds its own automation prefs once it runs.
const profilePrefs = {
  'app.normandy.enabled': false,
  'app.update.disabledForTesting': true,
  'browser.aboutwelcome.enabled': false,
  'browser.safebrowsing.update.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'datareporting.policy.dataSubmissionEnabled': false,
  'messaging-system.rsexperimentloader.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'services.settings.server': 'data:,#remote-settings-dummy/v1',
  'toolkit.telemetry.enabled': false,
};

class Connection {
  #socket;
  #pending = new Map();
  #lastId = 0;
  #ended;
  #listeners = new Set();

  constructor(socket) {
    this.#socket = socket;
    socket.addEventListener('message', ({ data }) => this.#dispatch(JSON.parse(data)));
    socket.addEventListener('close', () => this.end(new Error('the WebDriver BiDi connection closed')));
  }

  send(method, params = {}) {
    if (this.#ended) return Promise.reject(this.#ended);
    const id = ++this.#lastId;
    this.#socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.#pending.set(id, { method, resolve, reject }));
  }

  onEvent(listener) {
    this.#listeners.add(listener);
  }

  end(error) {
    this.#ended ??= error;
    for (const { reject } of this.#pending.values()) reject(this.#ended);
    this.#pending.clear();
  }

  close() {
    this.#socket.close();
  }

  #dispatch(message) {
    if (message.type === 'event') {
      for (const listener of this.#listeners) listener(message.method, message.params);
      return;
    }
    const command = this.#pending.get(message.id);
    this.#pending.delete(message.id);
    if (message.type === 'error') command?.reject(new Error(`${command.method}: ${message.error}: ${message.message}`));
    else command?.resolve(message.result);
  }
}

// One tab.
class BidiPage extends Page {
  #connection;
  #context;
  #statuses = new Map();  // navigation id -> HTTP status of its document

  constructor(connection, context) {
    super();
    this.#connection = connection;
    this.#context = context;
  }

  receive(method, params) {
    if (method === 'log.entryAdded') {
      if (params.type === 'javascript') this.emit('pageerror', params.text);
      else this.emit('console', { type: params.method === 'warn' ? 'warning' : params.method, text: params.text });
    } else if (method === 'network.fetchError') {
      this.emit('requestfailed', params.request.url);
    } else if (method === 'network.responseCompleted' && params.navigation) {
      this.#statuses.set(params.navigation, params.response.status);
    } else if (method === 'browsingContext.userPromptOpened') {
      const dismiss = () => this.#connection.send('browsingContext.handleUserPrompt', { context: this.#context, accept: false });
      this.emit('dialog', { type: params.type, message: params.message, dismiss });
    }
  }

  // Resolves to the HTTP status of `url` once it has loaded.
  async goto(url) {
    const { navigation } = await this.#connection.send('browsingContext.navigate', { context: this.#context, url, wait: 'complete' });
    return this.#statuses.get(navigation) ?? 0;
  }

  setViewport(width, height, devicePixelRatio) {
    return this.#connection.send('browsingContext.setViewport', {
      context: this.#context, viewport: { width, height }, devicePixelRatio,
    });
  }

  async evaluateExpression(expression) {
    // Across as JSON text: BiDi's own serialisation would need undoing value by value.
    const reply = await this.#connection.send('script.evaluate', {
      expression: `(async () => JSON.stringify(await (${expression})))()`,
      target: { context: this.#context },
      awaitPromise: true,
      resultOwnership: 'none',
      userActivation: false,
    });
    if (reply.type === 'exception') throw new Error(reply.exceptionDetails.text);
    return reply.result.type === 'string' ? JSON.parse(reply.result.value) : undefined;
  }

  async captureScreenshot({ x, y, width, height }) {
    const { data } = await this.#connection.send('browsingContext.captureScreenshot', {
      context: this.#context, origin: 'viewport', clip: { type: 'box', x, y, width, height },
    });
    return Buffer.from(data, 'base64');
  }

  click(x, y) {
    return this.#actions({
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 },
      ],
    });
  }

  key(direction, key) {
    const value = keyValues[key];
    if (value === undefined) throw new Error(`no key value for ${key}`);
    return this.#actions({ type: 'key', id: 'keyboard', actions: [{ type: direction === 'down' ? 'keyDown' : 'keyUp', value }] });
  }

  close() {
    return this.#connection.send('browsingContext.close', { context: this.#context });
  }

  #actions(source) {
    return this.#connection.send('input.performActions', { context: this.#context, actions: [source] });
  }
}

class Browser {
  #process;
  #connection;
  #pages = new Map();  // context -> BidiPage

  constructor(browserProcess, connection) {
    this.#process = browserProcess;
    this.#connection = connection;
    connection.onEvent((method, params) => this.#pages.get(params.context ?? params.source?.context)?.receive(method, params));
  }

  // A blank tab, its errors, console, dialogs and network reported from the start.
  async newPage() {
    const { context } = await this.#connection.send('browsingContext.create', { type: 'tab' });
    const page = new BidiPage(this.#connection, context);
    this.#pages.set(context, page);
    return page;
  }

  async close() {
    await this.#process.close(() => this.#connection.send('browser.close'));
    this.#connection.close();
  }
}

// Starts `executable` (Firefox) with a window on the display DISPLAY names, a fresh profile of
// its own and `env` besides the process's environment; resolves once a session is open.
export async function launch(executable, env = {}) {
  const browserProcess = await BrowserProcess.start(executable,
    (profile) => ['--remote-debugging-port=0', '--profile', profile, '--no-remote', '--new-instance', 'about:blank'],
    {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1', ...env },
      prepare: (profile) => writeFile(path.join(profile, 'user.js'), Object.entries(profilePrefs)
        .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join('')),
    });
  const { child } = browserProcess;
  let stderr = '';
  child.stderr.setEncoding('utf8');
  const endpoint = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no WebDriver BiDi endpoint within 60 s: ${stderr}`)), 60_000);
    child.stderr.on('data', (chunk) => {
      stderr = (stderr + chunk).slice(-4000);
      const found = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(stderr);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      reject(new Error(`${executable} ended (${code ?? signal}): ${stderr}`));
    });
  });
  let connection;
  try {
    const socket = new WebSocket(`${await endpoint}/session`);
    await once(socket, 'open');
    connection = new Connection(socket);
    child.on('exit', (code, signal) => connection.end(new Error(`${executable} ended (${code ?? signal}): ${stderr}`)));
    // Dialogs wait for the test, which dismisses each one it is told of.
    await connection.send('session.new', { capabilities: { alwaysMatch: { unhandledPromptBehavior: { default: 'ignore' } } } });
    await connection.send('session.subscribe', {
      events: ['log.entryAdded', 'network.fetchError', 'network.responseCompleted', 'browsingContext.userPromptOpened'],
    });
  } catch (error) {
    await browserProcess.close(() => connection?.send('browser.close') ?? Promise.resolve());
    throw error;
  }
  return new Browser(browserProcess, connection);
}
