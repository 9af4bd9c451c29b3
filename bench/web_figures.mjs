// Figures of the web page, printed as a table like travo_bench's: its weight
// gzipped, the time from navigation to the first menu, the time from a key to
// the frame that shows it, and the tab's processor use at the idle menu.
// sh scripts/web.sh bench (node --experimental-websocket bench/web_figures.mjs BUILD-WEB).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {launchChromium, Page, serveFolder} from '../tests/web/devtools.mjs';

const [buildWeb] = process.argv.slice(2);
if (!buildWeb) {
  console.error('usage: web_figures.mjs BUILD-WEB');
  process.exit(2);
}
const site = path.join(buildWeb, 'site');
const kMenu = 'B - Begin Drill';
const kIdleSeconds = 10;  // as travo_bench's idle menu
const rows = [];
const row = (figure, value, detail) => rows.push([figure, value, detail]);
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let total = 0;
const parts = [];
for (const name of fs.readdirSync(site).sort()) {
  const size = zlib.gzipSync(fs.readFileSync(path.join(site, name)), {level: 9}).length;
  total += size;
  parts.push(`${name} ${(size / 1000).toFixed(1)}`);
}
row('page weight, gzip -9 (goal <= 300 kB)', `${(total / 1000).toFixed(1)} kB`,
    `${total} bytes: ${parts.join(', ')}`);

// What keeps the page offline and installable, counted in the weight above.
{
  const offline = parts.filter((part) => /^(service-worker\.js|travo\.webmanifest|icon-\d+\.png|offline\.js) /.test(part));
  const offlineBytes = offline.reduce((sum, part) => sum + 1000 * Number(part.split(' ')[1]), 0);
  row('of it offline and installable (all <= 230 kB)', `${(offlineBytes / 1000).toFixed(1)} kB`,
      `${offline.join(', ')}; the whole page ${(total / 1000).toFixed(1)} kB`);
}

let server = null;
let browser = null;
try {
  server = await serveFolder(site);
  browser = await launchChromium();
  const page = await Page.open(browser);

  const firstMenu = async () => {
    await page.navigate(server.url);
    await page.waitForScreen((text) => text.includes(kMenu), 'the menu', 20);
    return page.evaluate(`Module.page.timeline.find((entry) => entry.text.includes(${JSON.stringify(kMenu)})).at`);
  };
  const firstVisit = await firstMenu();
  const starts = [];
  for (let i = 0; i < 5; i++) starts.push(await firstMenu());
  row('navigation to the first menu (goal <= 150 ms)', `${mean(starts).toFixed(0)} ms`,
      `mean of 5 reloads, worst ${Math.max(...starts).toFixed(0)} ms; first visit ${firstVisit.toFixed(0)} ms ` +
      '(seeds C:)');

  await sleep(500);
  await page.evaluate('Module.page.keyToFrame.length = 0');
  for (let i = 0; i < 40; i++) {
    await page.key(i % 2 ? 'ArrowUp' : 'ArrowDown');
    await sleep(60);
  }
  const delays = await page.evaluate('Module.page.keyToFrame');
  const sorted = [...delays].sort((a, b) => a - b);
  row('key to frame, menu arrows (goal <= 2 ms mean)', `${mean(delays).toFixed(2)} ms`,
      `${delays.length} keys, median ${sorted[sorted.length >> 1].toFixed(2)} ms, worst ` +
      `${sorted[sorted.length - 1].toFixed(2)} ms, from the browser's key event to the drawn frame`);

  await sleep(1000);
  const metrics = async () => {
    const {metrics: list} = await page.send('Performance.getMetrics');
    return Object.fromEntries(list.map(({name, value}) => [name, value]));
  };
  await page.send('Performance.enable', {timeDomain: 'timeTicks'});
  await page.evaluate(`window.textWrites = 0;
    new MutationObserver(() => textWrites++)
      .observe(document.getElementById('screen-text'), {characterData: true, subtree: true, childList: true})`);
  const framesBefore = await page.evaluate('Module.page.drawnFrames');
  const workBefore = await page.evaluate('Module.page.workMs');
  const before = await metrics();
  await sleep(kIdleSeconds * 1000);
  const after = await metrics();
  const frames = (await page.evaluate('Module.page.drawnFrames')) - framesBefore;
  const textWrites = await page.evaluate('textWrites');
  const work = (await page.evaluate('Module.page.workMs')) - workBefore;
  const busy = after.TaskDuration - before.TaskDuration;
  const elapsed = after.Timestamp - before.Timestamp;
  row('tab processor use, idle main menu (goal <= 1 %)', `${(100 * busy / elapsed).toFixed(2)} %`,
      `main thread busy ${(1000 * busy).toFixed(0)} ms in ${elapsed.toFixed(1)} s (the program itself ` +
      `${(work / elapsed / 10).toFixed(2)} %, the rest the browser's drawing); ` +
      `${(frames / elapsed).toFixed(1)} frames drawn a second, the text written ${(textWrites / elapsed).toFixed(1)}`);

  // A hidden tab (its window minimised): frames drawn and screen text written.
  {
    const {windowId} = await browser.connection.send('Browser.getWindowForTarget', {targetId: page.targetId});
    const setWindow = (windowState) => browser.connection.send('Browser.setWindowBounds', {windowId, bounds: {windowState}});
    await setWindow('minimized');
    await page.waitFor(`document.visibilityState === 'hidden'`, 'a hidden tab');
    const hiddenBefore = await page.evaluate('[Module.page.drawnFrames, textWrites]');
    const hiddenMetrics = await metrics();
    await sleep(kIdleSeconds * 1000);
    const hiddenAfter = await page.evaluate('[Module.page.drawnFrames, textWrites]');
    const hiddenEnd = await metrics();
    await setWindow('normal');
    const hiddenBusy = hiddenEnd.TaskDuration - hiddenMetrics.TaskDuration;
    const hiddenElapsed = hiddenEnd.Timestamp - hiddenMetrics.Timestamp;
    row('hidden tab at the menu (goal: draws nothing)', `${hiddenAfter[0] - hiddenBefore[0]} frames`,
        `${hiddenAfter[1] - hiddenBefore[1]} screen texts written in ${hiddenElapsed.toFixed(1)} s; main thread busy ` +
        `${(100 * hiddenBusy / hiddenElapsed).toFixed(2)} %`);
  }

  // The first menu on a processor slowed 6x, on a first visit (a fresh profile) and on reloads.
  {
    const {browserContextId} = await browser.connection.send('Target.createBrowserContext');
    const {targetId} = await browser.connection.send('Target.createTarget', {url: 'about:blank', browserContextId});
    const {sessionId} = await browser.connection.send('Target.attachToTarget', {targetId, flatten: true});
    const slow = new Page(browser.connection, sessionId);
    for (const domain of ['Page', 'Runtime']) await slow.send(domain + '.enable');
    await slow.send('Emulation.setCPUThrottlingRate', {rate: 6});
    const slowMenu = async () => {
      await slow.navigate(server.url);
      await slow.waitForScreen((text) => text.includes(kMenu), 'the menu', 30);
      return slow.evaluate(`Module.page.timeline.find((entry) => entry.text.includes(${JSON.stringify(kMenu)})).at`);
    };
    const slowFirst = await slowMenu();
    await sleep(3000);  // the service worker keeps the files
    const slowStarts = [];
    for (let i = 0; i < 5; i++) slowStarts.push(await slowMenu());
    row('first menu, processor 6x slower (goal <= 400 ms)', `${mean(slowStarts).toFixed(0)} ms`,
        `mean of 5 reloads, worst ${Math.max(...slowStarts).toFixed(0)} ms; first visit ${slowFirst.toFixed(0)} ms`);
    await browser.connection.send('Target.disposeBrowserContext', {browserContextId});
  }

  // A list of 5000 entries (2500 pairs) as a link.
  {
    const words = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'travo-bench-')), 'linked.tsv');
    fs.writeFileSync(words, Array.from({length: 2500}, (_, i) => `word${i}\tmot${i}`).join('\n') + '\n');
    const {root} = await page.send('DOM.getDocument');
    const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import-file'});
    await page.send('DOM.setFileInputFiles', {nodeId, files: [words]});
    await page.waitFor(`/Imported to C: /.test(document.getElementById('status').textContent)`, 'the import', 30);
    const [bytes, link] = await page.evaluate(`(async () => {
      const bytes = Module.page.FS.readFile('/drives/C/LINKED.LST');
      return [bytes.length, (await Module.page.linkFor('LINKED.LST', bytes, 437)).length];
    })()`);
    fs.rmSync(path.dirname(words), {recursive: true, force: true});
    row('"Share as link" of 5000 entries', `${link} characters`, `the list's file ${bytes} bytes, deflated in the fragment`);
  }
} finally {
  if (browser) browser.stop();
  if (server) server.stop();
}

console.log(`${'figure'.padEnd(46)}  ${'value'.padEnd(18)}  detail`);
console.log(`${'-'.repeat(46)}  ${'-'.repeat(18)}  ${'-'.repeat(6)}`);
for (const [figure, value, detail] of rows) console.log(`${figure.padEnd(46)}  ${value.padEnd(18)}  ${detail}`);
