// Headless Chromium and a static server for the page, driven through the
// DevTools protocol with nothing but node (20, --experimental-websocket).
// Both run in process groups of their own, so that stop() ends them and all
// their children by process id, whatever state the test is in.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function stopGroup(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch (error) {
    if (error.code !== 'ESRCH') throw error;
  }
}

// Serves `folder` on 127.0.0.1 at a free port; resolves to {url, stop}.
export async function serveFolder(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                       {detached: true, stdio: ['ignore', 'pipe', 'pipe']});
  const stop = () => stopGroup(server);
  let output = '';
  server.stderr.on('data', () => {});
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + output)), 10000);
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /port (\d+)/.exec(output);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    server.on('exit', (code) => reject(new Error('the server ended with ' + code + ': ' + output)));
  }).catch((error) => {
    stop();
    throw error;
  });
  return {url: `http://127.0.0.1:${port}/`, pid: server.pid, stop};
}

export function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium is not installed (sh scripts/deps.sh chromium)');
}

// One DevTools connection to the browser, with flat sessions for its pages.
class Connection {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.addEventListener('message', (message) => {
      const data = JSON.parse(message.data);
      if (data.id !== undefined) {
        const waiter = this.pending.get(data.id);
        this.pending.delete(data.id);
        if (!waiter) return;
        if (data.error) waiter.reject(new Error(waiter.method + ': ' + data.error.message));
        else waiter.resolve(data.result);
        return;
      }
      for (const listener of this.listeners) listener(data);
    });
    socket.addEventListener('close', () => {
      for (const waiter of this.pending.values()) waiter.reject(new Error('the browser closed the connection'));
      this.pending.clear();
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.socket.send(JSON.stringify(message));
    });
  }

  on(listener) { this.listeners.push(listener); }
}

// Starts headless Chromium with a fresh profile; resolves to {connection, stop, profile}.
export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'travo-web-profile-'));
  const args = ['--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
                '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--no-default-browser-check',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--use-fake-ui-for-media-stream', '--mute-audio', 'about:blank'];
  // Chromium's sandbox does not run as root.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const browser = spawn(chromiumPath(), args, {detached: true, stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  browser.stderr.on('data', (chunk) => { log = (log + chunk).slice(-4000); });
  const stop = () => {
    stopGroup(browser);
    fs.rmSync(profile, {recursive: true, force: true});
  };
  try {
    const portFile = path.join(profile, 'DevToolsActivePort');
    let lines = null;
    for (let i = 0; i < 200 && !lines; i++) {
      if (browser.exitCode !== null) throw new Error('chromium ended at once: ' + log);
      if (fs.existsSync(portFile)) {
        const text = fs.readFileSync(portFile, 'utf8').split('\n');
        if (text.length >= 2 && text[1]) lines = text;
      }
      if (!lines) await sleep(50);
    }
    if (!lines) throw new Error('chromium did not open its DevTools port: ' + log);
    const socket = new WebSocket(`ws://127.0.0.1:${lines[0]}${lines[1]}`);
    await new Promise((resolve, reject) => {
      socket.addEventListener('open', resolve, {once: true});
      socket.addEventListener('error', () => reject(new Error('cannot connect to chromium')), {once: true});
    });
    return {connection: new Connection(socket), stop, pid: browser.pid, profile};
  } catch (error) {
    stop();
    throw error;
  }
}

// A page of the browser: evaluate, type, wait.
export class Page {
  constructor(connection, sessionId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.consoleErrors = [];
    // The page's dialogs as they opened ({type, message}), each answered with
    // `dialogAnswer` (accepted unless a test says otherwise): true or false, or
    // a function of the dialog that returns one. Only this answers, so that a
    // test's answer is the one the page gets.
    this.dialogs = [];
    this.dialogAnswer = true;
    connection.on((event) => {
      if (event.sessionId !== sessionId) return;
      if (event.method === 'Page.javascriptDialogOpening') {
        const dialog = {type: event.params.type, message: event.params.message};
        this.dialogs.push(dialog);
        const answer = typeof this.dialogAnswer === 'function' ? this.dialogAnswer(dialog) : this.dialogAnswer;
        this.send('Page.handleJavaScriptDialog', {accept: Boolean(answer)}).catch(() => {});
      } else if (event.method === 'Runtime.exceptionThrown') {
        this.consoleErrors.push(event.params.exceptionDetails.exception?.description ||
                                event.params.exceptionDetails.text);
      } else if (event.method === 'Runtime.consoleAPICalled' && event.params.type === 'error') {
        this.consoleErrors.push(event.params.args.map((arg) => arg.value ?? arg.description).join(' '));
      } else if (event.method === 'Log.entryAdded' && event.params.entry.level === 'error') {
        this.consoleErrors.push(event.params.entry.text + ' ' + (event.params.entry.url || ''));
      }
    });
  }

  static async open(browser) {
    const {targetId} = await browser.connection.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await browser.connection.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(browser.connection, sessionId);
    page.targetId = targetId;
    for (const domain of ['Page', 'Runtime', 'Log', 'DOM']) await page.send(domain + '.enable');
    return page;
  }

  send(method, params = {}) { return this.connection.send(method, params, this.sessionId); }

  close() { return this.connection.send('Target.closeTarget', {targetId: this.targetId}); }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (result.exceptionDetails) {
      throw new Error('in the page: ' + (result.exceptionDetails.exception?.description ||
                                         result.exceptionDetails.text));
    }
    return result.result.value;
  }

  async navigate(url) {
    const loaded = new Promise((resolve) => {
      const listener = (event) => {
        if (event.sessionId === this.sessionId && event.method === 'Page.loadEventFired') resolve();
      };
      this.connection.on(listener);
    });
    await this.send('Page.navigate', {url});
    await loaded;
  }

  async screenText() { return this.evaluate(`document.getElementById('screen-text').textContent`); }

  // Waits until `predicate(text of the screen)` holds; the screen on failure.
  async waitForScreen(predicate, what, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    let text = '';
    while (Date.now() < end) {
      text = await this.screenText();
      if (predicate(text)) return text;
      await sleep(20);
    }
    throw new Error(`the screen did not show ${what}; it shows:\n${text}`);
  }

  async waitFor(expression, what, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (await this.evaluate(expression)) return;
      await sleep(20);
    }
    throw new Error(`the page did not come to ${what}`);
  }

  async key(name, {alt = false, ctrl = false, shift = false} = {}) {
    const info = keyInfo(name);
    const modifiers = (alt ? 1 : 0) | (ctrl ? 2 : 0) | (shift ? 8 : 0);
    const typed = !alt && !ctrl && info.text;
    const base = {modifiers, key: info.key, code: info.code, windowsVirtualKeyCode: info.keyCode};
    await this.send('Input.dispatchKeyEvent', {...base, type: typed ? 'keyDown' : 'rawKeyDown',
                                               ...(typed ? {text: info.text} : {})});
    await this.send('Input.dispatchKeyEvent', {...base, type: 'keyUp'});
  }

  async type(text) {
    for (const character of text) await this.key(character);
  }

  // Enter as a touch keyboard sends it: a key event with no place on a keyboard.
  async touchEnter() {
    const base = {key: 'Enter', code: '', windowsVirtualKeyCode: 13};
    await this.send('Input.dispatchKeyEvent', {...base, type: 'keyDown', text: '\r'});
    await this.send('Input.dispatchKeyEvent', {...base, type: 'keyUp'});
  }

  // `word` as a keyboard that composes types it: "c", "ch", "cha" shown, then "chat" committed.
  async compose(word) {
    const letters = [...word];
    for (let end = 1; end <= letters.length; end++) {
      const text = letters.slice(0, end).join('');
      await this.send('Input.imeSetComposition', {text, selectionStart: end, selectionEnd: end});
    }
    await this.send('Input.insertText', {text: word});
  }
}

const kNamedKeys = {
  Enter: {code: 'Enter', keyCode: 13, text: '\r'},
  Escape: {code: 'Escape', keyCode: 27},
  Backspace: {code: 'Backspace', keyCode: 8},
  Tab: {code: 'Tab', keyCode: 9},
  ArrowUp: {code: 'ArrowUp', keyCode: 38},
  ArrowDown: {code: 'ArrowDown', keyCode: 40},
  ArrowLeft: {code: 'ArrowLeft', keyCode: 37},
  ArrowRight: {code: 'ArrowRight', keyCode: 39},
  Home: {code: 'Home', keyCode: 36},
  End: {code: 'End', keyCode: 35},
  Insert: {code: 'Insert', keyCode: 45},
  Delete: {code: 'Delete', keyCode: 46},
};

function keyInfo(name) {
  if (kNamedKeys[name]) return {key: name, ...kNamedKeys[name]};
  const fn = /^F(\d+)$/.exec(name);
  if (fn) return {key: name, code: name, keyCode: 111 + Number(fn[1])};
  if ([...name].length !== 1) throw new Error('no such key: ' + name);
  const upper = name.toUpperCase();
  let code = '';
  let keyCode = 0;
  if (/[A-Z]/.test(upper) && upper.length === 1 && /[a-z]/i.test(name)) {
    code = 'Key' + upper;
    keyCode = upper.charCodeAt(0);
  } else if (/[0-9]/.test(name)) {
    code = 'Digit' + name;
    keyCode = name.charCodeAt(0);
  } else if (name === ' ') {
    code = 'Space';
    keyCode = 32;
  }
  return {key: name, code, keyCode, text: name};
}
