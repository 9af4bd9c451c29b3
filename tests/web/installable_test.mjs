// The page as a phone or a desktop keeps it: installable, offline after one
// visit, a new build offered when it is ready, a layout that fits the window,
// what a screen reader is told, and a list passed on by link. Each case runs
// in a fresh browser, once on a desktop window and once on an emulated phone.
// node --experimental-websocket tests/web/installable_test.mjs BUILD-WEB
// Prints each case and "N passed, N failed"; the exit status is 1 on a failure.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchChromium, Page} from './devtools.mjs';

const [buildWeb] = process.argv.slice(2);
if (!buildWeb) {
  console.error('usage: installable_test.mjs BUILD-WEB');
  process.exit(2);
}
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(buildWeb, 'site');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'travo-pwa-test-'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kMenu = 'B - Begin Drill';

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A static server of its own, so that a case can stop it and start it again
// on the same address (a service worker belongs to one origin).
const kTypes = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};
async function serve(folder, port = 0) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, name);
    if (name.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-cache'});
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const {port: chosen} = server.address();
  return {
    url: `http://127.0.0.1:${chosen}/`,
    port: chosen,
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// A copy of the site that a case may change and build again.
function siteCopy(name) {
  const copy = path.join(scratch, name);
  fs.cpSync(site, copy, {recursive: true});
  return copy;
}
function writeServiceWorker(folder) {
  execFileSync('cmake', [`-DSITE=${folder}`, `-DTEMPLATE=${path.join(source, 'web/service-worker.js.in')}`,
                         '-P', path.join(source, 'web/service-worker.cmake')]);
}

const kDevices = {
  desktop: {viewports: [[1366, 768], [1920, 1080]], mobile: false},
  phone: {viewports: [[390, 844]], mobile: true},
};

async function emulate(page, device, [width, height]) {
  await page.send('Emulation.setDeviceMetricsOverride',
                  {width, height, deviceScaleFactor: device.mobile ? 3 : 1, mobile: device.mobile});
  await page.send('Emulation.setTouchEmulationEnabled', {enabled: device.mobile, maxTouchPoints: device.mobile ? 5 : 1});
}

// A page of a fresh browser, its dialogs answered by `page.answer(message)`
// (true accepts) and kept in `page.dialogs` ({type, message}); `asked(page)` is their messages.
async function openPage(browser, device) {
  const page = await Page.open(browser);
  page.answer = () => false;
  page.dialogAnswer = ({message}) => page.answer(message);
  await emulate(page, device, device.viewports[0]);
  return page;
}
const asked = (page) => page.dialogs.map((dialog) => dialog.message);

async function freshMenu(page, url) {
  await page.navigate(url);
  return page.waitForScreen((text) => text.includes(kMenu) && text.includes('F1-Setup Options'), 'the main menu', 20);
}

async function controlled(page) {
  await page.waitFor('navigator.serviceWorker.controller !== null', 'a page kept by its service worker', 20);
}

async function click(page, selector) {
  const box = await page.evaluate(`(() => {
    const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  })()`);
  for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', {type, x: box.x, y: box.y, button: 'left', clickCount: 1});
  }
}

const listPath = (name) => `/drives/C/${name}`;
const fileOnC = (page, name) => page.evaluate(`(() => {
  const path = ${JSON.stringify(listPath(name))};
  return Module.page.FS.analyzePath(path).exists ? Array.from(Module.page.FS.readFile(path)) : null;
})()`);
const putOnC = (page, name, bytes) => page.evaluate(`(async () => {
  Module.page.FS.writeFile(${JSON.stringify(listPath(name))}, new Uint8Array(${JSON.stringify(Array.from(bytes))}));
  return Module.page.flushDrives();
})()`);

// The drive's list picker shows `name`.
async function pickerShows(page, name) {
  await page.key('L');
  const picker = await page.waitForScreen((text) => text.includes('Select file name to load'), 'the list picker');
  await page.key('Escape');
  await page.waitForScreen((text) => text.includes(kMenu) && !text.includes('Select file name'), 'the menu again');
  return picker.includes(name);
}

// A text file of `pairs` word pairs, imported through the page's own control.
async function importPairs(page, name, pairs) {
  const file = path.join(scratch, `${name.toLowerCase()}.tsv`);
  const lines = [];
  for (let i = 0; i < pairs; i++) lines.push(`word${i}\tmot${i}`);
  fs.writeFileSync(file, lines.join('\n') + '\n');
  const {root} = await page.send('DOM.getDocument');
  const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import-file'});
  await page.send('DOM.setFileInputFiles', {nodeId, files: [file]});
  await page.waitFor(`/Imported to C: /.test(document.getElementById('status').textContent)`, 'the import', 30);
}

function pngSize(bytes) {
  check(bytes.subarray(1, 4).toString('latin1') === 'PNG', 'an icon is not a PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

const cases = [
  ['the manifest names the trainer with icons of 192 and 512, and Chromium finds nothing against installing it',
    async ({page, server}) => {
      await freshMenu(page, server.url);
      await controlled(page);
      const {installabilityErrors} = await page.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0,
            'installability errors: ' + installabilityErrors.map((error) => error.errorId).join(', '));
      const {url, data} = await page.send('Page.getAppManifest');
      check(url.endsWith('/travo.webmanifest'), 'no manifest linked: ' + url);
      const manifest = JSON.parse(data);
      check(manifest.name && manifest.short_name && manifest.display === 'standalone' && manifest.theme_color,
            'the manifest lacks a name, a short name, standalone display or a theme colour');
      for (const size of [192, 512]) {
        const icon = manifest.icons.find((entry) => entry.sizes === `${size}x${size}`);
        check(icon, `no icon of ${size}`);
        const bytes = Buffer.from(await (await fetch(new URL(icon.src, server.url))).arrayBuffer());
        const [width, height] = pngSize(bytes);
        check(width === size && height === size, `the ${size} icon is ${width}x${height}`);
      }
    }],

  ['after one visit the page starts with the server stopped, and its lists are there', async ({page, server}) => {
    await freshMenu(page, server.url);
    await controlled(page);
    await putOnC(page, 'TRAINED.LST', await fileOnC(page, 'FRENCH.LST'));
    await server.stop();
    const refused = await page.evaluate(`fetch('/nothing-here?' + Math.random()).then(() => false, () => true)`);
    check(refused, 'the server still answers');
    for (const address of [server.url, server.url + '?codepage=850']) {
      await freshMenu(page, address);
      check(await pickerShows(page, 'TRAINED'), `offline at ${address}, the list saved before is missing`);
    }
  }],

  ['a new build is kept beside the one in use, and the page offers it until the user starts it',
    async ({page, server, folder}) => {
      await freshMenu(page, server.url);
      await controlled(page);
      const firstCaches = await page.evaluate('caches.keys()');
      check(firstCaches.length === 1, 'caches after the first visit: ' + firstCaches.join(', '));
      check(await page.evaluate(`document.getElementById('update').hidden`), 'a new version offered on the first visit');
      // The same build again: no new version.
      writeServiceWorker(folder);
      await freshMenu(page, server.url);
      await sleep(1000);
      check(await page.evaluate(`document.getElementById('update').hidden`), 'a new version offered with no change');
      fs.appendFileSync(path.join(folder, 'travo.css'), '\n#about { --next-build: 1; }\n');
      writeServiceWorker(folder);
      await freshMenu(page, server.url);
      await page.waitFor(`!document.getElementById('update').hidden`, 'the offer of the new version', 20);
      const inUse = await page.evaluate(`fetch('travo.css').then((response) => response.text())`);
      check(!inUse.includes('--next-build'), 'the new build was used before it was started');
      await click(page, '#update-start');
      await page.waitFor(`document.readyState === 'complete' && getComputedStyle(document.getElementById('about'))
                            .getPropertyValue('--next-build').trim() === '1'`, 'the new build in use', 20);
      await page.waitForScreen((text) => text.includes(kMenu), 'the menu of the new build', 20);
      const caches = await page.evaluate('caches.keys()');
      check(caches.length === 1 && caches[0] !== firstCaches[0], 'caches after the update: ' + caches.join(', '));
    }],

  ['the screen, the heading, the controls and the messages are in view without scrolling, the screen at 4:3',
    async ({page, server, device}) => {
      for (const viewport of device.viewports) {
        await emulate(page, device, viewport);
        await freshMenu(page, server.url);
        await page.evaluate(`Module.page.say('test', 'This browser does not let the page keep files: a message to see.');
                             document.getElementById('update').hidden = false`);
        const boxes = await page.evaluate(`(() => {
          const out = {};
          for (const element of document.querySelectorAll(
              '#screen-box, #about h1, #about p, #controls button, #controls select, #controls input, #status, #update, ' +
              '#touch-keys button')) {
            if (element.closest('[hidden]')) continue;
            const box = element.getBoundingClientRect();
            out[(element.id || element.textContent.trim().slice(0, 20) || element.tagName) + ' ' +
                Object.keys(out).length] = [box.left, box.top, box.right, box.bottom];
          }
          return {out, width: innerWidth, height: innerHeight, scrollX, scrollY,
                  scrollWidth: document.documentElement.scrollWidth, touch: !document.getElementById('touch-keys').hidden};
        })()`);
        const where = `at ${viewport.join('x')}`;
        check(boxes.scrollX === 0 && boxes.scrollY === 0, `${where} the page is scrolled`);
        check(boxes.scrollWidth <= boxes.width, `${where} the page is ${boxes.scrollWidth} wide`);
        check(boxes.touch === device.mobile, `${where} the touch keys are ${boxes.touch ? 'shown' : 'hidden'}`);
        for (const [name, [left, top, right, bottom]] of Object.entries(boxes.out)) {
          check(left >= 0 && top >= 0 && right <= boxes.width + 0.5 && bottom <= boxes.height + 0.5,
                `${where} ${name} is out of view: ${[left, top, right, bottom].map(Math.round).join(', ')}`);
        }
        const [left, top, right, bottom] = Object.entries(boxes.out).find(([name]) => name.startsWith('screen-box'))[1];
        const ratio = (right - left) / (bottom - top);
        check(Math.abs(ratio - 4 / 3) < 0.01, `${where} the screen is ${ratio.toFixed(3)}:1, not 4:3`);
        check((right - left) >= Math.min(boxes.width, 1.3 * boxes.height) * 0.7,
              `${where} the screen is only ${Math.round(right - left)} wide`);
      }
      const about = await page.evaluate(`[document.querySelector('meta[name="description"]')?.content || '',
                                          document.getElementById('about').textContent]`);
      check(about[0].length > 40, 'no description for search engines');
      check(/\bL\b.*load/.test(about[1]) && /\bB\b.*drill/.test(about[1]) && /F1/.test(about[1]),
            'the heading does not say how to start: ' + about[1]);
    }],

  ['a screen reader is told the questions and the flashed word, never the marquee, the clock or the help line',
    async ({page, server}) => {
      await freshMenu(page, server.url);
      const accessibility = await page.evaluate(`[document.getElementById('screen').getAttribute('aria-hidden'),
        document.getElementById('screen-text').getAttribute('aria-live'),
        document.getElementById('announce').getAttribute('aria-live')]`);
      check(accessibility.join() === 'true,off,polite', 'canvas, screen text, region: ' + accessibility.join());
      await page.evaluate(`window.told = [];
        new MutationObserver(() => told.push(document.getElementById('announce').textContent))
          .observe(document.getElementById('announce'), {characterData: true, subtree: true, childList: true})`);
      // The menu as it first appeared is told; then it stays still while the marquee and the clock move.
      await page.waitFor(`told.some((text) => text.includes('L - Load List'))`, 'the menu told');
      await sleep(300);
      await page.evaluate('told.length = 0');
      await sleep(2500);
      check((await page.evaluate('told')).length === 0, 'the idle menu was told: ' + await page.evaluate('told.join(" | ")'));
      await page.key('L');
      await page.waitForScreen((text) => text.includes('Select file name to load'), 'the list picker');
      await page.key('Enter');
      await page.waitForScreen((text) => text.includes('Size of words to load'), 'the size question');
      await page.type('ALL');
      await page.key('Enter');
      await page.waitForScreen((text) => text.includes(kMenu) && !text.includes('Load File'), 'the menu again');
      await page.key('b');
      await page.waitForScreen((text) => text.includes('Drill with how many words'), 'the drill question');
      await page.waitFor(`told.some((text) => text.includes('Drill with how many words'))`, 'the question told')
        .catch(async (error) => { throw new Error(error.message + ': ' + await page.evaluate('told.join(" | ")')); });
      await page.type('1');
      await page.key('Enter');
      // The word flashed: a row of the flash window (columns 30 to 50) that the list holds.
      const flashWindow = (text) => text.split('\n').slice(10, 13).map((row) => row.slice(29, 50));
      const flashed = await page.waitForScreen((text) => {
        const [top, middle, bottom] = flashWindow(text);
        return /^[\u2500-\u257f]+$/.test(top) && /^[\u2500-\u257f]+$/.test(bottom) && /\p{L}/u.test(middle);
      }, 'the flashed word', 15).then((text) => flashWindow(text)[1].replace(/[\u2500-\u25ff]/g, ' ').trim());
      await page.waitForScreen((text) => text.includes('Enter word:'), 'the answer field', 15);
      await page.waitFor(`told.some((text) => text.split('\\n').some((line) => (' ' + line + ' ').includes(' ' + ${JSON.stringify(flashed)} + ' ')))`,
                         `the flashed word "${flashed}" told`)
        .catch(async (error) => { throw new Error(error.message + ': ' + await page.evaluate('told.join(" | ")')); });
      const told = (await page.evaluate('told')).join('\n');
      check(!/\d+:\d\d/.test(told), 'a clock was told: ' + told);
      check(!told.includes('F1-Setup Options') && !/\.\.\.\./.test(told), 'the help line or the marquee was told: ' + told);
      // Off: nothing more is told.
      await click(page, '#read-aloud');
      check(!(await page.evaluate(`document.getElementById('read-aloud').checked`)), 'the control did not turn off');
      const before = await page.evaluate('told.filter((text) => text).length');
      await page.type('zzzz');
      await page.key('Enter');
      await page.waitForScreen((text) => text.split('\n').slice(10, 14).some((row) => /[a-zA-Z]/.test(row)), 'the correction');
      await sleep(400);
      check((await page.evaluate('told.filter((text) => text).length')) === before, 'the region spoke while off');
      const kept = await page.evaluate(`localStorage.getItem('travo-read-aloud')`);
      check(kept === 'off', 'the choice is not kept: ' + kept);
    }],

  ['a hidden tab draws nothing and writes no text, and shows the screen as it is when seen again',
    async ({page, server}) => {
      await freshMenu(page, server.url);
      await page.evaluate(`window.textWrites = 0;
        new MutationObserver(() => textWrites++)
          .observe(document.getElementById('screen-text'), {characterData: true, subtree: true, childList: true})`);
      const hide = (hidden) => page.evaluate(`(() => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => ${hidden}});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}'});
        document.dispatchEvent(new Event('visibilitychange'));
      })()`);
      // What the canvas shows, as the browser composes it.
      const box = await page.evaluate(`(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return {x: box.x, y: box.y, width: box.width, height: box.height, scale: 1};
      })()`);
      const shot = async () => (await page.send('Page.captureScreenshot', {format: 'png', clip: box})).data;
      const moving = await shot();
      await sleep(500);
      check(await shot() !== moving, 'the marquee does not move: the picture cannot tell a hidden tab');
      await hide(true);
      const frames = await page.evaluate('[Module.page.drawnFrames, textWrites]');
      const hiddenShot = await shot();
      await page.key('ArrowDown');  // the selection moves while hidden
      await sleep(2500);
      const hiddenFrames = await page.evaluate('[Module.page.drawnFrames, textWrites]');
      check(hiddenFrames[0] === frames[0] && hiddenFrames[1] === frames[1],
            `hidden, the tab drew ${hiddenFrames[0] - frames[0]} frames and wrote ${hiddenFrames[1] - frames[1]} texts`);
      check(await shot() === hiddenShot, 'the picture changed while hidden');
      await hide(false);
      // Seen again at once: the picture and the text as they are now.
      await sleep(200);
      check(await shot() !== hiddenShot, 'the picture is as it was before the tab was hidden');
      check(await page.evaluate('textWrites') > hiddenFrames[1], 'the text was not written when the tab was seen again');
    }],

  ['"Share as link" holds a list of 5000 entries, and the link offers it to another browser, asking before it replaces',
    async ({page, server, device}) => {
      await freshMenu(page, server.url);
      await importPairs(page, 'BIGLIST', 2500);
      const big = await fileOnC(page, 'BIGLIST.LST');
      check(big && big.length > 5000 * 3, 'the list of 2500 pairs is not on C:');
      await page.evaluate(`(() => {
        const list = document.getElementById('export-list');
        list.dispatchEvent(new Event('focus'));
        list.value = '/drives/C/BIGLIST.LST';
      })()`);
      await click(page, '#share-link');
      await page.waitFor(`!document.getElementById('share').hidden`, 'the link');
      const link = await page.evaluate(`document.getElementById('share-url').value`);
      check(link.startsWith(server.url + '#list=BIGLIST.LST'), 'the link: ' + link.slice(0, 80));
      check(link.length < 200000, `the link has ${link.length} characters`);
      console.log(`     (the link of a list of 5000 entries, ${big.length} bytes: ${link.length} characters)`);

      const other = await launchChromium();
      try {
        const receiver = await openPage(other, device);
        receiver.answer = () => true;
        await freshMenu(receiver, link);
        await receiver.waitFor(`/Added BIGLIST.LST to C:/.test(document.getElementById('status').textContent)`,
                               'the list added');
        check(/^Add the list BIGLIST\.LST/.test(asked(receiver)[0] || ''), 'asked: ' + asked(receiver).join(' | '));
        check(JSON.stringify(await fileOnC(receiver, 'BIGLIST.LST')) === JSON.stringify(big), 'the list arrived changed');
        check(!(await receiver.evaluate('location.hash')), 'the address still holds the list');
        check(await pickerShows(receiver, 'BIGLIST'), 'the added list is not in the picker');
        // The same name again: asked before replacing; refused, the list on C: stays.
        await putOnC(receiver, 'BIGLIST.LST', [1, 2, 3]);
        receiver.answer = () => false;
        receiver.dialogs.length = 0;
        await receiver.evaluate(`location.hash = ${JSON.stringify(link.slice(link.indexOf('#')))}`);
        await receiver.waitFor(`/was not added/.test(document.getElementById('status').textContent)`, 'the refusal');
        check(/exists on C:.*Replace/.test(asked(receiver)[0] || ''), 'not asked before replacing: ' + asked(receiver)[0]);
        check(JSON.stringify(await fileOnC(receiver, 'BIGLIST.LST')) === '[1,2,3]', 'the list on C: was replaced');
        // A link whose list is damaged or has no list's name is named, and nothing is written.
        for (const [fragment, what] of [['#list=BIGLIST.LST&z=AAAA', 'damaged'], ['#list=..%2FX.LST&b=AAAA', 'badly named'],
                                        ['#list=EVIL.EXE&b=AAAA', 'not a list']]) {
          receiver.answer = () => true;
          await receiver.evaluate(`location.hash = ${JSON.stringify(fragment)}`);
          await receiver.waitFor(`/was not added: /.test(document.getElementById('status').textContent)`,
                                 `the ${what} link refused`);
          await receiver.evaluate(`Module.page.say('share', '')`);
        }
        check(JSON.stringify(await fileOnC(receiver, 'BIGLIST.LST')) === '[1,2,3]', 'a damaged link wrote over the list');
        check(await receiver.evaluate(`!Module.page.FS.readdir('/drives/C').some((name) => /EVIL|X\\.LST/.test(name))`),
              'a badly named link wrote a file');
      } finally {
        other.stop();
      }
    }],
];

// Whatever hangs (the browser, the protocol), the run ends, and ends them.
const kWholeRunSeconds = 420;
let passed = 0;
let failed = 0;
const running = new Set();
const stopAll = () => {
  for (const stop of running) stop();
  running.clear();
};
setTimeout(() => {
  console.log(`FAIL the run took more than ${kWholeRunSeconds} s\n${passed} passed, ${failed + 1} failed`);
  stopAll();
  process.exit(1);
}, kWholeRunSeconds * 1000).unref();
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => { stopAll(); process.exit(1); });

// TRAVO_CASES=text runs only the cases whose names hold it.
const only = process.env.TRAVO_CASES || '';
for (const [deviceName, device] of Object.entries(kDevices)) {
  for (const [name, run] of cases.filter(([caseName]) => caseName.includes(only))) {
    let browser = null;
    let server = null;
    let stopServer = null;
    try {
      const folder = siteCopy(`${deviceName}-${passed + failed}`);
      server = await serve(folder);
      stopServer = server.stop;
      running.add(stopServer);
      browser = await launchChromium();
      running.add(browser.stop);
      const page = await openPage(browser, device);
      await run({page, server, folder, device});
      const errors = page.consoleErrors.filter((text) => !/ERR_CONNECTION_REFUSED|Failed to fetch/.test(text));
      check(errors.length === 0, 'errors in the console: ' + errors.join(' | '));
      passed++;
      console.log(`ok   ${deviceName}: ${name}`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${deviceName}: ${name}\n     ${String(error.message).replace(/\n+$/, '').replace(/\n/g, '\n     ')}`);
    } finally {
      if (browser) {
        browser.stop();
        running.delete(browser.stop);
      }
      if (stopServer) {
        await stopServer();
        running.delete(stopServer);
      }
    }
  }
}
fs.rmSync(scratch, {recursive: true, force: true});
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
