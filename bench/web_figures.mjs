// Figures of the web page, printed as a table like travo_bench's: its weight
// gzipped, the time from navigation to the first menu, the time from a key to
// the frame that shows it, and the processor use at the idle menu: the tab's
// main thread, the whole renderer process and the GPU process, beside the
// same figures of a bare canvas that draws the marquee's cells ten times a
// second, the floor of any page that shows them. The idle figures are taken
// three times, in turn with the floor's (and with another build's, when one
// is given), so that the machine's other work weighs on all alike; the
// machine's load is printed beside them.
// sh scripts/web.sh bench (node --experimental-websocket bench/web_figures.mjs BUILD-WEB [OTHER-BUILD-WEB]).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {launchChromium, Page, serveFolder} from '../tests/web/devtools.mjs';

const [buildWeb, otherBuildWeb] = process.argv.slice(2);
if (!buildWeb) {
  console.error('usage: web_figures.mjs BUILD-WEB [OTHER-BUILD-WEB]');
  process.exit(2);
}
const site = path.join(buildWeb, 'site');
const kMenu = 'B - Begin Drill';
const kIdleSeconds = 10;  // as travo_bench's idle menu
const kIdleRuns = 3;
const rows = [];
const row = (figure, value, detail) => rows.push([figure, value, detail]);
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every file of the site: the page loads some, and its service worker fetches
// all of them at the first visit to keep the page offline.
let total = 0;
const parts = [];
// The reader of Anki packages is fetched at the first package chosen, never on a visit.
for (const name of fs.readdirSync(site).sort().filter((name) => !/^anki-reader\./.test(name))) {
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile()) continue;
  const size = zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
  total += size;
  parts.push(`${name} ${(size / 1000).toFixed(1)}`);
}
row('page weight, gzip -9, every file (goal <= 230 kB)', `${(total / 1000).toFixed(1)} kB`,
    `${total} bytes: ${parts.join(', ')}`);

// What keeps the page offline and installable, counted in the weight above.
{
  const offline = parts.filter((part) => /^(service-worker\.js|travo\.webmanifest|icon-\d+\.png|offline\.js) /.test(part));
  const offlineBytes = offline.reduce((sum, part) => sum + 1000 * Number(part.split(' ')[1]), 0);
  row('of it offline and installable', `${(offlineBytes / 1000).toFixed(1)} kB`,
      `${offline.join(', ')}; the whole page ${(total / 1000).toFixed(1)} kB`);
}

// The processor seconds of Chromium's processes under `root`, by kind:
// renderer, gpu and the rest (the browser itself, its utilities).
function processSeconds(root) {
  const ticks = 100;  // USER_HZ on Linux
  const children = new Map();
  const stats = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
      stats.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ticks);
    } catch {
      // gone meanwhile
    }
  }
  const seconds = {renderer: 0, gpu: 0, other: 0};
  const walk = (pid) => {
    let kind = 'other';
    try {
      const commandLine = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (commandLine.includes('--type=renderer')) kind = 'renderer';
      if (commandLine.includes('--type=gpu-process')) kind = 'gpu';
    } catch {
      // gone meanwhile
    }
    seconds[kind] += stats.get(pid) || 0;
    for (const child of children.get(pid) || []) walk(child);
  };
  walk(root);
  return seconds;
}

// The idle figures of whatever `page` shows, over `seconds`.
async function idleFigures(page, browserPid, seconds) {
  const metrics = async () => {
    const {metrics: list} = await page.send('Performance.getMetrics');
    return Object.fromEntries(list.map(({name, value}) => [name, value]));
  };
  await page.send('Performance.enable', {timeDomain: 'timeTicks'});
  const before = await metrics();
  const processesBefore = processSeconds(browserPid);
  await sleep(seconds * 1000);
  const after = await metrics();
  const processesAfter = processSeconds(browserPid);
  const elapsed = after.Timestamp - before.Timestamp;
  const percent = (key) => 100 * (processesAfter[key] - processesBefore[key]) / elapsed;
  return {
    elapsed,
    mainThread: 100 * (after.TaskDuration - before.TaskDuration) / elapsed,
    renderer: percent('renderer'),
    gpu: percent('gpu'),
    other: percent('other'),
  };
}

// A page with nothing but the screen's canvas, drawing the marquee's 44
// cells (396x16 pixels) with putImageData ten times a second, as the
// trainer's page does.
const kFloorPage = `<!doctype html><meta charset="utf-8"><title>floor</title>
<canvas id="c" width="738" height="416"></canvas>
<script>
const context = document.getElementById('c').getContext('2d');
const strip = new ImageData(396, 16);
let step = 0;
setInterval(() => {
  step++;
  for (let i = 0; i < strip.data.length; i += 4) {
    const on = ((i >> 2) % 396 + step) % 9 < 5;
    strip.data[i] = on ? 255 : 0; strip.data[i + 1] = on ? 255 : 0; strip.data[i + 2] = 85; strip.data[i + 3] = 255;
  }
  context.putImageData(strip, 153, 328);
}, 100);
</script>`;

const formatIdle = (idle) => `renderer process ${idle.renderer.toFixed(2)} %, GPU process ${idle.gpu.toFixed(2)} %, ` +
    `browser and the rest ${idle.other.toFixed(2)} %`;

let server = null;
let browser = null;
let floorServer = null;
let otherServer = null;
const floorFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'travo-web-floor-'));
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
  await page.evaluate(`window.textWrites = 0;
    new MutationObserver(() => textWrites++)
      .observe(document.getElementById('screen-text'), {characterData: true, subtree: true, childList: true})`);
  // A hidden tab (its window minimised): frames drawn and screen text written.
  {
    const {windowId} = await browser.connection.send('Browser.getWindowForTarget', {targetId: page.targetId});
    const setWindow = (windowState) => browser.connection.send('Browser.setWindowBounds', {windowId, bounds: {windowState}});
    await setWindow('minimized');
    await page.waitFor(`document.visibilityState === 'hidden'`, 'a hidden tab');
    await page.send('Performance.enable', {timeDomain: 'timeTicks'});
    const metrics = async () => {
      const {metrics: list} = await page.send('Performance.getMetrics');
      return Object.fromEntries(list.map(({name, value}) => [name, value]));
    };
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

  fs.writeFileSync(path.join(floorFolder, 'index.html'), kFloorPage);
  floorServer = await serveFolder(floorFolder);
  if (otherBuildWeb) otherServer = await serveFolder(path.join(otherBuildWeb, 'site'));

  // The idle menu of a site, freshly loaded, with what the page counts itself.
  const idleMenu = async (url) => {
    await page.navigate(url);
    await page.waitForScreen((text) => text.includes(kMenu), 'the menu', 30);
    await sleep(2000);
    await page.evaluate(`window.textWrites = 0;
      new MutationObserver(() => textWrites++)
        .observe(document.getElementById('screen-text'), {characterData: true, subtree: true, childList: true})`);
    const before = await page.evaluate('[Module.page.drawnFrames, Module.page.workMs, textWrites]');
    const figures = await idleFigures(page, browser.pid, kIdleSeconds);
    const after = await page.evaluate('[Module.page.drawnFrames, Module.page.workMs, textWrites]');
    return {...figures, frames: after[0] - before[0], work: after[1] - before[1], textWrites: after[2] - before[2]};
  };
  const floorCanvas = async () => {
    await page.navigate(floorServer.url);
    await sleep(1000);
    return idleFigures(page, browser.pid, kIdleSeconds);
  };
  const idleRuns = [];
  const otherRuns = [];
  const floorRuns = [];
  const loads = [];
  for (let run = 0; run < kIdleRuns; run++) {
    loads.push(os.loadavg()[0]);
    idleRuns.push(await idleMenu(server.url));
    if (otherServer) otherRuns.push(await idleMenu(otherServer.url));
    floorRuns.push(await floorCanvas());
  }
  loads.push(os.loadavg()[0]);
  // The mean of each figure over the runs.
  const meanOf = (runs) => Object.fromEntries(Object.keys(runs[0]).map((key) => [key, mean(runs.map((r) => r[key]))]));
  const spread = (runs) => {
    const values = runs.map((r) => r.mainThread);
    return `runs ${values.map((v) => v.toFixed(2)).join(', ')} %, spread ${(Math.max(...values) - Math.min(...values)).toFixed(2)}`;
  };
  const idle = meanOf(idleRuns);
  const floor = meanOf(floorRuns);
  const ratio = (value, least) => (least > 0 ? (value / least).toFixed(2) : '-');
  const idleRow = (figure, runs) => {
    const figures = meanOf(runs);
    row(figure, `${figures.mainThread.toFixed(2)} %`,
        `mean of ${runs.length} runs of ${figures.elapsed.toFixed(1)} s (${spread(runs)}), main thread busy ` +
        `${(10 * figures.mainThread * figures.elapsed).toFixed(0)} ms a run ` +
        `(the program itself ${(figures.work / figures.elapsed / 10).toFixed(2)} %, the rest the browser's); ` +
        `${(figures.frames / figures.elapsed).toFixed(1)} frames drawn a second, the text written ` +
        `${(figures.textWrites / figures.elapsed).toFixed(1)}; floor ${floor.mainThread.toFixed(2)} % ` +
        `(${spread(floorRuns)}), ratio ${ratio(figures.mainThread, floor.mainThread)}`);
  };
  row('load average, one minute, at the idle runs', loads.map((load) => load.toFixed(2)).join(' '),
      `before each run and after the last, ${os.cpus().length} processors`);
  idleRow('tab processor use, idle main menu (goal <= 1 %)', idleRuns);
  if (otherServer) idleRow(`the same of ${otherBuildWeb}, in turn`, otherRuns);
  row('renderer process, idle main menu', `${idle.renderer.toFixed(2)} %`,
      `of one core, every thread; floor ${floor.renderer.toFixed(2)} %, ratio ${ratio(idle.renderer, floor.renderer)}`);
  row('GPU process, idle main menu', `${idle.gpu.toFixed(2)} %`,
      `of one core; floor ${floor.gpu.toFixed(2)} %, ratio ${ratio(idle.gpu, floor.gpu)}`);
  row('bare canvas, 44 cells ten times a second', `${floor.mainThread.toFixed(2)} %`,
      `the floor: main thread; ${formatIdle(floor)}`);
  row('whole browser, idle main menu', `${(idle.renderer + idle.gpu + idle.other).toFixed(2)} %`,
      `${formatIdle(idle)}; floor ${(floor.renderer + floor.gpu + floor.other).toFixed(2)} %`);
} finally {
  if (browser) browser.stop();
  if (server) server.stop();
  if (floorServer) floorServer.stop();
  if (otherServer) otherServer.stop();
  fs.rmSync(floorFolder, {recursive: true, force: true});
}

console.log(`${'figure'.padEnd(46)}  ${'value'.padEnd(18)}  detail`);
console.log(`${'-'.repeat(46)}  ${'-'.repeat(18)}  ${'-'.repeat(6)}`);
for (const [figure, value, detail] of rows) console.log(`${figure.padEnd(46)}  ${value.padEnd(18)}  ${detail}`);
