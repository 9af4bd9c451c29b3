#!/usr/bin/env python3
"""Anki packages for the tests, made with Python's sqlite3 and zipfile as Anki
lays them out: collection.anki2 and collection.anki21 in the older layout
(note types and decks as JSON in col), collection.anki21b in the newer one
(notetypes, fields and decks tables, deck levels parted by U+001F),
compressed with zstd (the zstd command, which Python lacks a module for).

    python3 anki_package.py KIND OUT [NOTES]

KIND: anki2, anki21, anki21b, or a damaged package: damaged-sqlite (a
collection that is no whole database), damaged-zstd (a frame cut short).
With NOTES, that many plain notes instead of the fixture's own."""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import zipfile

BASIC, CLOZE, VOCAB = 1001, 1002, 1003
DEFAULT, FRENCH, VERBS = 1, 2001, 2002
SEP = "\x1f"

# The fixture's notes: (note type, deck, fields). HTML, media references,
# cloze deletions with and without hints, a note type of three fields.
NOTES = [
    (BASIC, FRENCH, ["chat", "cat"]),
    (BASIC, FRENCH, ["<b>chien</b>", "dog<br>hound"]),
    (BASIC, VERBS, ["&eacute;tre", "to be&nbsp;[sound:etre.mp3]"]),
    (CLOZE, VERBS, ["{{c1::aller::to go}} et {{c2::venir}}", "two verbs"]),
    (VOCAB, DEFAULT, ["maison", '<img src="maison.jpg">', "house"]),
    (BASIC, DEFAULT, ["caf\u00e9", "coffee"]),
]

NOTES_AND_CARDS = """
CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer, usn integer, tags text,
                    flds text, sfld integer, csum integer, flags integer, data text);
CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer, mod integer, usn integer,
                    type integer, queue integer, due integer, ivl integer, factor integer, reps integer,
                    lapses integer, left integer, odue integer, odid integer, flags integer, data text);
CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer, dty integer,
                  usn integer, ls integer, conf text, models text, decks text, dconf text, tags text);
"""

TYPES = {BASIC: ("Basic", ["Front", "Back"]), CLOZE: ("Cloze", ["Text", "Back Extra"]),
         VOCAB: ("Vocab", ["Word", "Picture", "Meaning"])}
DECKS = {DEFAULT: ["Default"], FRENCH: ["French"], VERBS: ["French", "Verbs"]}


def collection(newer, notes):
    folder = tempfile.mkdtemp()
    name = os.path.join(folder, "collection")
    database = sqlite3.connect(name)
    database.executescript(NOTES_AND_CARDS)
    if newer:
        database.execute("INSERT INTO col VALUES (1, 0, 0, 0, 18, 0, 0, 0, '', '', '', '', '')")
        database.executescript("""
            CREATE TABLE notetypes (id integer primary key, name text, mtime_secs integer, usn integer, config blob);
            CREATE TABLE fields (ntid integer, ord integer, name text, config blob, primary key (ntid, ord));
            CREATE TABLE decks (id integer primary key, name text, mtime_secs integer, usn integer, common blob,
                                kind blob);""")
        for type_id, (type_name, fields) in TYPES.items():
            database.execute("INSERT INTO notetypes VALUES (?, ?, 0, 0, x'')", (type_id, type_name))
            for ord_, field in enumerate(fields):
                database.execute("INSERT INTO fields VALUES (?, ?, ?, x'')", (type_id, ord_, field))
        for deck_id, levels in DECKS.items():
            database.execute("INSERT INTO decks VALUES (?, ?, 0, 0, x'', x'')", (deck_id, SEP.join(levels)))
    else:
        models = {str(type_id): {"name": type_name, "type": 1 if type_id == CLOZE else 0,
                                 "flds": [{"name": field, "ord": ord_} for ord_, field in enumerate(fields)]}
                  for type_id, (type_name, fields) in TYPES.items()}
        decks = {str(deck_id): {"name": "::".join(levels)} for deck_id, levels in DECKS.items()}
        database.execute("INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
                         (json.dumps(models), json.dumps(decks)))
    for number, (type_id, deck_id, fields) in enumerate(notes, start=101):
        database.execute("INSERT INTO notes VALUES (?, ?, ?, 0, 0, '', ?, '', 0, 0, '')",
                         (number, "g%d" % number, type_id, SEP.join(fields)))
        # Two cards of a note, as a reversed or cloze note has: the first one's deck counts.
        database.execute("INSERT INTO cards VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '')",
                         (number * 10, number, deck_id))
        database.execute("INSERT INTO cards VALUES (?, ?, ?, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '')",
                         (number * 10 + 1, number, DEFAULT))
    database.commit()
    database.close()
    with open(name, "rb") as made:
        return made.read()


def zstd(data):
    return subprocess.run(["zstd", "-q", "-c", "-"], input=data, stdout=subprocess.PIPE, check=True).stdout


def main():
    kind, out = sys.argv[1], sys.argv[2]
    notes = NOTES
    if len(sys.argv) > 3:
        # One entry each: a list holds at most 5000.
        notes = [(BASIC, FRENCH if n % 2 else VERBS, ["mot%d <i>%d</i>" % (n, n), ""])
                 for n in range(int(sys.argv[3]))]
    members = []
    if kind in ("anki2", "anki21"):
        members.append(("collection." + kind, collection(False, notes)))
    elif kind == "anki21b":
        # Beside it, as Anki writes it, an old collection that only asks for a newer Anki.
        members.append(("collection.anki2", collection(False, [(BASIC, DEFAULT, ["Please update", "Anki"])])))
        members.append(("collection.anki21b", zstd(collection(True, notes))))
    elif kind == "damaged-sqlite":
        members.append(("collection.anki2", collection(False, notes)[:2048]))
    elif kind == "damaged-zstd":
        packed = zstd(collection(True, notes))
        members.append(("collection.anki21b", packed[: len(packed) // 2]))
    else:
        sys.exit("anki_package.py: unknown kind " + kind)
    members.append(("media", "{}"))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in members:
            package.writestr(name, data)


main()
