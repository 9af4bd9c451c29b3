// The page's own decisions, without a browser: node --test tests/web/
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {describe, test} from 'node:test';

const parts = createRequire(import.meta.url)('../../web/travo-page-parts.js');
const {kShift, kAlt, kCtrl, kAltGraph, kNumLock, kCapsLock} = parts;

// A KeyboardEvent as a browser makes it; `states` are the modifier states it reports.
function keyEvent(key, code, {shift = false, alt = false, ctrl = false, states = [], ...rest} = {}) {
  return {key, code, shiftKey: shift, altKey: alt, ctrlKey: ctrl, keyCode: 0, isComposing: false,
          getModifierState: (name) => states.includes(name), ...rest};
}

describe('key events', () => {
  test('AltGr types its character: the flag goes with Ctrl and Alt', () => {
    // AltGr-Q of a German keyboard.
    const altGrQ = keyEvent('@', 'KeyQ', {alt: true, ctrl: true, states: ['AltGraph']});
    assert.deepEqual(parts.keydownAction(altGrQ, true), {key: '@', code: 'KeyQ', flags: kAlt | kCtrl | kAltGraph});
    // Ctrl-Alt-Q itself has no AltGr.
    assert.equal(parts.keyFlags(keyEvent('q', 'KeyQ', {alt: true, ctrl: true})), kAlt | kCtrl);
    // AltGr held is no Alt for the status row.
    assert.equal(parts.lockFlags(altGrQ), 0);
  });

  test('the flags and locks each event reports', () => {
    const cases = [
      [keyEvent('A', 'KeyA', {shift: true}), kShift, 0],
      [keyEvent('m', 'KeyM', {alt: true}), kAlt, kAlt],
      [keyEvent('a', 'KeyA', {ctrl: true, states: ['NumLock', 'CapsLock']}), kCtrl, kNumLock | kCapsLock],
      [{key: 'a', code: 'KeyA'}, 0, 0],  // an old browser without getModifierState
    ];
    for (const [event, flags, locks] of cases) {
      assert.equal(parts.keyFlags(event), flags, event.key);
      assert.equal(parts.lockFlags(event), locks, event.key);
    }
  });

  test('what the document does with each key event', () => {
    const cases = [
      ['a letter', keyEvent('l', 'KeyL'), {key: 'l', code: 'KeyL', flags: 0}],
      ['a touch keyboard\'s Enter', keyEvent('Enter', ''), {key: 'Enter', code: '', flags: 0}],
      ['F11', keyEvent('F11', 'F11'), 'full-screen'],
      ['F11 with no place', keyEvent('F11', ''), 'full-screen'],
      ['F6', keyEvent('F6', 'F6'), 'switch-focus'],
      ['F12', keyEvent('F12', 'F12'), 'browser'],
      ['developer tools', keyEvent('I', 'KeyI', {ctrl: true, shift: true}), 'browser'],
      ['zoom', keyEvent('=', 'Equal', {ctrl: true}), 'browser'],
      ['reload', keyEvent('r', 'KeyR', {ctrl: true}), 'browser'],
      ['Ctrl-Alt-R is the program\'s', keyEvent('r', 'KeyR', {ctrl: true, alt: true}),
       {key: 'r', code: 'KeyR', flags: kCtrl | kAlt}],
      ['composing', keyEvent('c', 'KeyC', {isComposing: true}), 'browser'],
      ['Android\'s keys', keyEvent('Unidentified', '', {keyCode: 229}), 'browser'],
      ['an IME\'s key', keyEvent('Process', 'KeyC'), 'browser'],
      ['a keyCode 229 alone', keyEvent('c', 'KeyC', {keyCode: 229}), 'browser'],
      ['a dead key waits for its letter', keyEvent('Dead', 'BracketLeft'), 'drop'],
      ['a Mac\'s Option-E is Alt-E by its place', keyEvent('Dead', 'KeyE', {alt: true}),
       {key: 'Dead', code: 'KeyE', flags: kAlt}],
      ['an AltGr dead key waits for its letter', keyEvent('Dead', 'Equal', {alt: true, ctrl: true, states: ['AltGraph']}),
       'drop'],
    ];
    for (const [what, event, action] of cases) assert.deepEqual(parts.keydownAction(event, true), action, what);
    assert.equal(parts.keydownAction(keyEvent('l', 'KeyL'), false), 'browser', 'a control has the focus');
    assert.equal(parts.keydownAction(keyEvent('F6', 'F6'), false), 'switch-focus', 'F6 from a control');
  });

  test('the touch row\'s Alt goes with the next key only', () => {
    assert.equal(parts.withLatchedAlt(kShift, true), kShift | kAlt);
    assert.equal(parts.withLatchedAlt(kShift, false), kShift);
  });
});

describe('a touch keyboard\'s text', () => {
  // The keys typed by a run of events; the field as the browser would hold it.
  function typed(steps) {
    const text = new parts.TypedText();
    let field = '';
    const keys = [];
    for (const [kind, value, inputType] of steps) {
      if (kind === 'start') {
        text.compositionStarted();
      } else if (kind === 'update') {
        field = value;
        const result = text.input('insertCompositionText', true, field);
        keys.push(...result.keys);
        if (result.empty) field = '';
      } else if (kind === 'end') {
        field = value;
        keys.push(...text.compositionEnded(value, field));
        field = '';
      } else {
        field += value || '';
        const result = text.input(inputType || 'insertText', false, field);
        keys.push(...result.keys);
        if (result.empty) field = '';
      }
    }
    return keys.join('|');
  }

  test('a composed word is typed once, when committed', () => {
    assert.equal(typed([['start'], ['update', 'c'], ['update', 'ch'], ['update', 'cha'], ['update', 'chat'],
                        ['end', 'chat']]), 'c|h|a|t');
    // The browser's input event after the commit finds the field empty.
    assert.equal(typed([['start'], ['update', 'ça'], ['end', 'ça'], ['input', '', 'insertCompositionText']]), 'ç|a');
    // Autocorrect's changes before the commit count for nothing until it commits.
    assert.equal(typed([['start'], ['update', 'teh'], ['update', 'the'], ['end', 'the'], ['input', ' ']]), 't|h|e| ');
  });

  test('text, line ends and deletions outside a composition', () => {
    assert.equal(typed([['input', 'ü'], ['input', 'ab']]), 'ü|a|b');
    assert.equal(typed([['input', '', 'insertLineBreak'], ['input', '', 'insertParagraph']]), 'Enter|Enter');
    assert.equal(typed([['input', '', 'deleteContentBackward']]), 'Backspace');
    // A composition whose end never came does not swallow what is typed next.
    assert.equal(typed([['start'], ['update', 'ch'], ['input', 'x']]), 'c|h|x');
  });
});

describe('the touch row', () => {
  test('shows by itself on a finger\'s screen, and as the Keys button chose on any', () => {
    const cases = [
      [{coarsePointer: true, touched: false, chosen: null}, true],
      [{coarsePointer: false, touched: true, chosen: null}, true],
      [{coarsePointer: false, touched: false, chosen: null}, false],
      [{coarsePointer: false, touched: false, chosen: 'on'}, true],
      [{coarsePointer: true, touched: true, chosen: 'off'}, false],
    ];
    for (const [state, shown] of cases) assert.equal(parts.touchRowShown(state), shown, JSON.stringify(state));
  });
});

describe('stored choices and imported names', () => {
  test('the code page: the address first, then the browser\'s last choice', () => {
    const address = new URLSearchParams('codepage=866');
    assert.deepEqual(parts.askedCodePage(address, '737'), {number: '866', from: 'The address asks for'});
    assert.deepEqual(parts.askedCodePage(new URLSearchParams(''), '737'),
                     {number: '737', from: 'This browser last chose'});
    assert.equal(parts.askedCodePage(new URLSearchParams(''), null), null);
  });

  test('sound is off by the address or by the last choice', () => {
    assert.equal(parts.soundWanted(new URLSearchParams(''), null), true);
    assert.equal(parts.soundWanted(new URLSearchParams('sound=off'), 'on'), false);
    assert.equal(parts.soundWanted(new URLSearchParams(''), 'off'), false);
  });

  test('what an imported file becomes', () => {
    assert.deepEqual(parts.importPlan('french.lst'), {copy: 'FRENCH.LST'});
    assert.deepEqual(parts.importPlan('Keys.Alt'), {copy: 'KEYS.ALT'});
    assert.deepEqual(parts.importPlan('pets.tsv'), {convert: true});
    assert.deepEqual(parts.importPlan('PETS.CSV'), {convert: true});
    for (const name of ['words.kvtml', 'mnemo.CARDS', 'deck.apkg']) assert.deepEqual(parts.importPlan(name), {convert: true});
    assert.match(parts.importPlan('much too long.lst').refused, /up to 8 letters/);
    assert.match(parts.importPlan('../x.lst').refused, /up to 8 letters/);
    assert.match(parts.importPlan('notes.docx').refused, /\.tsv, \.csv or \.txt/);
    assert.equal(parts.isDriveFile('STATES.SET'), true);
    assert.equal(parts.isDriveFile('README'), false);
  });

  test('a file on a drive keeps the name it has there, whatever its case', () => {
    assert.equal(parts.driveFileName(['french.lst', 'PETS.LST'], 'FRENCH.LST'), 'french.lst');
    assert.equal(parts.driveFileName(['PETS.LST'], 'NEW.LST'), 'NEW.LST');
  });

  test('the import\'s choices become its options, and its report speaks of the choices', () => {
    assert.deepEqual(parts.importArguments('/in/a.tsv', new Set()), ['import', '/in/a.tsv']);
    assert.deepEqual(parts.importArguments('/in/a.tsv', new Set(['import-force', 'import-skip', 'import-header'])),
                     ['import', '/in/a.tsv', '--skip', '--header', '--force']);
    const refused = 'travo import: 1 line with problems, 2 lines fine; nothing written (--skip writes the fine ' +
                    'lines, --translit replaces characters code page 437 lacks)';
    assert.equal(parts.inPageWords(refused), 'travo import: 1 line with problems, 2 lines fine; nothing written ' +
                 '(tick "Skip bad lines" to import the fine lines, tick "Transliterate" to replace characters code ' +
                 'page 437 lacks)');
    const titles = 'w.tsv:1: "Word" and "Meaning" look like column titles; --header skips the first line';
    assert.match(parts.inPageWords(titles), /tick "The first line is a header" to leave it out$/);
    assert.equal(parts.suspectsHeader(titles), true);
    assert.equal(parts.suspectsHeader('w.tsv:1: if this line holds column titles, --header skips it'), true);
    assert.equal(parts.suspectsHeader(refused), false);
    // The page takes every deck of an Anki package: the command is named for one.
    assert.equal(parts.inPageWords('d.apkg: holds 2 decks, all taken: "A" (1), "B" (1); --deck NAME takes one'),
                 'd.apkg: holds 2 decks, all taken: "A" (1), "B" (1); travo import --deck NAME on a computer takes one');
    // Every choice the report names is one the page offers.
    const labels = new Set(parts.kImportChoices.map(({label}) => label));
    for (const text of [refused, titles, 'FRENCH.LST exists; --force replaces it']) {
      const named = [...parts.inPageWords(text).matchAll(/tick "([^"]+)"/g)].map((found) => found[1]);
      assert.ok(named.length > 0 && named.every((label) => labels.has(label)), text);
      assert.doesNotMatch(parts.inPageWords(text), /--(skip|translit|header|force)/, text);
    }
  });
});

describe('the screen\'s frames', () => {
  // A frame laid out by hand as the program writes it, `offset` bytes into a
  // bigger buffer as the program's memory holds it.
  function programFrame(palette, frameParts, offset) {
    const header = 4 * (1 + 16 + 4 * frameParts.length);
    const size = header + frameParts.reduce((sum, {colours}) => sum + colours.length, 0);
    const memory = new ArrayBuffer(offset + size + 8);
    const view = new DataView(memory, offset);
    view.setUint32(0, frameParts.length, true);
    palette.forEach((colour, i) => view.setUint32(4 + 4 * i, colour, true));
    let at = header;
    frameParts.forEach(({x, y, width, height, colours}, i) => {
      [x, y, width, height].forEach((value, j) => view.setUint32(4 * (17 + 4 * i + j), value, true));
      new Uint8Array(memory, offset + at, colours.length).set(colours);
      at += colours.length;
    });
    return new Uint8Array(memory, offset, size);
  }
  // Black, blue, ..., as the canvas's bytes (red, green, blue, opaque) read little-endian.
  const palette = Array.from({length: 16}, (_, i) => (0xFF000000 | (i * 0x10) | (i << 8) | ((255 - i) << 16)) >>> 0);
  const clock = {x: 9, y: 72, width: 3, height: 2, colours: Uint8Array.from([1, 2, 3, 4, 5, 15])};
  const marquee = {x: 162, y: 328, width: 2, height: 1, colours: Uint8Array.from([14, 0])};

  test('the parts of a frame, their places and their colours, as the program wrote them', () => {
    const frame = parts.readFrame(programFrame(palette, [clock, marquee], 12));
    assert.deepEqual([...frame.palette], palette);
    assert.deepEqual(frame.parts.map(({x, y, width, height, colours}) => [x, y, width, height, [...colours]]),
                     [[9, 72, 3, 2, [1, 2, 3, 4, 5, 15]], [162, 328, 2, 1, [14, 0]]]);
    // Each pixel in the palette's colour, red, green, blue and opaque.
    const rgba = parts.partRgba(frame.parts[1], frame.palette);
    assert.deepEqual([...rgba], [0xE0, 14, 241, 255, 0x00, 0, 255, 255]);
    assert.equal(parts.partRgba(frame.parts[0], frame.palette).length, 6 * 4);
  });

  test('a frame the page makes of its picture reads as the program\'s', () => {
    const made = parts.makeFrame(Uint32Array.from(palette), [clock, marquee]);
    assert.deepEqual([...made], [...programFrame(palette, [clock, marquee], 0)]);
    const whole = {x: 0, y: 0, width: 4, height: 3, colours: Uint8Array.from({length: 12}, (_, i) => i)};
    const read = parts.readFrame(parts.makeFrame(Uint32Array.from(palette), [whole])).parts;
    assert.deepEqual(read.map(({width, height, colours}) => [width, height, [...colours]]),
                     [[4, 3, [...whole.colours]]]);
  });
});
