'use strict';
// The flash-card programs' own files for the page's import: KVTML (KWordQuiz,
// Parley) and Mnemosyne's .cards, read with the browser's XML parser and
// DecompressionStream, and Anki's packages, unzipped here and read by the
// module anki-reader.js (SQLite and zstd, with the importer's own rules for
// the notes), loaded at the first package. The cards go to the program as a
// page deck (records ended by U+001E, fields parted by U+001F), which its
// importer turns into a list by the same rules and reports as `travo import`.
// Under node the parts without a browser run in tests/web/deck_reader.test.mjs.

(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else root.travoDeckReader = make();
})(typeof self !== 'undefined' ? self : this, () => {
  const kMark = '\x1Etravo page deck 1\x1E';
  const kCardsXml = 'cards.xml';
  const kLargestCardsXml = 256 * 1024 * 1024;
  const kLargestCollection = 256 * 1024 * 1024;
  const kAnkiCollections = ['collection.anki21b', 'collection.anki21', 'collection.anki2'];
  const kHighestTranslation = 100;
  const kKvtmlGenerator = 'travo';
  const kDeletedFact = '18';

  const latin1 = (bytes) => {
    let text = '';
    for (let at = 0; at < bytes.length; at += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    }
    return text;
  };

  function looksLikeKvtml(bytes) {
    const start = latin1(bytes.subarray(0, 4096));
    const first = start.search(/[^ \t\r\n\xEF\xBB\xBF]/);
    return start.includes('<kvtml') && (start.includes('<?xml') || (first >= 0 && first === start.indexOf('<')));
  }

  const isSqlite = (bytes) => latin1(bytes.subarray(0, 16)) === 'SQLite format 3\0';

  const isZip = (bytes) => bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 3 &&
                           bytes[3] === 4;

  // ---- Zip: the central directory, and a member unpacked ----
  // The members by name: {method, flags, crc, packed, size, offset}. Throws
  // the problem, as the importer words it after the file's name.
  function zipDirectory(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;
    for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 65535); at--) {
      if (view.getUint32(at, true) === 0x06054b50) {
        end = at;
        break;
      }
    }
    if (end < 0) throw new Error('is a damaged zip archive (no central directory)');
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const members = new Map();
    for (let i = 0; i < count; i++) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) {
        throw new Error('is a damaged zip archive (a damaged central directory)');
      }
      const nameLength = view.getUint16(at + 28, true);
      const skip = nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      if (at + 46 + skip > bytes.length) throw new Error('is a damaged zip archive (a damaged central directory)');
      const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
      members.set(name, {
        flags: view.getUint16(at + 8, true), method: view.getUint16(at + 10, true),
        crc: view.getUint32(at + 16, true), packed: view.getUint32(at + 20, true),
        size: view.getUint32(at + 24, true), offset: view.getUint32(at + 42, true),
      });
      at += 46 + skip;
    }
    return members;
  }

  const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();
  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  async function unzip(bytes, name, member, largest) {
    const damaged = (why) => new Error('has a damaged ' + name + ' (' + why + ')');
    if (member.size > largest || member.size === 0xffffffff) {
      throw new Error('holds a ' + name + ' of ' + member.size + ' bytes, more than any word list needs');
    }
    if (member.flags & 1) throw new Error('cannot unpack its ' + name + ' (it is encrypted)');
    if (member.method !== 0 && member.method !== 8) {
      throw new Error('cannot unpack its ' + name + ' (compression method ' + member.method + ')');
    }
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const at = member.offset;
    if (at + 30 > bytes.length || view.getUint32(at, true) !== 0x04034b50) throw damaged('no local header');
    const start = at + 30 + view.getUint16(at + 26, true) + view.getUint16(at + 28, true);
    if (start + member.packed > bytes.length) throw damaged('it ends too soon');
    const packed = bytes.subarray(start, start + member.packed);
    let unpacked = packed;
    if (member.method === 8) {
      try {
        const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
        unpacked = new Uint8Array(await new Response(stream).arrayBuffer());
      } catch (error) {
        throw damaged('its compressed data is damaged');
      }
    }
    if (unpacked.length !== member.size || crc32(unpacked) !== member.crc) throw damaged('CRC error');
    return unpacked;
  }

  // ---- XML: the text, where each start tag stands, the walk ----
  // The document as text, or throws as the importer words an XML fault.
  function xmlText(bytes) {
    const fault = (line, why) => new Error('is not well-formed XML (line ' + line + ': ' + why + ')');
    let encoding = 'utf-8';
    if (bytes[0] === 0xff && bytes[1] === 0xfe) encoding = 'utf-16le';
    else if (bytes[0] === 0xfe && bytes[1] === 0xff) encoding = 'utf-16be';
    else {
      const declared = /^\s*<\?xml[^>]*?encoding\s*=\s*["']([^"']*)["']/.exec(latin1(bytes.subarray(0, 512)));
      const name = declared ? declared[1].toLowerCase() : 'utf-8';
      if (name === 'iso-8859-1' || name === 'latin1') return latin1(bytes);
      if (name !== 'utf-8' && name !== 'us-ascii') throw fault(1, 'unknown encoding');
    }
    try {
      return new TextDecoder(encoding, {fatal: true}).decode(bytes);
    } catch (error) {
      const lenient = new TextDecoder(encoding).decode(bytes);
      throw fault(lineBreaks(lenient.slice(0, lenient.indexOf('\uFFFD'))) + 1, 'not well-formed (invalid token)');
    }
  }

  const lineBreaks = (text) => (text.match(/\r\n?|\n/g) || []).length;

  // The line of each start tag, in the document's order; throws for entities
  // declared in the document, which a vocabulary file never needs.
  function startTagLines(text) {
    const lines = [];
    const markup = /<!--[\s\S]*?-->|<!\[CDATA\[[\s\S]*?\]\]>|<\?[\s\S]*?\?>|<!DOCTYPE(?:[^[>]|\[[\s\S]*?\])*>|<[^\s/!?<>]/g;
    let line = 1;
    let counted = 0;
    for (let found; (found = markup.exec(text));) {
      if (found[0].startsWith('<!DOCTYPE') && found[0].includes('<!ENTITY')) {
        throw new Error('declares XML entities of its own, which a vocabulary file never needs');
      }
      if (found[0].length !== 2) continue;
      line += lineBreaks(text.slice(counted, found.index));
      counted = found.index;
      lines.push(line);
    }
    return lines;
  }

  // The parsed document, or throws the parser's fault.
  function parse(text) {
    const document = new DOMParser().parseFromString(text, 'application/xml');
    const error = document.getElementsByTagName('parsererror')[0];
    if (!error) return document;
    const said = error.textContent;
    const line = /line (\d+)/.exec(said);
    const why = /line \d+ at column \d+: ([^\n]*)/.exec(said);
    throw new Error('is not well-formed XML (line ' + (line ? line[1] : '1') + ': ' +
                    (why ? why[1].trim() : 'not well-formed') + ')');
  }

  // Calls the handler's start(name, attribute, line), text(text) and
  // end(name) as a streaming XML reader would.
  function walk(document, lines, handler) {
    let index = 0;
    const visit = (element) => {
      const line = lines.length ? lines[Math.min(index, lines.length - 1)] : 0;
      index++;
      handler.start(element.tagName, (name) => element.getAttribute(name) || '', line);
      for (let child = element.firstChild; child; child = child.nextSibling) {
        if (child.nodeType === 1) visit(child);
        else if (child.nodeType === 3 || child.nodeType === 4) handler.text(child.data);
      }
      handler.end(element.tagName);
    };
    visit(document.documentElement);
  }

  const counted = (count, one, many) => count + ' ' + (count === 1 ? one : many);

  // ---- KVTML 2.0 and 1.x: field i of a card is translation i ----
  function kvtmlHandler(deck) {
    const stack = [];
    let inEntry = false, inText = false, inGenerator = false;
    let translation = -1, identifier = -1, text = '';
    let lessons = 0, grades = 0, comments = 0;
    const id = (value) => (/^-?\d+$/.test(value) && Number(value) >= 0 ? Number(value) : -1);
    return {
      start(name, attribute, line) {
        const parent = stack.length ? stack[stack.length - 1] : '';
        stack.push(name);
        if (name === 'entry' && parent === 'entries') {
          deck.cards.push({line, fields: []});
          inEntry = true;
        } else if (name === 'translation' && inEntry) {
          translation = id(attribute('id'));
        } else if (name === 'text' && parent === 'translation' && inEntry && translation >= 0) {
          text = '';
          inText = true;
        } else if (name === 'grade' && inEntry) {
          grades++;
        } else if (name === 'comment' && inEntry) {
          comments++;
        } else if (name === 'container' && stack.includes('lessons')) {
          lessons++;
        } else if (name === 'e' && parent === 'kvtml') {
          deck.cards.push({line, fields: []});
          inEntry = true;
          translation = -1;
        } else if ((name === 'o' || name === 't') && inEntry && parent === 'e') {
          translation = name === 'o' ? 0 : Math.max(1, deck.cards[deck.cards.length - 1].fields.length);
          if (attribute('g')) grades++;
          if (attribute('r')) comments++;
          text = '';
          inText = true;
        } else if (name === 'desc' && parent === 'lesson') {
          lessons++;
        } else if (name === 'generator' && parent === 'information') {
          text = '';
          inText = inGenerator = true;
        } else if (name === 'identifier' && parent === 'identifiers') {
          identifier = id(attribute('id'));
        } else if (name === 'name' && parent === 'identifier' && identifier >= 0) {
          text = '';
          inText = true;
        }
      },
      end(name) {
        if (inText && (name === 'text' || name === 'o' || name === 't')) {
          inText = false;
          if (translation >= 0 && translation <= kHighestTranslation && deck.cards.length) {
            const fields = deck.cards[deck.cards.length - 1].fields;
            while (fields.length <= translation) fields.push('');
            fields[translation] = text;
          }
        } else if (inGenerator && name === 'generator') {
          inText = inGenerator = false;
          deck.continuedAlternates = text === kKvtmlGenerator;
        } else if (inText && name === 'name') {
          inText = false;
          if (identifier <= kHighestTranslation) {
            while (deck.fieldNames.length <= identifier) deck.fieldNames.push('');
            deck.fieldNames[identifier] = text;
          }
        }
        if (name === 'entry' || name === 'e') inEntry = false;
        if (name === 'translation') translation = -1;
        stack.pop();
      },
      text(more) {
        if (inText) text += more;
      },
      finish() {
        const parts = [[lessons, 'lesson', 'lessons'], [grades, 'grade', 'grades'], [comments, 'comment', 'comments']]
          .filter(([count]) => count > 0).map((part) => counted(...part));
        if (parts.length) deck.leftOut.push(parts.join(', ') + ' left out: a word list keeps only the words');
      },
    };
  }

  // ---- Mnemosyne's cards.xml: the front and the back, or the meaning ----
  function cardsHandler(deck) {
    let depth = 0, inLog = false, hasFront = false, line = 0, field = null, otherFields = 0;
    let fields = {};
    return {
      start(name, attribute, at) {
        depth++;
        if (name === 'log' && depth === 2) {
          inLog = attribute('type') !== kDeletedFact;
          fields = {f: '', b: '', m_1: ''};
          line = at;
          hasFront = false;
        } else if (inLog && depth === 3) {
          field = name === 'f' || name === 'b' || name === 'm_1' ? name : null;
          if (name === 'f') hasFront = true;
          if (name === 'p_1' || name === 'n') otherFields++;
        }
      },
      end(name) {
        if (depth === 3) field = null;
        if (name === 'log' && depth === 2 && inLog && hasFront) {
          deck.cards.push({line, fields: [fields.f, fields.b || fields.m_1]});
        }
        if (depth === 2) inLog = false;
        depth--;
      },
      text(more) {
        if (field) fields[field] += more;
      },
      finish() {
        if (otherFields > 0) {
          deck.leftOut.push(otherFields + ' pronunciation and note ' + (otherFields === 1 ? 'field' : 'fields') +
                            ' left out: a word list keeps a word and its alternate');
        }
      },
    };
  }

  function readXml(bytes, makeHandler, deck, parseXml) {
    const text = xmlText(bytes);
    const lines = startTagLines(text);
    const handler = makeHandler(deck);
    walk(parseXml(text), lines, handler);
    handler.finish();
  }

  // ---- Anki: the collection read by the module ----
  // The module, loaded once; a build without it leaves a script that says why.
  let ankiReaderLoad = null;
  const ankiReader = () => ankiReaderLoad || (ankiReaderLoad = new Promise((resolve, reject) => {
    const fail = (why) => {
      ankiReaderLoad = null;  // tried again at the next package
      reject(new Error('is an Anki package, and ' + why + '; travo import on a computer reads it'));
    };
    const script = Object.assign(document.createElement('script'), {src: 'anki-reader.js'});
    script.onload = () => {
      if (self.travoAnkiReaderMissing) fail(self.travoAnkiReaderMissing);
      else self.travoAnkiReader().then(resolve, () => fail('the page\'s reader of Anki packages did not start'));
    };
    script.onerror = () => fail('the page\'s reader of Anki packages (anki-reader.js) did not load');
    document.head.append(script);
  }));

  // The page deck of collection `member`'s bytes, as the module makes it.
  async function ankiDeck(collection, member, choice, loadReader) {
    const reader = await loadReader();
    const held = [];
    const bytesAt = (bytes) => {
      const at = reader._malloc(Math.max(1, bytes.length));
      held.push(at);
      reader.HEAPU8.set(bytes, at);
      return at;
    };
    const textAt = (text) => bytesAt(new TextEncoder().encode(text + '\0'));
    let deck = null;
    reader.deckDone = (bytes) => {
      deck = bytes;
    };
    try {
      reader._travo_anki_deck(bytesAt(collection), collection.length, textAt(member),
                              textAt((choice.fields || []).join(',')), textAt(choice.deck || ''));
    } catch (error) {
      ankiReaderLoad = null;  // a module that stopped is not used again, nor its memory
      throw new Error('cannot be read: ' + (error.message || error));
    }
    for (const at of held) reader._free(at);
    if (!deck) throw new Error('cannot be read: the reader of Anki packages gave no answer');
    return deck;
  }

  // ---- The page deck ----
  const clean = (text) => String(text).replace(/[\x1E\x1F]/g, ' ');
  function pageDeckText(kind, deck) {
    const records = [['deck', kind, deck.where, deck.html ? '1' : '0', deck.continuedAlternates ? '1' : '0']];
    if (deck.fieldNames.length) records.push(['names', ...deck.fieldNames]);
    for (const line of deck.leftOut) records.push(['left', line]);
    if (deck.failure) records.push(['failure', deck.failure]);
    else for (const card of deck.cards) records.push(['card', String(card.line), ...card.fields]);
    return kMark + records.map((fields) => fields.map(clean).join('\x1F') + '\x1E').join('');
  }

  async function ankiDeckOrFailure(collection, member, choice, loadReader) {
    try {
      return await ankiDeck(collection, member, choice, loadReader);
    } catch (error) {
      const deck = emptyDeck(true);
      deck.where = 'note';
      deck.failure = error.message;
      return new TextEncoder().encode(pageDeckText('anki', deck));
    }
  }

  const emptyDeck = (html) => ({cards: [], fieldNames: [], leftOut: [], failure: '', html, continuedAlternates: false,
                                where: 'line'});

  // The page deck of a program's file the program cannot read in the page, as
  // bytes; null for a file the program reads itself (text, a list). `choice`
  // is an Anki package's {fields: ['Front', 'Back'], deck: 'French'};
  // `loadAnkiReader` gives the module that reads its collection.
  async function pageDeck(bytes, parseXml = parse, {choice = {}, loadAnkiReader = ankiReader} = {}) {
    const anki = (collection, member) => ankiDeckOrFailure(collection, member, choice, loadAnkiReader);
    if (isSqlite(bytes)) return anki(bytes, 'collection.anki2');
    if (isZip(bytes)) {
      const deck = emptyDeck(true);
      let kind = 'cards';
      try {
        const members = zipDirectory(bytes);
        const collection = kAnkiCollections.find((name) => members.has(name));
        if (collection) {
          kind = 'anki';
          deck.where = 'note';
          const unzipped = await unzip(bytes, collection, members.get(collection), kLargestCollection);
          return await anki(unzipped, collection);
        } else if (!members.has(kCardsXml)) {
          deck.failure = 'is a zip archive that holds neither an Anki collection nor Mnemosyne\'s cards.xml';
        } else {
          const xml = await unzip(bytes, kCardsXml, members.get(kCardsXml), kLargestCardsXml);
          try {
            readXml(xml, cardsHandler, deck, parseXml);
          } catch (error) {
            throw new Error('has a cards.xml that ' + error.message);
          }
        }
      } catch (error) {
        deck.cards = [];
        deck.leftOut = [];
        deck.failure = error.message;
      }
      return new TextEncoder().encode(pageDeckText(kind, deck));
    }
    if (!looksLikeKvtml(bytes)) return null;
    const deck = emptyDeck(false);
    try {
      readXml(bytes, kvtmlHandler, deck, parseXml);
    } catch (error) {
      deck.failure = error.message;
    }
    return new TextEncoder().encode(pageDeckText('kvtml', deck));
  }

  return {looksLikeKvtml, isSqlite, isZip, zipDirectory, unzip, crc32, xmlText, startTagLines, pageDeckText, pageDeck};
});
