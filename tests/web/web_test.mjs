// The web page end to end: served on 127.0.0.1, driven in headless Chromium
// through the DevTools protocol. node --experimental-websocket
// tests/web/web_test.mjs BUILD-WEB TRAVO (the page's build folder and the
// native program, whose `travo export` the page's export must equal).
// Prints each case and "N passed, N failed"; the exit status is 1 on a failure.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {Page} from './devtools.mjs';
import {runInOnePage} from './one_page_run.mjs';

const [buildWeb, travo] = process.argv.slice(2);
if (!buildWeb || !travo) {
  console.error('usage: web_test.mjs BUILD-WEB TRAVO');
  process.exit(2);
}
if (typeof WebSocket === 'undefined') {
  console.log('FAIL node has no WebSocket: node 20.10 or later with --experimental-websocket is needed\n' +
              '0 passed, 1 failed');
  process.exit(1);
}
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(buildWeb, 'site');
// The glyph table of each code page, as the build made it from the fonts.
const glyphTable = (codePage) => fs.readFileSync(path.join(buildWeb, `embedded/travo/PC-GLYPHS-${codePage}.BIN`));
const glyphs = glyphTable(437);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'travo-web-test-'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kMenu = 'B - Begin Drill';
const kPalette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];

function check(condition, message) {
  if (!condition) throw new Error(message);
}

function lines(text) { return text.split('\n'); }

// Row and column (1-based) of the first place `needle` shows on the screen.
function findOnScreen(text, needle) {
  const rows = lines(text);
  for (let row = 0; row < rows.length; row++) {
    const column = [...rows[row]].join('').indexOf(needle);
    if (column >= 0) return {row: row + 1, column: column + 1};
  }
  return null;
}

// The 9x16 pixels of a cell of the canvas, as 0xRRGGBB.
// The pixels of a cell as the page drew them.
async function cellPixels(page, row, column) {
  const x = 9 + (column - 1) * 9;
  const y = 8 + (row - 1) * 16;
  return page.evaluate(`(() => {
    const data = Module.page.pixels(${x}, ${y}, 9, 16);
    const out = [];
    for (let i = 0; i < data.length; i += 4) out.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return out;
  })()`);
}

// The RGB colours of a PNG of 8-bit RGB or RGBA pixels, one number a pixel.
function decodePng(png) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = {2: 3, 6: 4}[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('not an 8-bit RGB(A) PNG');
    }
    if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = [];
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      const paeth = () => {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        return a <= b && a <= c ? left : b <= c ? up : upLeft;
      };
      const add = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      line[i] = (line[i] + add) & 0xFF;
    }
    const pixels = [];
    for (let x = 0; x < width; x++) {
      pixels.push((line[x * channels] << 16) | (line[x * channels + 1] << 8) | line[x * channels + 2]);
    }
    rows.push(pixels);
    previous = line;
  }
  return rows;
}

// The colours the browser shows in the screen's area, from a screenshot.
async function shownColours(page) {
  const box = await page.evaluate(`(() => {
    const {x, y, width, height} = document.getElementById('screen').getBoundingClientRect();
    return {x, y, width, height};
  })()`);
  const {data} = await page.send('Page.captureScreenshot', {format: 'png', clip: {...box, scale: 1}});
  return decodePng(Buffer.from(data, 'base64'));
}

// The cell must show the glyph of `code` from the glyph table: the glyph's
// pixels in one colour of the palette and the rest in another.
function expectGlyph(pixels, code, what, table = glyphs) {
  const lit = [];
  for (let line = 0; line < 16; line++) {
    const bits = table[code * 16 + line];
    for (let x = 0; x < 9; x++) {
      const bit = x < 8 ? (bits & (0x80 >> x)) !== 0 : code >= 0xC0 && code <= 0xDF && (bits & 1) !== 0;
      lit.push(bit);
    }
  }
  const on = new Set(pixels.filter((_, i) => lit[i]));
  const off = new Set(pixels.filter((_, i) => !lit[i]));
  check(on.size === 1 && off.size === 1, `${what}: the cell is not the glyph of code ${code} in two colours`);
  const [foreground] = on;
  const [background] = off;
  check(foreground !== background && kPalette.includes(foreground) && kPalette.includes(background),
        `${what}: colours ${foreground.toString(16)} on ${background.toString(16)} are not the VGA's`);
}

// Whether the browser's IndexedDB copy of the drives holds `file` now.
function storedInBrowser(page, file) {
  return page.evaluate(`new Promise((resolve, reject) => {
    const opened = indexedDB.open('/drives');
    opened.onerror = () => reject(opened.error);
    opened.onsuccess = () => {
      const request = opened.result.transaction('FILE_DATA').objectStore('FILE_DATA').getKey(${JSON.stringify(file)});
      request.onsuccess = () => { opened.result.close(); resolve(request.result !== undefined); };
      request.onerror = () => reject(request.error);
    };
  })`);
}

async function click(page, selector) {
  const box = await page.evaluate(`(() => {
    const element = document.querySelector(${JSON.stringify(selector)});
    element.scrollIntoView({block: 'center'});
    const box = element.getBoundingClientRect();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  })()`);
  if (onPhone) {
    // A finger's tap.
    await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: box.x, y: box.y}]});
    await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    return;
  }
  for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', {type, x: box.x, y: box.y, button: 'left', clickCount: 1});
  }
}

async function freshMenu(page, url) {
  await page.navigate(url);
  return page.waitForScreen((text) => text.includes(kMenu) && text.includes('F1-Setup Options'),
                            'the main menu', 20);
}

// The bytes of `text` in code page `codePage`, by the machine's own iconv.
function encoded(text, codePage) {
  return execFileSync('iconv', ['-f', 'UTF-8', '-t', `CP${codePage}`], {input: text});
}

// The word pairs of a sample list's UTF-8 source.
function samplePairs(name) {
  return fs.readFileSync(path.join(source, `samples/sources/${name}.tsv`), 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#')).map((line) => line.split('\t'));
}

// Loads the list `name` (all its words) from the picker, whose names stand
// sorted column by column.
async function loadList(page, name) {
  await page.key('L');
  const picker = await page.waitForScreen((text) => text.includes('Select file name to load'), 'the list picker');
  const grid = picker.slice(picker.indexOf('Select file name to load'), picker.indexOf('[F10]'));
  const names = grid.split(/[\s\u2502\u2591]+/).filter((word) => /^[A-Z0-9]+$/.test(word));
  check(names.includes(name), `the picker lacks ${name}:\n${picker}`);
  for (const other of names) if (other < name) await page.key('ArrowDown');
  await page.key('Enter');
  await page.waitForScreen((text) => text.includes('Size of words to load'), 'the size question');
  await page.key('Enter');
  await page.waitForScreen((text) => text.includes(kMenu) && !text.includes('Load File'), 'the menu again');
}

// The key a Russian (ЙЦУКЕН) keyboard sends for a small letter: the letter,
// from the place of a US key.
const kRussianRows = [['йцукенгшщзхъ', 'qwertyuiop[]'], ['фывапролджэ', "asdfghjkl;'"], ['ячсмитьбю', 'zxcvbnm,.']];
const kUsCodes = {'[': 'BracketLeft', ']': 'BracketRight', ';': 'Semicolon', "'": 'Quote', ',': 'Comma', '.': 'Period'};
function russianKey(letter) {
  for (const [russian, us] of kRussianRows) {
    const at = russian.indexOf(letter);
    if (at >= 0) return {key: letter, code: kUsCodes[us[at]] || 'Key' + us[at].toUpperCase()};
  }
  return {key: letter, code: letter === 'ё' ? 'Backquote' : ''};
}
async function typeRussian(page, word) {
  for (const letter of word) {
    const {key, code} = russianKey(letter);
    await page.send('Input.dispatchKeyEvent', {type: 'keyDown', key, code, text: key});
    await page.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code});
  }
}

// Has the page download C:`list` with `button` (#export-text or #export-lst)
// into a folder `folder` of the scratch folder; gives the bytes of `name`
// there, checked to have come.
async function downloadedFromPage(page, folder, list, button, name) {
  const downloads = path.join(scratch, folder);
  fs.mkdirSync(downloads, {recursive: true});
  await page.connection.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.evaluate(`(() => {
    const list = document.getElementById('export-list');
    list.dispatchEvent(new Event('focus'));
    list.value = [...list.options].find((option) => option.textContent === 'C:${list}').value;
    document.querySelector('${button}').click();
  })()`);
  const file = path.join(downloads, name);
  for (let i = 0; i < 200 && !fs.existsSync(file); i++) await sleep(25);
  check(fs.existsSync(file), `no download ${name}`);
  await sleep(100);
  return fs.readFileSync(file);
}

// Loads `list`, begins a drill and types the first word it flashes (in
// `script` capitals) with `type`, then Enter; once the next word has flashed
// (keys typed while a word flashes are not taken) leaves the drill. Gives the
// word, the screen after Enter and the wrong answer's tones Enter sounded.
async function drillOneWordTyped(page, list, script, type) {
  await loadList(page, list);
  // Every text the program shows, also a flash shorter than the text's pace.
  await page.evaluate(`window.shownTexts = [];
    const setText = Module.page.setText;
    Module.page.setText = (text) => { shownTexts.push(text); setText(text); }; 0`);
  await page.key('B');
  await page.waitForScreen((text) => text.includes('Drill with how many words (1 - 20)'), 'the drill question');
  await page.key('Enter');
  const words = samplePairs(list).map(([word]) => word);
  // The drill flashes a word in capitals (the upper-case option is the default).
  const flashedSince = async (index) => {
    for (let i = 0; i < 200; i++) {
      const texts = (await page.evaluate('shownTexts')).slice(index);
      const word = words.find((w) => texts.some((text) => text.includes('  ' + w.toUpperCase() + '  ')));
      if (word) return word;
      await sleep(50);
    }
    throw new Error(`no word of the list flashed in ${script} capitals`);
  };
  const flashed = await flashedSince(0);
  await page.waitForScreen((text) => text.includes('Enter word:'), 'the answer field', 15);
  await type(flashed);
  await page.waitForScreen((text) => text.includes('Enter word:' + flashed.toUpperCase()), 'the typed answer');
  const notesBefore = await page.evaluate('Module.page.notes.length');
  const textsBefore = await page.evaluate('shownTexts.length');
  await page.key('Enter');
  const text = await page.waitForScreen((shown) => shown.includes('Left   19'), 'the next word');
  const tones = (await page.evaluate('Module.page.notes')).slice(notesBefore).filter((n) => n.frequency === 100);
  const next = await flashedSince(textsBefore);
  await page.waitFor(`!shownTexts[shownTexts.length - 1].includes(${JSON.stringify(next.toUpperCase())})`,
                     'the end of the next flash');
  await page.key('Escape');
  await page.waitForScreen((shown) => shown.includes('Exit Drill (Y/N):'), 'the question to leave');
  await page.key('Y');
  await page.waitForScreen((shown) => shown.includes(kMenu), 'the menu');
  return {flashed, text, tones};
}

async function loadFrench(page) {
  await page.key('L');
  await page.waitForScreen((text) => text.includes('Select file name to load'), 'the list picker');
  await page.key('Enter');
  await page.waitForScreen((text) => text.includes('Size of words to load'), 'the size question');
  await page.type('ALL');
  await page.key('Enter');
  await page.waitForScreen((text) => text.includes(kMenu) && !text.includes('Load File'), 'the menu again');
}

// Loads FRENCH, drills one word and answers it wrong: the first 100 Hz note the page kept.
async function answerOneWordWrong(page) {
  await loadFrench(page);
  await page.key('b');
  await page.waitForScreen((text) => text.includes('Drill with how many words'), 'the drill question');
  await page.type('1');
  await page.key('Enter');
  await page.waitForScreen((text) => text.includes('Enter word:'), 'the answer field', 15);
  await page.type('zzzz');
  await page.key('Enter');
  await page.waitFor(`Module.page.notes.some((note) => note.frequency === 100)`, 'a tone of 100 Hz', 10);
  return (await page.evaluate('Module.page.notes')).find((note) => note.frequency === 100);
}

const cases = [
  ['the first menu is in #screen-text, one line a row', async (page, url) => {
    const text = await freshMenu(page, url);
    const rows = lines(text);
    check(rows.length === 26 && rows[25] === '', `${rows.length - 1} rows of text, not 25`);
    check(rows[8].includes(kMenu) && rows[16].includes('Q - Quit Program'), 'the menu items are not on rows 9 to 17');
    check(rows.every((row) => [...row].length <= 80), 'a row is longer than 80 characters');
    const live = await page.evaluate(`document.getElementById('screen-text').getAttribute('aria-live')`);
    check(live === 'off', 'the screen text would be announced at every marquee step');
  }],

  ['at the idle menu the text follows the marquee once a second, and a key at once', async (page, url) => {
    await freshMenu(page, url);
    await page.evaluate(`window.textWrites = [];
      new MutationObserver((changes) => textWrites.push(performance.now()))
        .observe(document.getElementById('screen-text'), {characterData: true, subtree: true, childList: true})`);
    const framesBefore = await page.evaluate('Module.page.drawnFrames');
    await sleep(3500);
    const writes = await page.evaluate('textWrites.length');
    const frames = (await page.evaluate('Module.page.drawnFrames')) - framesBefore;
    check(writes >= 2 && writes <= 5, `${writes} writes of the text in 3.5 s at the idle menu`);
    check(frames > 3 * writes, `the screen itself drew only ${frames} frames`);
    // Just after a quiet write, when the next would be a second away.
    await page.evaluate('textWrites.length = 0');
    await page.waitFor('textWrites.length > 0', 'a write of the marquee', 5);
    await page.key('L');
    await sleep(250);
    const shown = await page.screenText();
    check(shown.includes('Select file name to load'), 'the text did not follow a key at once');
  }],

  ['the canvas shows the screen in the window\'s glyphs, at 4:3', async (page, url) => {
    const text = await freshMenu(page, url);
    const letter = findOnScreen(text, kMenu);
    expectGlyph(await cellPixels(page, letter.row, letter.column), 0x42, 'B of Begin Drill');
    expectGlyph(await cellPixels(page, letter.row, letter.column + 4), 0x42, 'B of Begin Drill');
    expectGlyph(await cellPixels(page, 1, 3), 0xDA, 'top left corner of the frame');
    expectGlyph(await cellPixels(page, 2, 8), 0xB0, 'first shade of the title');
    const shape = await page.evaluate(`(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return box.width / box.height;
    })()`);
    check(Math.abs(shape - 4 / 3) < 0.01, `the picture is ${shape.toFixed(3)}:1, not 4:3`);
    const border = await cellPixels(page, 1, 0);  // the border left of the first cell
    check(border.every((pixel) => pixel === border[0]), 'the border is not one colour');
    // What is shown: the drawn colours, sharp (none but the palette's), in the
    // place of the menu's letters.
    const shown = await shownColours(page);
    const colours = new Set(shown.flat());
    check([...colours].every((colour) => kPalette.includes(colour)),
          `the picture shows colours the palette lacks: ${[...colours].slice(0, 5).map((c) => c.toString(16))}`);
    const drawn = new Set(await cellPixels(page, letter.row, letter.column));
    const y = Math.floor((8 + (letter.row - 1) * 16 + 8) * shown.length / 416);
    const x0 = Math.floor((9 + (letter.column - 1) * 9) * shown[0].length / 738);
    const x1 = Math.ceil((9 + letter.column * 9) * shown[0].length / 738);
    const seen = new Set(shown[y].slice(x0, x1));
    check([...drawn].every((colour) => seen.has(colour)), 'the picture does not show the B of Begin Drill');
  }],

  ['the picture follows the clock and the marquee, each changed row in its place', async (page, url) => {
    await freshMenu(page, url);
    await page.evaluate(`(() => {
      const setText = Module.page.setText;
      Module.page.setText = (text) => { window.programText = text; setText(text); };
    })()`);
    // Past a second of the clock and a few steps of the marquee, the picture
    // and the program's last text are taken together, between two steps.
    await sleep(2500);
    const {text, rows} = JSON.parse(await page.evaluate(`JSON.stringify({
      text: window.programText,
      rows: [5, 21].map((row) => Array.from(Module.page.pixels(9, 8 + (row - 1) * 16, 720, 16))),
    })`));
    check(text !== undefined, 'the program sent no text at the idle menu');
    let cells = 0;
    [5, 21].forEach((row, index) => {
      const characters = [...lines(text)[row - 1]];
      for (let column = 1; column <= characters.length; column++) {
        const code = characters[column - 1].codePointAt(0);
        if (code <= 0x20 || code >= 0x7F) continue;
        const pixels = [];
        for (let line = 0; line < 16; line++) {
          for (let x = 0; x < 9; x++) {
            const at = (line * 720 + (column - 1) * 9 + x) * 4;
            const data = rows[index];
            pixels.push((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]);
          }
        }
        expectGlyph(pixels, code, `row ${row} column ${column} (${characters[column - 1]})`);
        cells++;
      }
    });
    check(cells > 20, `only ${cells} lettered cells on the clock's and the marquee's rows`);
  }],

  ['L opens the list picker with the sample lists, Esc leaves it', async (page, url) => {
    await freshMenu(page, url);
    await page.key('l');
    const text = await page.waitForScreen((shown) => shown.includes('Select file name to load'), 'the picker');
    for (const name of ['FRENCH', 'SPELLING', 'STATES']) check(text.includes(name), `the picker lacks ${name}`);
    await page.key('Escape');
    await page.waitForScreen((shown) => !shown.includes('Load File') && shown.includes(kMenu), 'the menu');
  }],

  ['F1, Alt-M and Backspace reach the program and not the browser', async (page, url) => {
    await freshMenu(page, url);
    await page.evaluate(`window.seenKeys = [];
      window.addEventListener('keydown', (event) => seenKeys.push([event.key, event.defaultPrevented])); 0`);
    await page.key('F1');
    await page.waitForScreen((text) => text.includes('SETUP OPTIONS'), 'the setup options');
    await page.key('Escape');
    await page.waitForScreen((text) => !text.includes('SETUP OPTIONS'), 'the menu without the options');
    await page.key('m', {alt: true});
    await page.waitForScreen((text) => text.includes('MEMORY') && text.includes('Stack'), 'the memory window');
    await page.key('Escape');
    await page.key('Backspace');
    await page.key('F5');
    await page.key('F10');
    await sleep(200);
    const seen = await page.evaluate('seenKeys');
    check(seen.length >= 6, `only ${seen.length} key events seen`);
    const allowed = seen.filter(([, prevented]) => !prevented).map(([key]) => key);
    check(allowed.length === 0, `the browser would act on ${allowed.join(', ')}`);
    check(await page.evaluate(`location.pathname === '/'`), 'the page went elsewhere');
  }],

  ['a wrong answer in a drill sounds the 100 Hz square tone', async (page, url) => {
    await freshMenu(page, url);
    const tone = await answerOneWordWrong(page);
    check(tone.sounding && tone.type === 'square', `the tone did not sound as a square wave: ${JSON.stringify(tone)}`);
    // Five clock ticks.
    check(Math.abs(tone.seconds - 5 / 18.2) < 1e-6, `the tone lasts ${tone.seconds} s`);
    const state = await page.evaluate(`document.getElementById('status').textContent`);
    check(!/refuses sound/.test(state), 'the page says the browser refuses sound: ' + state);
  }],

  ['a note silenced mid-note fades out, and notes start and end without a jump', async (page, url) => {
    await freshMenu(page, url);
    // The page's own note and fade, rendered offline: a 100 Hz tone silenced
    // at 52 ms, away from the wave's own edges.
    const samples = await page.evaluate(`(async () => {
      const rate = 48000;
      const context = new OfflineAudioContext(1, rate / 10, rate);
      const voice = Module.page.sound.note(context, context.destination, 0.01, 100, 1);
      Module.page.sound.fadeOut(voice, 0.052);
      const rendered = await context.startRendering();
      return Array.from(rendered.getChannelData(0));
    })()`);
    const at = (seconds) => Math.abs(samples[Math.round(seconds * 48000)]);
    const peak = Math.max(...samples.slice(960, 2400).map(Math.abs));
    check(peak > 0.05, `the note did not sound (peak ${peak})`);
    check(at(0.0515) > 0.75 * peak, `the note was not at full strength before the silence: ${at(0.0515)}`);
    const halfway = at(0.052 + 0.00075);
    check(halfway > 0.2 * peak && halfway < 0.8 * peak, `no fade: halfway through it the wave is at ${halfway} of ${peak}`);
    check(samples.slice(Math.round(0.0545 * 48000)).every((value) => value === 0), 'the note sounds on after its fade');
    // Its start ramps up too: the first sample is far from the full wave.
    check(at(0.01 + 1 / 48000) < 0.5 * peak, `the note starts with a jump to ${at(0.01 + 1 / 48000)}`);
  }],

  ['a drive folder gone from the browser is made again at the start and kept there; the screen has the focus', async (page, url) => {
    await freshMenu(page, url);
    check(await page.evaluate(`document.activeElement.id === 'keys'`), 'the first screen came without the focus');
    check(await storedInBrowser(page, '/drives/D'), 'D: is not in IndexedDB');
    // What a cleared or half-written store leaves: the folder's entry is gone.
    await page.evaluate(`new Promise((resolve, reject) => {
      const opened = indexedDB.open('/drives');
      opened.onerror = () => reject(opened.error);
      opened.onsuccess = () => {
        const deleting = opened.result.transaction('FILE_DATA', 'readwrite');
        deleting.objectStore('FILE_DATA').delete('/drives/D');
        deleting.oncomplete = () => { opened.result.close(); resolve(); };
        deleting.onerror = () => reject(deleting.error);
      };
    })`);
    check(!(await storedInBrowser(page, '/drives/D')), 'D: could not be taken from IndexedDB');
    await freshMenu(page, url);
    await page.waitFor('Module.page.drivesMounted === true', 'the drives');
    check(await storedInBrowser(page, '/drives/D'), 'the start made D: again but did not keep it in IndexedDB');
    check(await page.evaluate(`document.activeElement.id === 'keys'`), 'the first screen after a reload came without the focus');
  }],

  ['a list imported through the file input is in the picker, also after a reload', async (page, url) => {
    await freshMenu(page, url);
    const file = path.join(scratch, 'pets.tsv');
    fs.writeFileSync(file, 'chat\tcat\nchien\tdog\noiseau\tbird\n');
    const choose = async (chosen) => {
      const {root} = await page.send('DOM.getDocument');
      const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import-file'});
      await page.send('DOM.setFileInputFiles', {nodeId, files: [chosen]});
    };
    await choose(file);
    await page.waitFor(`/Imported/.test(document.getElementById('status').textContent)`, 'the import\'s report');
    for (let round = 0; round < 2; round++) {
      if (round === 1) await freshMenu(page, url);
      await page.key('L');
      const text = await page.waitForScreen((shown) => shown.includes('Select file name to load'), 'the picker');
      check(text.includes('PETS'), `${round ? 'after the reload ' : ''}the picker lacks PETS:\n${text}`);
      await page.key('Escape');
    }
    // Deleted in the picker: gone from the browser's storage before the program goes on.
    check(await storedInBrowser(page, '/drives/C/PETS.LST'), 'PETS.LST is not in IndexedDB');
    await page.key('L');
    const picker = await page.waitForScreen((shown) => shown.includes('Select file name to load'), 'the picker');
    // The names stand sorted, column by column: as many steps down as names come before PETS.
    const grid = picker.slice(picker.indexOf('Select file name to load'), picker.indexOf('[F10]'));
    const names = grid.split(/[\s\u2502\u2591]+/).filter((word) => /^[A-Z0-9]+$/.test(word));
    check(names.includes('PETS'), `the picker lacks PETS:\n${picker}`);
    const before = names.filter((other) => other < 'PETS').length;
    for (let step = 0; step < before; step++) await page.key('ArrowDown');
    await page.key('F10');
    await page.waitForScreen((shown) => shown.includes('Are You Sure'), 'the question to delete');
    await page.key('Y');
    await page.waitForScreen((shown) => !shown.includes('PETS') && !shown.includes('Are You Sure'),
                             'the picker without PETS');
    check(!(await storedInBrowser(page, '/drives/C/PETS.LST')), 'PETS.LST is still in IndexedDB');
    await page.key('Escape');
    // A file with a line that cannot go into a list is refused, and the page says why.
    const bad = path.join(scratch, 'bad.csv');
    fs.writeFileSync(bad, 'un,one\nmuchtoolongforalistentry,x\n');
    await choose(bad);
    await page.waitFor(`!document.getElementById('import-report').hidden`, 'the import report');
    const report = await page.evaluate(`document.getElementById('import-report').textContent`);
    check(/bad\.csv:2/.test(report) && /nothing written/.test(report), 'the report does not say what was refused: ' + report);
  }],

  ['the import\'s choices beside the file input: its report names them, a header row is offered', async (page, url) => {
    await freshMenu(page, url);
    const choose = async (chosen) => {
      await page.evaluate(`document.getElementById('import-report').hidden = true;
        document.getElementById('status').textContent = ''`);
      const {root} = await page.send('DOM.getDocument');
      const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import-file'});
      await page.send('DOM.setFileInputFiles', {nodeId, files: [chosen]});
    };
    const listBytes = (name) => page.evaluate(`(() => {
      const path = '/drives/C/' + ${JSON.stringify(name)};
      return Module.page.FS.analyzePath(path).exists ? new TextDecoder('latin1').decode(Module.page.FS.readFile(path)) : null;
    })()`);
    try {
      const bad = path.join(scratch, 'badpairs.csv');
      fs.writeFileSync(bad, 'un,one\nmuchtoolongforalistentry,x\ndeux,two\n');
      await choose(bad);
      await page.waitFor(`!document.getElementById('import-report').hidden`, 'the import report');
      const report = await page.evaluate(`document.getElementById('import-report').textContent`);
      check(/tick "Skip bad lines"/.test(report) && !/--skip|--translit/.test(report),
            'the report names options of the command line: ' + report);
      check((await listBytes('BADPAIRS.LST')) === null, 'a list was written from a file with a bad line');
      await page.evaluate(`document.getElementById('import-skip').checked = true`);
      await choose(bad);
      await page.waitFor(`/Imported/.test(document.getElementById('status').textContent)`, 'the import with Skip');
      const written = await listBytes('BADPAIRS.LST');
      check(written && written.includes('deux') && !written.includes('muchtoo'), 'Skip bad lines did not write the fine ones');
      // Column titles on the first line: the page asks, and leaves them out when told to.
      page.dialogs.length = 0;
      const titled = path.join(scratch, 'titled.tsv');
      fs.writeFileSync(titled, 'Word\tMeaning\nchat\tcat\nchien\tdog\n');
      await choose(titled);
      await page.waitFor(`/Imported/.test(document.getElementById('status').textContent)`, 'the titled import');
      check(page.dialogs.some((dialog) => /column titles/.test(dialog.message)), 'the header row was not offered');
      const list = await listBytes('TITLED.LST');
      check(list && list.includes('chien') && !list.includes('Meaning'), 'the column titles became an entry');
    } finally {
      await page.evaluate(`document.getElementById('import-skip').checked = false;
        for (const name of ['BADPAIRS.LST', 'TITLED.LST']) {
          if (Module.page.FS.analyzePath('/drives/C/' + name).exists) Module.page.FS.unlink('/drives/C/' + name);
        }
        Module.page.flushDrives()`);
    }
  }],

  ['export downloads what travo export writes, and the .LST as it is', async (page, url) => {
    await freshMenu(page, url);
    const wanted = [['#export-text', 'french.tsv', execFileSync(travo, ['export', path.join(source, 'samples/FRENCH.LST')])],
                    ['#export-lst', 'FRENCH.LST', fs.readFileSync(path.join(source, 'samples/FRENCH.LST'))]];
    for (const [button, name, expected] of wanted) {
      const got = await downloadedFromPage(page, 'downloads', 'FRENCH.LST', button, name);
      check(Buffer.compare(got, expected) === 0, `${name} differs from what was expected`);
    }
  }],

  ...[[866, 'RUSSIAN'], [737, 'GREEK'], [1125, 'UKRAINIA']].map(([codePage, list]) => [
    `under ?codepage=${codePage} the ${list} list shows in its letters in the text and on the canvas`,
    async (page, url) => {
      await freshMenu(page, `${url}?codepage=${codePage}`);
      check(await page.evaluate(`document.getElementById('code-page').value === '${codePage}'`),
            'the code page control does not show the code page the page runs on');
      await loadList(page, list);
      await page.key('E');
      const text = await page.waitForScreen((shown) => shown.includes('Edit/Add List'), 'the editor');
      const [word] = samplePairs(list)[0];
      const at = findOnScreen(text, word);
      check(at, `the editor does not show ${word}:\n${text}`);
      const bytes = encoded(word, codePage);
      const table = glyphTable(codePage);
      for (let i = 0; i < bytes.length; i++) {
        expectGlyph(await cellPixels(page, at.row, at.column + i), bytes[i], `${[...word][i]} of ${word}`, table);
      }
      check(table.compare(glyphs, bytes[0] * 16, bytes[0] * 16 + 16, bytes[0] * 16, bytes[0] * 16 + 16) !== 0,
            `code ${bytes[0]} looks the same in 437: the cells prove nothing`);
      await page.key('Escape');
      await page.waitForScreen((shown) => shown.includes(kMenu) && shown.includes('Q - Quit Program'), 'the menu');
    }]),

  ['under ?codepage=866 a word typed on a Russian keyboard is the right answer in the drill', async (page, url) => {
    await freshMenu(page, `${url}?codepage=866`);
    const {flashed, text, tones} = await drillOneWordTyped(page, 'RUSSIAN', 'Cyrillic',
                                                           (word) => typeRussian(page, word));  // small letters: the drill folds them to its capitals
    check(text.includes('Missed 0'), `the answer ${flashed} was counted as missed:\n${text}`);
    check(tones.length === 0, 'the right answer sounded the tone of a wrong one');
  }],

  ['under ?codepage=866 the export is travo export --codepage 866', async (page, url) => {
    await freshMenu(page, `${url}?codepage=866`);
    const got = await downloadedFromPage(page, 'downloads-866', 'RUSSIAN.LST', '#export-text', 'russian.tsv');
    const expected = execFileSync(travo, ['export', '--codepage', '866', path.join(source, 'samples/RUSSIAN.LST')]);
    check(Buffer.compare(got, expected) === 0, 'russian.tsv differs from travo export --codepage 866');
    check(got.toString('utf8').includes('кошка'), 'the export is not in Cyrillic');
  }],

  ['under ?codepage=866 a Cyrillic text file imports as travo import --codepage 866 writes it', async (page, url) => {
    await freshMenu(page, `${url}?codepage=866`);
    const file = path.join(scratch, 'zveri.tsv');
    fs.writeFileSync(file, 'кот\tcat\nсобака\tdog\nптица\tbird\n');
    const {root} = await page.send('DOM.getDocument');
    const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import-file'});
    await page.send('DOM.setFileInputFiles', {nodeId, files: [file]});
    await page.waitFor(`/Imported/.test(document.getElementById('status').textContent)`, 'the import\'s report');
    const got = Buffer.from(await page.evaluate(`Array.from(Module.page.FS.readFile('/drives/C/ZVERI.LST'))`));
    const expected = execFileSync(travo, ['import', '--codepage', '866', file, '-o', '-']);
    check(Buffer.compare(got, expected) === 0, 'ZVERI.LST differs from travo import --codepage 866');
    check(got.includes(encoded('собака', 866)), 'ZVERI.LST does not hold собака in code page 866');
    await page.evaluate(`Module.page.FS.unlink('/drives/C/ZVERI.LST'), Module.page.flushDrives()`);
  }],

  // ---- The flash-card programs' own files: the list is travo import's ----
  ['KVTML 2.0 and 1.x and Mnemosyne .cards import as travo import writes them', async (page, url) => {
    await freshMenu(page, `${url}?codepage=850`);
    const kvtml2 = path.join(scratch, 'kdeword.kvtml');
    fs.writeFileSync(kvtml2, '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "kvtml2.dtd">\n' +
      '<kvtml version="2.0">\n <identifiers><identifier id="0"><name>French</name></identifier>\n' +
      '  <identifier id="1"><name>English</name></identifier></identifiers>\n <entries>\n' +
      '  <entry id="0"><translation id="0"><text>\u00e9t\u00e9</text><grade><currentgrade>2</currentgrade></grade>' +
      '</translation>\n   <translation id="1"><text>summer &amp; sun</text></translation></entry>\n' +
      '  <!-- <entry><translation id="0"><text>gone</text></translation></entry> -->\n' +
      '  <entry id="2"><translation id="0"><text><![CDATA[ch\u00e2teau]]></text><comment>old</comment></translation>' +
      '<translation id="1"><text>castle</text></translation></entry>\n </entries>\n' +
      ' <lessons><container><name>One</name></container></lessons>\n</kvtml>\n');
    const kvtml1 = path.join(scratch, 'oldword.kvtml');
    fs.writeFileSync(kvtml1, '<?xml version="1.0" encoding="UTF-8"?>\n<kvtml>\n<e><o>gar\u00e7on</o><t g="1">boy</t></e>\n' +
      '<e><o>fille</o><t>girl</t><t>daughter</t></e>\n</kvtml>\n');
    const cards = path.join(scratch, 'mnemo.cards');
    execFileSync('python3', ['-c', 'import sys, zipfile\n' +
      'with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:\n' +
      '    z.writestr("METADATA", "author_name:\\n")\n    z.writestr("cards.xml", sys.stdin.read())', cards],
                 {input: '<openSM2sync number_of_entries="3">\n<log type="16" o_id="a"><f>na\u00efve</f><b>innocent</b></log>\n' +
                    '<log type="16" o_id="b"><f>c&lt;b&gt;a</f><m_1>there</m_1><p_1>sa</p_1></log>\n' +
                    '<log type="18" o_id="c"><f>deleted</f><b>gone</b></log>\n</openSM2sync>\n'});
    const {root} = await page.send('DOM.getDocument');
    const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import-file'});
    for (const [file, list] of [[kvtml2, 'KDEWORD.LST'], [kvtml1, 'OLDWORD.LST'], [cards, 'MNEMO.LST']]) {
      await page.evaluate(`document.getElementById('status').textContent = '';
                           document.getElementById('import-report').hidden = true`);
      await page.send('DOM.setFileInputFiles', {nodeId, files: [file]});
      await page.waitFor(`/Imported|import/i.test(document.getElementById('status').textContent) ||
                          !document.getElementById('import-report').hidden`, `the import of ${list}`);
      const said = await page.evaluate(`document.getElementById('status').textContent + ' | ' +
                                        document.getElementById('import-report').textContent`);
      check(await page.evaluate(`Module.page.FS.analyzePath('/drives/C/${list}').exists`), `no ${list} on C:: ${said}`);
      const got = Buffer.from(await page.evaluate(`Array.from(Module.page.FS.readFile('/drives/C/${list}'))`));
      const expected = execFileSync(travo, ['import', '--codepage', '850', file, '-o', '-'], {stdio: ['ignore', 'pipe', 'ignore']});
      check(Buffer.compare(got, expected) === 0, `${list} differs from travo import --codepage 850:\n${got}\n${expected}`);
      check(got.length > 0, `${list} is empty`);
      const report = await page.evaluate(`document.getElementById('import-report').textContent`);
      if (list !== 'OLDWORD.LST') check(/left out/.test(report), `the report on ${list} does not count what is left out: ${report}`);
      await page.evaluate(`Module.page.FS.unlink('/drives/C/${list}'), Module.page.flushDrives()`);
    }
    // A broken file is named with its line, and no part of it is taken.
    const broken = path.join(scratch, 'broken.kvtml');
    fs.writeFileSync(broken, '<?xml version="1.0"?>\n<kvtml version="2.0"><entries>\n<entry><translation id="0">' +
      '<text>chat</text></translation></entry>\n<entry><translation id="0"><text>chien</translation></entry>\n</entries></kvtml>\n');
    await page.evaluate(`document.getElementById('import-report').hidden = true`);
    await page.send('DOM.setFileInputFiles', {nodeId, files: [broken]});
    await page.waitFor(`!document.getElementById('import-report').hidden`, 'the word on the broken file');
    const brokenReport = await page.evaluate(`document.getElementById('import-report').textContent`);
    check(/broken\.kvtml is not well-formed XML \(line 4: .*\); nothing written/.test(brokenReport),
          'the broken KVTML file is not named with its line: ' + brokenReport);
    check(!(await page.evaluate(`Module.page.FS.analyzePath('/drives/C/BROKEN.LST').exists`)), 'BROKEN.LST was written');
  }],

  ['an unknown code page is named in the page, which runs on 437', async (page, url) => {
    await freshMenu(page, `${url}?codepage=999`);
    const status = await page.evaluate(`document.getElementById('status').textContent`);
    check(/code page "999", which the trainer does not know: it runs on code page 437/.test(status),
          'the page does not say the code page is unknown: ' + status);
    check(await page.evaluate(`document.getElementById('code-page').value === '437'`), 'the control is not on 437');
  }],

  ['the code page control lists the fourteen, restarts on the one chosen and keeps it', async (page, url) => {
    await freshMenu(page, url);
    const options = await page.evaluate(`[...document.getElementById('code-page').options].map((o) => o.textContent)`);
    check(options.length === 14 && options[0].startsWith('437 ') && options.some((o) => /^866 Cyrillic/.test(o)) &&
          options.some((o) => /^1125 Ukrainian/.test(o)),
          'the control does not list the code pages with their languages: ' + options.join(' | '));
    try {
      await page.evaluate(`(() => {
        window.beforeTheRestart = true;
        const control = document.getElementById('code-page');
        control.value = '737';
        control.dispatchEvent(new Event('change'));
      })()`);
      let restarted = false;
      for (let i = 0; i < 400 && !restarted; i++) {
        // While the page reloads, its context may be gone.
        restarted = await page.evaluate(`!window.beforeTheRestart && Module.page.codePage === 737`).catch(() => false);
        if (!restarted) await sleep(50);
      }
      check(restarted, 'the trainer did not start again on 737');
      await page.waitForScreen((text) => text.includes(kMenu), 'the menu after the restart', 20);
      await freshMenu(page, url);
      check(await page.evaluate(`Module.page.codePage === 737`), 'a new visit forgot the code page chosen');
    } finally {
      await page.evaluate(`localStorage.removeItem('travo-codepage')`);
    }
  }],

  // ---- Code page 1125, Ukrainian: typed, exported and imported as in the terminal ----
  ['under ?codepage=1125 a Ukrainian word typed in small letters is the right answer in the drill', async (page, url) => {
    await freshMenu(page, `${url}?codepage=1125`);
    const {flashed, text} = await drillOneWordTyped(page, 'UKRAINIA', 'Ukrainian', async (word) => {
      // As a Ukrainian layout types them: the letter, no US key for it.
      for (const key of word) {
        await page.send('Input.dispatchKeyEvent', {type: 'keyDown', key, code: '', text: key});
        await page.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code: ''});
      }
    });
    check(text.includes('Missed 0'), `the answer ${flashed} was counted as missed:\n${text}`);
  }],

  ['under ?codepage=1125 export and import are travo export and travo import --codepage 1125', async (page, url) => {
    await freshMenu(page, `${url}?codepage=1125`);
    const exported = await downloadedFromPage(page, 'downloads-1125', 'UKRAINIA.LST', '#export-text', 'ukrainia.tsv');
    const expected = execFileSync(travo, ['export', '--codepage', '1125', path.join(source, 'samples/UKRAINIA.LST')]);
    check(Buffer.compare(exported, expected) === 0, 'ukrainia.tsv differs from travo export --codepage 1125');

    const file = path.join(scratch, 'slova.tsv');
    fs.writeFileSync(file, 'їжак\thedgehog\nґанок\tporch\nєнот\traccoon\n');
    const {root} = await page.send('DOM.getDocument');
    const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#import-file'});
    await page.send('DOM.setFileInputFiles', {nodeId, files: [file]});
    await page.waitFor(`/Imported/.test(document.getElementById('status').textContent)`, 'the import\'s report');
    const got = Buffer.from(await page.evaluate(`Array.from(Module.page.FS.readFile('/drives/C/SLOVA.LST'))`));
    const imported = execFileSync(travo, ['import', '--codepage', '1125', file, '-o', '-']);
    check(Buffer.compare(got, imported) === 0, 'SLOVA.LST differs from travo import --codepage 1125');
    check(got.includes(encoded('ґанок', 1125)), 'SLOVA.LST does not hold ґанок in code page 1125');
    await page.evaluate(`Module.page.FS.unlink('/drives/C/SLOVA.LST'), Module.page.flushDrives()`);
  }],

  ['the touch row\'s keys reach the program, Alt latched for the next key', async (page, url) => {
    await freshMenu(page, url);
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await page.evaluate(`window.dispatchEvent(new Event('touchstart'))`);
    check(await page.evaluate(`!document.getElementById('touch-keys').hidden`), 'no touch row on a touch screen');
    await click(page, '#touch-keys [data-code="F1"]');
    await page.waitForScreen((text) => text.includes('SETUP OPTIONS'), 'the setup options');
    check(await page.evaluate(`document.activeElement.id === 'keys'`), 'the screen lost the focus (and the keyboard)');
    await click(page, '#touch-keys [data-code="Escape"]');
    await page.waitForScreen((text) => !text.includes('SETUP OPTIONS'), 'the menu without the options');
    await click(page, '#alt-latch');
    check(await page.evaluate(`document.getElementById('alt-latch').getAttribute('aria-pressed') === 'true'`),
          'Alt does not show as held');
    await page.key('m');
    await page.waitForScreen((text) => text.includes('MEMORY'), 'the memory window');
    check(await page.evaluate(`document.getElementById('alt-latch').getAttribute('aria-pressed') === 'false'`),
          'Alt is still held after its key');
    await page.key('Escape');
    if (!onPhone) await page.send('Emulation.setTouchEmulationEnabled', {enabled: false});
  }],

  ['a touch keyboard\'s Enter is one Enter: the picked list asks its size', async (page, url) => {
    await freshMenu(page, url);
    await page.key('L');
    await page.waitForScreen((text) => text.includes('Select file name to load'), 'the list picker');
    await page.touchEnter();
    await page.waitForScreen((text) => text.includes('Size of words to load'), 'the size question');
    await sleep(300);
    const text = await page.screenText();
    check(text.includes('Size of words to load') && !text.includes(kMenu),
          `a second Enter answered the size question:\n${text}`);
    await page.key('Escape');
    await page.key('Escape');
    await page.waitForScreen((shown) => shown.includes(kMenu) && !shown.includes('Load File'), 'the menu');
  }],

  ['a keyboard that composes types the committed word once', async (page, url) => {
    await freshMenu(page, url);
    await page.key('L');
    await page.waitForScreen((text) => text.includes('Select file name to load'), 'the list picker');
    await page.key('Enter');
    await page.waitForScreen((text) => text.includes('Size of words to load'), 'the size question');
    await page.compose('all');
    const text = await page.waitForScreen((shown) => /or ALL\):\S/.test(shown), 'the typed answer');
    check(/or ALL\):ALL /.test(text), `the composed word was not typed once:\n${text}`);
    await page.key('Enter');
    await page.waitForScreen((shown) => shown.includes(kMenu) && !shown.includes('Load File'), 'the menu');
    // And the word typed next composes on its own, from an empty field.
    await page.key('E');
    await page.waitForScreen((shown) => shown.includes('Edit/Add List'), 'the editor');
    check(await page.evaluate(`document.getElementById('keys').value === ''`), 'the field keeps the last word');
    await page.key('Escape');
  }],

  ['unsaved work asks before the page goes, in the page before a code-page restart, and nothing else does',
   async (page, url) => {
     await freshMenu(page, url);
     page.dialogs.length = 0;
     await freshMenu(page, url);
     check(page.dialogs.length === 0, 'a reload with nothing unsaved asked: ' + JSON.stringify(page.dialogs));
     await page.key('E');
     await page.waitForScreen((text) => text.includes('Edit/Add List'), 'the editor');
     await page.type('chat');
     await page.key('Enter');
     await page.key('Escape');
     await page.waitForScreen((text) => text.includes(kMenu) && !text.includes('Current File'), 'the menu');
     await page.waitFor('Module.page.unsaved', 'the word of the unsaved list');
     page.dialogAnswer = false;
     try {
       await page.evaluate('window.notReloaded = true; 0');
       await page.send('Page.reload');
       await page.waitFor('true', 'the dialog');
       for (let i = 0; i < 100 && !page.dialogs.length; i++) await sleep(20);
       check(page.dialogs.some((dialog) => dialog.type === 'beforeunload'), 'the reload did not ask first');
       await sleep(200);
       check(await page.evaluate('window.notReloaded === true'), 'the page reloaded though the user stayed');
       page.dialogs.length = 0;
       await page.evaluate(`(() => {
         const control = document.getElementById('code-page');
         control.value = '866';
         control.dispatchEvent(new Event('change'));
       })()`);
       check(page.dialogs.some((dialog) => dialog.type === 'confirm'), 'the code-page control did not ask');
       await sleep(300);
       check(await page.evaluate(`window.notReloaded === true && document.getElementById('code-page').value === '437'`),
             'the code page changed though the user stayed');
       check(await page.evaluate(`localStorage.getItem('travo-codepage') === null`), 'the refused code page was kept');
     } finally {
       page.dialogAnswer = true;
     }
     // Once it is saved nothing asks.
     await page.key('E');
     await page.waitForScreen((text) => text.includes('Edit/Add List'), 'the editor');
     await page.key('F5');
     await page.waitForScreen((text) => /name/i.test(text) && text.includes('Save'), 'the name question');
     await page.type('CHATS');
     await page.key('Enter');
     await page.waitFor('!Module.page.unsaved', 'the saved list');
     page.dialogs.length = 0;
     await freshMenu(page, url);
     check(page.dialogs.length === 0, 'a reload after the save asked: ' + JSON.stringify(page.dialogs));
     await page.evaluate(`Module.page.FS.unlink('/drives/C/CHATS.LST'), Module.page.flushDrives()`);
   }],

  ['a Mac\'s Option-E (a dead key) is Alt-E of the alternate keys, and AltGr types its character', async (page, url) => {
    await freshMenu(page, url);
    await page.key('F1');
    await page.waitForScreen((text) => text.includes('SETUP OPTIONS'), 'the setup options');
    for (let field = 0; field < 7; field++) await page.key('ArrowDown');
    await page.key(' ');
    await page.waitForScreen((text) => /Alternate Keys +: FRENCH/.test(text), 'FRENCH\'s alternate keys chosen');
    await page.key('Escape');
    await page.waitForScreen((text) => !text.includes('SETUP OPTIONS'), 'the menu');
    await page.key('E');
    await page.waitForScreen((text) => text.includes('Current File'), 'the editor');
    await page.type('x');
    // Option-E as a Mac sends it: the accent to come, on the place of E.
    const optionE = {key: 'Dead', code: 'KeyE', modifiers: 1, windowsVirtualKeyCode: 69};
    await page.send('Input.dispatchKeyEvent', {...optionE, type: 'rawKeyDown'});
    await page.send('Input.dispatchKeyEvent', {...optionE, type: 'keyUp'});
    // AltGr-Q of a German keyboard; the protocol has no AltGr of its own.
    await page.evaluate(`document.getElementById('keys').dispatchEvent(new KeyboardEvent('keydown',
      {key: '@', code: 'KeyQ', ctrlKey: true, altKey: true, modifierAltGraph: true, bubbles: true})), 0`);
    const text = await page.waitForScreen((shown) => /│ x\S/.test(shown), 'the keys typed after x', 5)
      .catch(async () => page.screenText());
    check(/│ xé@ /.test(text), `Option-E and AltGr-Q did not type é@:\n${text.split('\n').slice(0, 5).join('\n')}`);
    await page.key('Escape');
  }],

  ['after the page\'s controls the keys go to the screen again', async (page, url) => {
    await freshMenu(page, url);
    const downloads = path.join(scratch, 'downloads-focus');
    fs.mkdirSync(downloads, {recursive: true});
    await page.connection.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const widths = await page.evaluate('[document.documentElement.scrollWidth, innerWidth]');
    check(widths[0] <= widths[1], `the page is ${widths[0]} px wide in a window of ${widths[1]} px`);
    for (const control of ['#export-lst', '#export-text', '#sound-toggle', '#sound-toggle', '#keys-toggle', '#keys-toggle']) {
      await click(page, control);
      await sleep(100);
      const focused = await page.evaluate('document.activeElement && (document.activeElement.id || document.activeElement.tagName)');
      check(focused === 'keys', `after ${control} the keys go to ${focused}`);
    }
    await page.key('L');
    await page.waitForScreen((text) => text.includes('Select file name to load'), 'the list picker after the controls');
    await page.key('Escape');
  }],

  ['the first key\'s own beep sounds', async (page, url) => {
    await freshMenu(page, url);
    // B with no list loaded beeps at once.
    await page.key('B');
    await page.waitFor('Module.page.notes.length > 0', 'the beep');
    const [beep] = await page.evaluate('Module.page.notes');
    check(beep.sounding, `the first key's beep was silent: ${JSON.stringify(beep)}`);
    await page.key('Escape');
  }],

  ['opened from a file the page says it must be served, and how', async (page, url) => {
    const other = await Page.open(browserOf(page));
    try {
      await other.navigate('file://' + path.resolve(site, 'index.html'));
      await other.waitFor(`/must be served/.test(document.body.innerText)`, 'the word that it must be served');
      const text = await other.evaluate('document.body.innerText');
      check(/sh scripts\/web\.sh/.test(text) && /http\.server/.test(text), 'the page does not say how: ' + text);
    } finally {
      await other.close();
    }
  }],

  ['the code-page list shows its longest name whole, and the screen\'s text stands centred', async (page, url) => {
    await freshMenu(page, url);
    const widths = await page.evaluate(`(() => {
      const list = document.getElementById('code-page');
      const measure = document.createElement('canvas').getContext('2d');
      measure.font = getComputedStyle(list).font;
      const longest = Math.max(...[...list.options].map((o) => measure.measureText(o.textContent).width));
      return {list: list.getBoundingClientRect().width, longest};
    })()`);
    check(widths.list >= widths.longest, `the list is ${widths.list} px for a name of ${widths.longest} px`);
    const centres = await page.evaluate(`(() => {
      const text = document.getElementById('screen-text');
      text.scrollIntoView();
      const range = document.createRange();
      range.selectNodeContents(text);
      const rows = range.getBoundingClientRect();
      const screen = document.getElementById('screen-box').getBoundingClientRect();
      window.scrollTo(0, 0);
      return {rows: (rows.left + rows.right) / 2, screen: (screen.left + screen.right) / 2};
    })()`);
    check(Math.abs(centres.rows - centres.screen) < 10,
          `the text's rows are centred at ${centres.rows} px, the screen at ${centres.screen} px`);
  }],

  ['the Keys button shows the touch row on any device, and the choice is kept', async (page, url) => {
    try {
      await freshMenu(page, url);
      // On a phone the row is there from the start, and the button hides it first.
      if (onPhone) {
        check(await page.evaluate(`!document.getElementById('touch-keys').hidden`), 'no touch row on a phone');
        await click(page, '#keys-toggle');
      }
      check(await page.evaluate(`document.getElementById('touch-keys').hidden`), 'a touch row on a desktop');
      await click(page, '#keys-toggle');
      check(await page.evaluate(`!document.getElementById('touch-keys').hidden`), 'the Keys button showed no row');
      await click(page, '#touch-keys [data-code="F1"]');
      await page.waitForScreen((text) => text.includes('SETUP OPTIONS'), 'the setup options');
      await page.key('Escape');
      await freshMenu(page, url);
      check(await page.evaluate(`!document.getElementById('touch-keys').hidden`), 'a new visit forgot the row');
      await click(page, '#keys-toggle');
      check(await page.evaluate(`document.getElementById('touch-keys').hidden`), 'the Keys button kept the row');
    } finally {
      await page.evaluate(`localStorage.removeItem('travo-touch-keys')`);
    }
  }],

  ['site data cleared while the page runs: the page says so and the next save keeps every list', async (page, url) => {
    await freshMenu(page, url);
    await page.send('Storage.clearDataForOrigin', {origin: new URL(url).origin, storageTypes: 'indexeddb'});
    await sleep(300);
    await page.key('E');
    await page.waitForScreen((text) => text.includes('Current File'), 'the editor');
    await page.type('chat');
    await page.key('Enter');
    await page.key('F5');
    await page.waitForScreen((text) => text.includes('Enter file name to save'), 'the name question');
    await page.type('CHATS');
    await page.key('Enter');
    const text = await page.waitForScreen((shown) => shown.includes('Current File:CHATS.LST'), 'the saved list');
    check(!/^ ?57 /.test(text), 'the program reported a write fault');
    const status = await page.evaluate(`document.getElementById('status').textContent`);
    check(/data for the page was cleared/.test(status), 'the page does not say the data was cleared: ' + status);
    for (const file of ['/drives/C/CHATS.LST', '/drives/C/FRENCH.LST']) {
      check(await storedInBrowser(page, file), `${file} is not in the browser's storage again`);
    }
    await page.key('Escape');
    await page.evaluate(`Module.page.FS.unlink('/drives/C/CHATS.LST'), Module.page.flushDrives()`);
  }],

  ['?sound=off keeps silence and the tone\'s time', async (page, url) => {
    await page.navigate(url + '?sound=off');
    await page.waitForScreen((text) => text.includes(kMenu), 'the menu', 20);
    const tone = await answerOneWordWrong(page);
    check(!tone.sounding, 'the tone sounded with the sound off');
    check(await page.evaluate(`document.getElementById('sound-toggle').getAttribute('aria-pressed') === 'false'`),
          'the speaker button does not show the sound off');
  }],

  ['where the browser refuses storage the page says so and the program runs', async (page, url) => {
    const {identifier} = await page.send('Page.addScriptToEvaluateOnNewDocument',
                                         {source: `Object.defineProperty(window, 'indexedDB', {value: undefined})`});
    try {
      await freshMenu(page, url);
      const status = await page.evaluate(`document.getElementById('status').textContent`);
      check(/does not let the page keep files/.test(status), 'no word of the refused storage: ' + status);
      await page.key('L');
      const text = await page.waitForScreen((shown) => shown.includes('Select file name to load'), 'the picker');
      check(text.includes('FRENCH'), 'the sample lists are missing without storage');
      await page.key('Escape');
    } finally {
      await page.send('Page.removeScriptToEvaluateOnNewDocument', {identifier});
    }
  }],

  ['a second tab waits until the first one closes, so that neither undoes the other\'s saves', async (page, url) => {
    await freshMenu(page, url);
    const second = await Page.open(browserOf(page));
    try {
      await second.navigate(url);
      await second.waitFor(`/open in another tab/.test(document.getElementById('status').textContent)`,
                           'the word of the other tab');
      check(!(await second.screenText()).includes(kMenu), 'the second tab started beside the first');
      // Leaving the page lets go of the drives, also into the back-forward cache.
      await page.navigate('about:blank');
      await second.waitForScreen((text) => text.includes(kMenu), 'the menu in the second tab once the first left');
    } finally {
      await second.close();
    }
  }],

  ['Quit leaves a page that offers to start again, and a reload starts the program', async (page, url) => {
    await freshMenu(page, url);
    await page.key('Q');
    await page.waitForScreen((text) => text.includes('Exit program (Y/N):'), 'the question');
    await page.key('Y');
    await page.waitFor(`!document.getElementById('ended').hidden && document.getElementById('trainer').hidden`,
                       'the end page');
    check(await page.evaluate(`document.activeElement.id === 'restart'`), 'the restart button has no focus');
    await page.evaluate(`document.getElementById('restart').click()`);
    await page.waitForScreen((text) => text.includes(kMenu), 'the menu after starting again', 20);
  }],
];

const browserOf = () => browser;
// The cases run again on a phone (390x844, touch): those of the touch row,
// the touch keyboard and the page's controls.
const kPhoneCases = /touch|compos|controls the keys|Keys button|first key|unsaved|Option-E/;
let onPhone = false;
let browser = null;
await runInOnePage({
  site,
  scratch,
  wholeRunSeconds: 300,
  run: async ({page, browser: opened, runCase}) => {
    browser = opened;
    // TRAVO_WEB_CASES=pattern runs only the cases whose names match.
    const only = process.env.TRAVO_WEB_CASES ? new RegExp(process.env.TRAVO_WEB_CASES) : null;
    for (const [name, run] of cases) {
      if (!only || only.test(name)) await runCase(name, run);
    }
    onPhone = true;
    await page.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    for (const [name, run] of cases) {
      if (kPhoneCases.test(name) && (!only || only.test(name))) await runCase(`[phone 390x844] ${name}`, run);
    }
  },
});
