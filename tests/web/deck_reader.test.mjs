// The page's reading of the flash-card programs' files, without a browser:
// node --test tests/web/
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {describe, test} from 'node:test';
import zlib from 'node:zlib';

const reader = createRequire(import.meta.url)('../../web/deck-reader.js');

// A zip archive of `members` ({name, text, stored}), as zip programs write it.
function zip(members) {
  const locals = [];
  const central = [];
  let offset = 0;
  for (const {name, text, stored = false, crc} of members) {
    const data = Buffer.from(text);
    const packed = stored ? data : zlib.deflateRawSync(data);
    const nameBytes = Buffer.from(name);
    const head = Buffer.alloc(30);
    head.writeUInt32LE(0x04034b50, 0);
    head.writeUInt16LE(stored ? 0 : 8, 8);
    head.writeUInt32LE(crc ?? zlib.crc32?.(data) ?? reader.crc32(data), 14);
    head.writeUInt32LE(packed.length, 18);
    head.writeUInt32LE(data.length, 22);
    head.writeUInt16LE(nameBytes.length, 26);
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE(stored ? 0 : 8, 10);
    head.copy(entry, 16, 14, 26);
    entry.writeUInt16LE(nameBytes.length, 28);
    entry.writeUInt32LE(offset, 42);
    locals.push(head, nameBytes, packed);
    central.push(entry, nameBytes);
    offset += head.length + nameBytes.length + packed.length;
  }
  const directory = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(members.length, 8);
  end.writeUInt16LE(members.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return new Uint8Array(Buffer.concat([...locals, directory, end]));
}

// The records of a page deck, each as its fields.
const records = (bytes) => Buffer.from(bytes).toString('utf8').split('\x1E').slice(2, -1).map((r) => r.split('\x1F'));

describe('zip archives', () => {
  test('members stored and deflated unpack to their bytes', async () => {
    const bytes = zip([{name: 'media', text: '{}', stored: true}, {name: 'cards.xml', text: 'é'.repeat(5000)}]);
    const members = reader.zipDirectory(bytes);
    assert.deepEqual([...members.keys()], ['media', 'cards.xml']);
    const text = new TextDecoder().decode(await reader.unzip(bytes, 'cards.xml', members.get('cards.xml'), 1e6));
    assert.equal(text, 'é'.repeat(5000));
    assert.equal(new TextDecoder().decode(await reader.unzip(bytes, 'media', members.get('media'), 1e6)), '{}');
  });

  test('a damaged or oversized member and a cut archive are refused with the reason', async () => {
    const bad = zip([{name: 'cards.xml', text: '<x/>', crc: 1234}]);
    await assert.rejects(reader.unzip(bad, 'cards.xml', reader.zipDirectory(bad).get('cards.xml'), 1e6),
                         /has a damaged cards.xml \(CRC error\)/);
    const big = zip([{name: 'cards.xml', text: 'x'.repeat(100)}]);
    await assert.rejects(reader.unzip(big, 'cards.xml', reader.zipDirectory(big).get('cards.xml'), 50),
                         /holds a cards.xml of 100 bytes/);
    assert.throws(() => reader.zipDirectory(big.subarray(0, big.length - 30)), /is a damaged zip archive/);
  });

  // A stand-in for anki-reader's module: what it was handed, and its answer.
  function fakeAnkiReader(answer) {
    const memory = new Uint8Array(1 << 16);
    let next = 8;
    const reader = {
      HEAPU8: memory, calls: [], held: new Set(),
      _malloc(size) {
        const at = next;
        next += size;
        reader.held.add(at);
        return at;
      },
      _free(at) { reader.held.delete(at); },
      _travo_anki_deck(bytes, size, member, fields, deck) {
        const text = (at) => new TextDecoder().decode(memory.subarray(at, memory.indexOf(0, at)));
        reader.calls.push({bytes: memory.slice(bytes, bytes + size), member: text(member), fields: text(fields),
                           deck: text(deck)});
        reader.deckDone(new TextEncoder().encode(answer));
      },
    };
    return reader;
  }

  test('an Anki package\'s newest collection goes to the reader unzipped, with the choice, and its deck back', async () => {
    const answer = '\x1Etravo page deck 1\x1Edeck\x1Fanki\x1Fnote\x1F1\x1F0\x1Ecard\x1F1\x1Fchat\x1Fcat\x1E';
    const fake = fakeAnkiReader(answer);
    const collection = 'SQLite format 3\0' + 'notes'.repeat(50);
    const got = await reader.pageDeck(zip([{name: 'collection.anki2', text: 'old'},
                                           {name: 'collection.anki21', text: collection}]),
                                      undefined, {choice: {fields: ['Front', 'Back'], deck: 'French'},
                                                  loadAnkiReader: async () => fake});
    assert.equal(new TextDecoder().decode(got), answer);
    assert.equal(fake.calls.length, 1);
    assert.equal(new TextDecoder().decode(fake.calls[0].bytes), collection);
    assert.deepEqual([fake.calls[0].member, fake.calls[0].fields, fake.calls[0].deck],
                     ['collection.anki21', 'Front,Back', 'French']);
    assert.equal(fake.held.size, 0, 'the reader\'s memory was not given back');
  });

  test('an Anki package the reader cannot take is named, with nothing read', async () => {
    const missing = async () => {
      throw new Error('is an Anki package, and the page was built without its reader of Anki packages (why)');
    };
    const anki = records(await reader.pageDeck(zip([{name: 'collection.anki2', text: 'SQLite format 3\0'}]),
                                               undefined, {loadAnkiReader: missing}));
    assert.deepEqual(anki[0].slice(0, 3), ['deck', 'anki', 'note']);
    assert.deepEqual(anki.slice(1), [['failure', 'is an Anki package, and the page was built without its reader ' +
                                                 'of Anki packages (why)']]);
  });

  test('a package of neither program is named, with nothing read', async () => {
    const other = records(await reader.pageDeck(zip([{name: 'notes.txt', text: 'a'}])));
    assert.match(other[1][1], /holds neither an Anki collection nor Mnemosyne's cards.xml/);
    assert.equal(other.length, 2);
  });
});

describe('XML text', () => {
  test('each start tag has its line, past comments, CDATA and line ends of every kind', () => {
    const text = '<?xml version="1.0"?>\r\n<kvtml>\r<!-- <entry>\n --><e>\n<![CDATA[<o>]]><o a="1>2"/></e></kvtml>';
    assert.deepEqual(reader.startTagLines(text), [2, 4, 5]);
  });

  test('entities declared in the file are refused', () => {
    assert.throws(() => reader.startTagLines('<!DOCTYPE kvtml [<!ENTITY a "b">]><kvtml/>'), /declares XML entities/);
  });

  test('the encoding is taken from the mark or the declaration, and a bad byte is named with its line', () => {
    const latin = new Uint8Array([...Buffer.from('<?xml version="1.0" encoding="ISO-8859-1"?><t>'), 0xe9, 0x80]);
    assert.equal(reader.xmlText(latin), '<?xml version="1.0" encoding="ISO-8859-1"?><t>\u00e9\u0080');
    assert.equal(reader.xmlText(new Uint8Array([0xff, 0xfe, 0x3c, 0, 0x74, 0])), '<t');
    assert.throws(() => reader.xmlText(new Uint8Array([...Buffer.from('<t>\n\n'), 0xff])),
                  /not well-formed XML \(line 3: not well-formed \(invalid token\)\)/);
    assert.throws(() => reader.xmlText(Buffer.from('<?xml version="1.0" encoding="KOI8-R"?><t/>')),
                  /unknown encoding/);
  });

  test('KVTML is known by its root, as the program knows it', () => {
    for (const [text, kvtml] of [['\uFEFF<?xml version="1.0"?>\n<kvtml version="2.0">', true],
                                 ['  <kvtml>', true], ['word\t<kvtml>', false], ['<html>', false]]) {
      assert.equal(reader.looksLikeKvtml(Buffer.from(text)), kvtml, text);
    }
  });
});

describe('page decks', () => {
  test('the cards, names and counts go over intact, and the parting characters cannot forge a record', () => {
    const deck = {cards: [{line: 3, fields: ['a\x1Eb', 'c\nd']}], fieldNames: ['fr', 'en'], leftOut: ['2 grades left out'],
                  failure: '', html: true, continuedAlternates: false, where: 'line'};
    assert.deepEqual(records(new TextEncoder().encode(reader.pageDeckText('cards', deck))),
                     [['deck', 'cards', 'line', '1', '0'], ['names', 'fr', 'en'], ['left', '2 grades left out'],
                      ['card', '3', 'a b', 'c\nd']]);
  });

  test('files the program reads itself are left to it', async () => {
    assert.equal(await reader.pageDeck(Buffer.from('chat\tcat\n')), null);
  });
});
