'use strict';
// The decisions of the page's script that need no browser: which key a key
// event is, what a touch keyboard typed, when the touch row shows, what the
// stored choices and imported names mean. travo-page.js wires them to the
// page; tests/web/page_parts.test.mjs runs them under node.

(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else root.travoPageParts = make();
})(typeof self !== 'undefined' ? self : this, () => {
  // The flags of a key and of the lock state, as the program reads them.
  const kShift = 1, kAlt = 2, kCtrl = 4, kAltGraph = 8, kNumLock = 16, kCapsLock = 32;

  const held = (event, name) => Boolean(event.getModifierState && event.getModifierState(name));

  function keyFlags(event) {
    let flags = 0;
    if (event.shiftKey) flags |= kShift;
    if (event.altKey) flags |= kAlt;
    if (event.ctrlKey) flags |= kCtrl;
    // AltGr comes as Ctrl and Alt too: the program types its character.
    if (held(event, 'AltGraph')) flags |= kAltGraph;
    return flags;
  }

  // The locks, and Alt held alone (the program shows it on the status row).
  function lockFlags(event) {
    let locks = 0;
    if (held(event, 'NumLock')) locks |= kNumLock;
    if (held(event, 'CapsLock')) locks |= kCapsLock;
    if (event.altKey && !held(event, 'AltGraph')) locks |= kAlt;
    return locks;
  }

  const kBrowserCodes = new Set(['F11', 'F12']);

  // What the document does with a keydown: 'full-screen', 'switch-focus'
  // (between the screen and the controls), 'browser' (left to the browser or
  // to the input event), 'drop' (kept from the browser, no key), or the key
  // for the program as {key, code, flags}.
  function keydownAction(event, screenFocused) {
    if (event.code === 'F11' || (event.key === 'F11' && !event.code)) return 'full-screen';
    if (event.code === 'F6') return 'switch-focus';
    if (!screenFocused || kBrowserCodes.has(event.code)) return 'browser';
    // Developer tools and the browser's zoom stay the browser's.
    if (event.ctrlKey && event.shiftKey && ['KeyI', 'KeyJ', 'KeyC'].includes(event.code)) return 'browser';
    if (event.ctrlKey && !event.altKey && ['Equal', 'Minus', 'Digit0', 'KeyR'].includes(event.code)) return 'browser';
    // A touch keyboard's keys and compositions arrive as text through the input event.
    if (event.isComposing || event.key === 'Process' || event.key === 'Unidentified' || event.keyCode === 229) {
      return 'browser';
    }
    const flags = keyFlags(event);
    if (event.key === 'Dead') {
      // A Mac's Option letters are dead keys: with Alt the key goes by its place, as on a PC.
      if ((flags & kAlt) && !(flags & kAltGraph) && event.code) return {key: 'Dead', code: event.code, flags};
      return 'drop';
    }
    return {key: event.key, code: event.code, flags};
  }

  // With the touch row's Alt latched, the next key comes with Alt.
  function withLatchedAlt(flags, latched) { return latched ? flags | kAlt : flags; }

  // What a touch keyboard types into the screen's input, as keys. A keyboard
  // that composes (Android's do, for prediction) shows "c", "ch", "cha" in the
  // field before it commits "chat": only the committed text is typed, once.
  // The field is emptied after each take, so it holds only what is new.
  class TypedText {
    constructor() { this.composing = false; }

    compositionStarted() { this.composing = true; }

    // The keys of the text committed, composed (a letter and its mark as one);
    // the caller empties the field.
    compositionEnded(data, fieldValue) {
      this.composing = false;
      return [...(fieldValue || data || '').normalize('NFC')];
    }

    // The keys of an input event: {keys, empty} with `empty` true when the
    // caller is to empty the field (never mid-composition: the keyboard owns it then).
    input(inputType, isComposing, fieldValue) {
      if (isComposing || (this.composing && inputType === 'insertCompositionText')) return {keys: [], empty: false};
      // A composition that ended without its event (the field lost the focus) ends here.
      this.composing = false;
      if (inputType === 'deleteContentBackward') return {keys: ['Backspace'], empty: true};
      if (inputType === 'insertLineBreak' || inputType === 'insertParagraph') return {keys: ['Enter'], empty: true};
      return {keys: [...(fieldValue || '').normalize('NFC')], empty: true};
    }
  }

  // The key row shows by itself where the pointer is a finger; the "Keys"
  // button's choice, once made, holds on any device.
  function touchRowShown({coarsePointer, touched, chosen}) {
    if (chosen === 'on') return true;
    if (chosen === 'off') return false;
    return Boolean(coarsePointer || touched);
  }

  // The code page to start on: the address's ?codepage=N, else the one this
  // browser last chose, else none (the program's own).
  function askedCodePage(query, stored) {
    if (query.has('codepage')) return {number: query.get('codepage'), from: 'The address asks for'};
    if (stored) return {number: stored, from: 'This browser last chose'};
    return null;
  }

  function soundWanted(query, remembered) { return query.get('sound') !== 'off' && remembered !== 'off'; }

  // The sample files a first visit puts on drive C:.
  const isDriveFile = (name) => /\.(lst|alt|set)$/i.test(name);

  const kDosName = /^[A-Z0-9_$~!#%&'@^`{}()-]{1,8}$/;
  const kText = /\.(tsv|csv|txt|kvtml|cards|apkg|colpkg)$/i;

  // What an imported file becomes: {copy: 'NAME.LST'} for a list, profile or
  // key table taken as it is, {convert: true} for word pairs in text, or
  // {refused: why}.
  function importPlan(fileName) {
    if (isDriveFile(fileName)) {
      const stem = fileName.replace(/\.[^.]*$/, '').toUpperCase();
      if (!kDosName.test(stem)) {
        return {refused: fileName + ': a list, profile or key table needs a name of up to 8 letters or digits.'};
      }
      return {copy: stem + fileName.slice(-4).toUpperCase()};
    }
    if (kText.test(fileName)) return {convert: true};
    return {refused: fileName + ': the trainer takes .LST, .ALT and .SET files as they are, and word pairs in ' +
                     '.tsv, .csv or .txt files (UTF-8), KVTML files and Mnemosyne\'s .cards.'};
  }

  // The choices beside the import's file input, as `travo import` takes them.
  const kImportChoices = [
    {id: 'import-skip', option: '--skip', label: 'Skip bad lines'},
    {id: 'import-translit', option: '--translit', label: 'Transliterate'},
    {id: 'import-header', option: '--header', label: 'The first line is a header'},
    {id: 'import-force', option: '--force', label: 'Replace an existing list'},
  ];

  // The command's words for the choices ticked (`ticked` holds their ids).
  function importArguments(input, ticked) {
    return ['import', input, ...kImportChoices.filter(({id}) => ticked.has(id)).map(({option}) => option)];
  }

  // An import's report in the page's words: the choices to tick, not the
  // command line's options.
  function inPageWords(report) {
    const tick = (label) => 'tick "' + label + '"';
    return report
      .replace(/--skip writes the fine lines/g, tick('Skip bad lines') + ' to import the fine lines')
      .replace(/for --skip would/g, 'for "Skip bad lines" would')
      .replace(/--translit replaces characters/g, tick('Transliterate') + ' to replace characters')
      .replace(/--header skips (the first line|it)/g, tick('The first line is a header') + ' to leave it out')
      .replace(/--force replaces it/g, tick('Replace an existing list') + ' to replace it')
      .replace(/; --deck NAME takes one/g, '; travo import --deck NAME on a computer takes one')
      .replace(/--separator names the separator/g, 'a first line "#separator: tab" (or comma, semicolon...) ' +
               'names the separator');
  }

  // Whether the importer thinks the first line holds column titles.
  const suspectsHeader = (report) => /look like column titles|if this line holds column titles/.test(report);

  // The name a drive already gives `wanted`: names match without regard to
  // case, as the program matches them.
  function driveFileName(names, wanted) {
    return names.find((name) => name.toUpperCase() === wanted) || wanted;
  }

  // A frame of the screen as the program sends it: its number of parts, the
  // palette's 16 colours as the canvas's bytes (red, green, blue, opaque) in a
  // little-endian word each, each part's x, y, width and height, all 32-bit
  // words, then each part's pixels, a byte each naming a colour. `bytes` is a
  // Uint8Array starting at a multiple of 4. The parts' colours are views of it.
  const kPaletteSize = 16;
  function readFrame(bytes) {
    const words = (count) => new Uint32Array(bytes.buffer, bytes.byteOffset, count);
    const count = words(1)[0];
    const header = words(1 + kPaletteSize + 4 * count);
    const palette = header.slice(1, 1 + kPaletteSize);
    const frameParts = [];
    for (let i = 0, at = header.byteLength; i < count; i++) {
      const [x, y, width, height] = header.subarray(1 + kPaletteSize + 4 * i, 5 + kPaletteSize + 4 * i);
      frameParts.push({x, y, width, height, colours: bytes.subarray(at, at + width * height)});
      at += width * height;
    }
    return {palette, parts: frameParts};
  }

  // A frame of `frameParts` ({x, y, width, height, colours}) in `palette`, as readFrame reads it.
  function makeFrame(palette, frameParts) {
    const headerWords = 1 + kPaletteSize + 4 * frameParts.length;
    const pixels = frameParts.reduce((sum, part) => sum + part.width * part.height, 0);
    const bytes = new Uint8Array(headerWords * 4 + pixels);
    const header = new Uint32Array(bytes.buffer, 0, headerWords);
    header[0] = frameParts.length;
    header.set(palette, 1);
    let at = headerWords * 4;
    frameParts.forEach((part, i) => {
      header.set([part.x, part.y, part.width, part.height], 1 + kPaletteSize + 4 * i);
      bytes.set(part.colours.subarray(0, part.width * part.height), at);
      at += part.width * part.height;
    });
    return bytes;
  }

  // A part's pixels as an ImageData's bytes.
  function partRgba(part, palette) {
    const rgba = new Uint8ClampedArray(part.colours.length * 4);
    const pixels = new Uint32Array(rgba.buffer);
    for (let i = 0; i < part.colours.length; i++) pixels[i] = palette[part.colours[i] & 15];
    return rgba;
  }

  return {
    readFrame, makeFrame, partRgba,
    kShift, kAlt, kCtrl, kAltGraph, kNumLock, kCapsLock,
    keyFlags, lockFlags, keydownAction, withLatchedAlt, TypedText, touchRowShown,
    askedCodePage, soundWanted, isDriveFile, importPlan, driveFileName,
    kImportChoices, importArguments, inPageWords, suspectsHeader,
  };
});
