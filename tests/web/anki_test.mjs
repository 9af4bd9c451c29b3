// Anki packages imported in the page, served on 127.0.0.1 and driven in
// headless Chromium: the list each writes, its report and a damaged package's
// one line are those of `travo import` of the same file, and the page loads
// its reader of packages only when one is chosen.
// node --experimental-websocket tests/web/anki_test.mjs BUILD-WEB TRAVO
// Prints each case and "N passed, N failed"; the exit status is 1 on a
// failure. A page built without the reader (no network for Debian's sources)
// is tested for saying so, and the reading of packages is reported skipped.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {runInOnePage} from './one_page_run.mjs';

const [buildWeb, travoGiven] = process.argv.slice(2);
const travo = travoGiven && path.resolve(travoGiven);
if (!buildWeb || !travoGiven) {
  console.error('usage: anki_test.mjs BUILD-WEB TRAVO');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const site = path.join(buildWeb, 'site');
const parts = createRequire(import.meta.url)(path.join(source, 'web/travo-page-parts.js'));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'travo-anki-test-'));
const kMenu = 'B - Begin Drill';
const kCodePage = '850';
const kBigNotes = 5000;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A package made by the fixture maker (Python's sqlite3 and zipfile).
function makePackage(kind, name, notes) {
  const file = path.join(scratch, name);
  const made = spawnSync('python3', [path.join(here, 'anki_package.py'), kind, file, ...(notes ? [String(notes)] : [])],
                         {encoding: 'utf8'});
  check(made.status === 0, `the fixture maker failed on ${kind}: ${made.stderr}`);
  return file;
}

// `travo import` of the package, run where it lies so that it names it as the page does.
function nativeImport(file) {
  const run = spawnSync(travo, ['import', '--codepage', kCodePage, path.basename(file), '-o', '-'], {cwd: scratch});
  return {status: run.status, list: run.stdout, err: run.stderr.toString('utf8')};
}

async function freshMenu(page, url) {
  await page.navigate(`${url}?codepage=${kCodePage}`);
  await page.waitForScreen((text) => text.includes(kMenu), 'the main menu', 20);
}

// Chooses `file` in the page's import control; what the page said, and the list it wrote or null.
async function importInPage(page, file, list) {
  await page.evaluate(`document.getElementById('status').textContent = '';
                       document.getElementById('import-report').textContent = '';
                       document.getElementById('import-report').hidden = true`);
  const {root} = await page.send('DOM.getDocument');
  const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import-file'});
  const started = Date.now();
  await page.send('DOM.setFileInputFiles', {nodeId, files: [file]});
  await page.waitFor(`/Imported/.test(document.getElementById('status').textContent) ||
                      !document.getElementById('import-report').hidden`, `the import of ${path.basename(file)}`, 60);
  const milliseconds = Date.now() - started;
  const report = await page.evaluate(`document.getElementById('import-report').textContent`);
  const status = await page.evaluate(`document.getElementById('status').textContent`);
  const written = await page.evaluate(`Module.page.FS.analyzePath('/drives/C/${list}').exists`);
  const got = written ? Buffer.from(await page.evaluate(`Array.from(Module.page.FS.readFile('/drives/C/${list}'))`))
                      : null;
  if (written) await page.evaluate(`Module.page.FS.unlink('/drives/C/${list}'), Module.page.flushDrives()`);
  return {report, status, list: got, milliseconds};
}

const readerLoaded = (page) => page.evaluate(
  `performance.getEntriesByType('resource').some((entry) => /anki-reader\\.(js|wasm)$/.test(entry.name))`);

const built = fs.existsSync(path.join(site, 'anki-reader.wasm'));
const cases = [];
let skipped = '';

if (built) {
  cases.push(['the first visit does not load the reader of Anki packages; the first package does', async (page, url) => {
    await freshMenu(page, url);
    check(!(await readerLoaded(page)), 'the page loaded anki-reader before any package was chosen');
    // Installed, its cache filled and the page in its hands: the reader is not among what it keeps.
    await page.waitFor(`navigator.serviceWorker.ready.then(() => Boolean(navigator.serviceWorker.controller))`,
                       'the service worker in charge');
    check(await page.evaluate(`caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name)
            .then((cache) => Promise.all([cache.match('index.html'), cache.match('anki-reader.js'),
                                          cache.match('anki-reader.wasm')])))))
            .then((kept) => kept.some(([page]) => page) && kept.every(([, js, wasm]) => !js && !wasm))`),
          'the service worker fetched the reader at its install');
    const file = makePackage('anki2', 'first.apkg');
    const {list, milliseconds} = await importInPage(page, file, 'FIRST.LST');
    check(list !== null, 'the package wrote no list');
    console.log(`     the first package, with the reader fetched and started, imported in ${milliseconds} ms`);
    check(await readerLoaded(page), 'the package was read without anki-reader');
    // The service worker keeps the reader once it was fetched, not at its install.
    await page.waitFor(`caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name)
      .then((cache) => cache.match('anki-reader.wasm'))))).then((found) => found.some(Boolean))`,
                       'the reader kept for offline use');
  }]);

  for (const kind of ['anki2', 'anki21', 'anki21b']) {
    cases.push([`a package with collection.${kind} imports as travo import writes it, with its report`, async (page, url) => {
      await freshMenu(page, url);
      const file = makePackage(kind, `${kind}.apkg`);
      const native = nativeImport(file);
      check(native.status === 0, `travo import failed on the fixture: ${native.err}`);
      const {list, report, status} = await importInPage(page, file, `${kind.toUpperCase()}.LST`);
      check(list !== null, `no ${kind.toUpperCase()}.LST on C:: ${status} | ${report}`);
      check(Buffer.compare(list, native.list) === 0, `the list differs from travo import's:\n${list}\n${native.list}`);
      // Cloze deletions, HTML and media references as travo import takes them.
      const text = list.toString('latin1');
      check(text.includes('aller et venir') && !/\[sound:|<img|<b>|\{\{c/.test(text),
            `the notes were not cleaned: ${text}`);
      for (const line of parts.inPageWords(native.err).split('\n').filter(Boolean)) {
        check(report.includes(line), `the page's report lacks "${line}":\n${report}`);
      }
      check(/holds 3 decks/.test(report), `the report does not name the decks: ${report}`);
    }]);
  }

  for (const [kind, why] of [['damaged-sqlite', 'a collection that is no whole database'],
                             ['damaged-zstd', 'a collection.anki21b cut short']]) {
    cases.push([`a package with ${why} is refused in one line, as travo import words it`, async (page, url) => {
      await freshMenu(page, url);
      const file = makePackage(kind, 'broken.apkg');
      const native = nativeImport(file);
      check(native.status === 1 && native.err.split('\n').filter(Boolean).length === 1,
            `travo import did not refuse the fixture in one line: ${native.err}`);
      const said = native.err.trim().replace(/^travo import: /, '');
      const {list, report} = await importInPage(page, file, 'BROKEN.LST');
      check(list === null, 'a list was written from a damaged package');
      check(report.trim().split('\n').length === 1 && report.includes(said),
            `the page does not say "${said}" in one line:\n${report}`);
    }]);
  }

  cases.push([`a package of ${kBigNotes} notes imports as travo import writes it`, async (page, url) => {
    await freshMenu(page, url);
    const file = makePackage('anki21b', 'big.apkg', kBigNotes);
    const native = nativeImport(file);
    const {list, milliseconds, report, status} = await importInPage(page, file, 'BIG.LST');
    check(list !== null, `no BIG.LST on C:: ${status} | ${report}`);
    check(Buffer.compare(list, native.list) === 0,
          `BIG.LST (${list.length} bytes) differs from travo import's (${native.list.length} bytes)`);
    // A figure, not a limit: the time from the choice of the file to the list on C:.
    console.log(`     ${kBigNotes}-note package (anki21b, ${fs.statSync(file).size} bytes) imported in ${milliseconds} ms ` +
                '(the reader started anew, from the service worker\'s cache)');
  }]);
} else {
  const stub = path.join(site, 'anki-reader.js');
  const reason = fs.existsSync(stub) ? /"(.*)"/.exec(fs.readFileSync(stub, 'utf8'))?.[1] : null;
  skipped = `Anki packages in the page skipped: ${reason || 'the page has no anki-reader'}`;
  cases.push(['a page built without its reader of Anki packages says so and writes nothing', async (page, url) => {
    check(reason, 'the site has no anki-reader.js that says why the reader is missing');
    await freshMenu(page, url);
    const file = makePackage('anki2', 'deck.apkg');
    const {list, report} = await importInPage(page, file, 'DECK.LST');
    check(list === null, 'a list was written without the reader');
    check(report.includes('deck.apkg is an Anki package, and ' + reason), `the page does not say why: ${report}`);
  }]);
}

await runInOnePage({
  site,
  scratch,
  wholeRunSeconds: 300,
  skipped,
  run: async ({runCase}) => {
    for (const [name, run] of cases) await runCase(name, run);
  },
});
