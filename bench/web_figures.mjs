// Figures of the web page, printed as a table like travo_bench's: its weight
// gzipped, the time from navigation to the first menu, the time from a key to
// the frame that shows it, and the tab's processor use at the idle menu.
// sh scripts/web.sh bench (node --experimental-websocket bench/web_figures.mjs BUILD-WEB).
import fs from 'node:fs';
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
} finally {
  if (browser) browser.stop();
  if (server) server.stop();
}

console.log(`${'figure'.padEnd(46)}  ${'value'.padEnd(18)}  detail`);
console.log(`${'-'.repeat(46)}  ${'-'.repeat(18)}  ${'-'.repeat(6)}`);
for (const [figure, value, detail] of rows) console.log(`${figure.padEnd(46)}  ${value.padEnd(18)}  ${detail}`);
