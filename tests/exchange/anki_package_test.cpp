/*
 * Checks that card packages turn into the right word lists: Anki collections in the older and
 * newer layouts, bare, zipped or in a zstd frame, and Mnemosyne card exports. AnkiCollection
 * builds a database from SQL in memory, ZstdOf and ZipOf wrap its bytes, and Packages offers one
 * set of notes in five wrappings. The tests pass such bytes to ReadAnki or ReadMnemosyneCards,
 * give the deck to ImportCards and compare list bytes and warnings; two more go through
 * RunExchangeCommand and the built program. The tests are compiled just when SQLite, libzip and
 * zstd are all there.
 */
#include <gtest/gtest.h>

#if defined(TRAVO_HAVE_SQLITE3) && defined(TRAVO_HAVE_LIBZIP) && defined(TRAVO_HAVE_LIBZSTD)

#include <zstd.h>

#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

#include "exchange/anki_package.h"
#include "exchange/exchange_command.h"
#include "exchange/list_import.h"
#include "exchange/mnemosyne_cards.h"
#include "platform/posix/posix_host_files.h"
#include "support/list_entries.h"
#include "support/scratch_folder.h"
#include "support/shell_command.h"
#include "support/zip_maker.h"

namespace travo {
namespace {

// Anki collections and packages made here, from SQL, as Anki lays them out.
struct AnkiNote {
  // Goes into the mid column of the notes table and ties the note to the names of its fields, so
  // it has to be one of the note type ids below.
  long long noteType = 0;
  // The deck of the note's card with ord 0. Its second card lies in deck 1 whatever stands here.
  long long deck = 0;
  std::string fields;  // parted by U+001F
};

// A collection of the older layout (models and decks as JSON in col) or the
// newer one (notetypes, fields and decks tables, deck levels parted by U+001F).
std::string AnkiCollection(bool newer, const std::vector<AnkiNote>& notes);

// A zip of the members, each a name and its bytes.

// zstd's frame of the bytes, as collection.anki21b holds its collection,
// with or without the size of what it holds.
std::string ZstdOf(const std::string& bytes, bool sizeInFrame = true);

// The fixtures' note types and decks.
inline constexpr long long kBasic = 1001;  // Front, Back
// AnkiCollection writes these ids out again as plain numbers in its SQL and JSON, so a changed id
// has to change there as well.
inline constexpr long long kCloze = 1002;  // Text, Back Extra
inline constexpr long long kVocab = 1003;  // Word, Picture, Meaning
inline constexpr long long kDefaultDeck = 1;
inline constexpr long long kFrenchDeck = 2001;
// Lies below kFrenchDeck by its name alone, "French::Verbs" or the same with U+001F between the
// levels. That is why asking for French must also bring the notes of 2002.
inline constexpr long long kFrenchVerbsDeck = 2002;

// Throws on bad SQL, so a mistake in a fixture fails the test with the statement in its message
// and is not taken for a reader's fault. SQLite allocates the message, which is copied before
// sqlite3_free gives it back.
void Execute(sqlite3* database, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message != nullptr ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error("fixture SQL: " + text + " in " + sql);
  }
}

// Quotes text for SQL by doubling its single quotes: it's becomes 'it''s'. Other characters,
// U+001F among them, go through as they are. A zero byte would cut the statement short, as Execute
// passes it on as a C string.
std::string Literal(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out + "'";
}

// Both layouts share these two tables. Notes are inserted without column names, so the order and
// number of the columns here must match the eleven values given in AnkiCollection; the card
// inserts name their four columns and leave the rest null.
constexpr const char* kNotesAndCards =
    "CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer, usn integer, tags "
    "text, "
    "flds text, sfld integer, csum integer, flags integer, data text);"
    "CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer, mod integer, usn "
    "integer, type integer, queue integer, due integer, ivl integer, factor integer, reps integer, lapses "
    "integer, left integer, odue integer, odid integer, flags integer, data text);";

// Works on a database in memory and returns the bytes that its file would have, so a fixture needs
// no file on disk. The layout decides where the names of note types and decks are kept; the notes
// and cards are written alike for both.
std::string AnkiCollection(bool newer, const std::vector<AnkiNote>& notes) {
  sqlite3* database = nullptr;
  sqlite3_open(":memory:", &database);
  Execute(database, kNotesAndCards);
  if (newer) {
    // The models and decks columns of col stay empty here, so the names can come just from the
    // tables. The row of Back goes in before that of Front: the place of a field is its ord and
    // not the order of the rows. The char(31) puts U+001F between French and Verbs.
    Execute(
        database,
        "CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer, dty "
        "integer, usn integer, ls integer, conf text, models text, decks text, dconf text, tags text);"
        "INSERT INTO col VALUES (1, 0, 0, 0, 18, 0, 0, 0, '', '', '', '', '');"
        "CREATE TABLE notetypes (id integer primary key, name text, mtime_secs integer, usn integer, config "
        "blob);"
        "CREATE TABLE fields (ntid integer, ord integer, name text, config blob, primary key (ntid, ord));"
        "CREATE TABLE decks (id integer primary key, name text, mtime_secs integer, usn integer, common "
        "blob, "
        "kind blob);"
        "INSERT INTO notetypes VALUES (1001, 'Basic', 0, 0, x''), (1002, 'Cloze', 0, 0, x''), (1003, "
        "'Vocab', 0, 0, x'');"
        "INSERT INTO fields VALUES (1001, 1, 'Back', x''), (1001, 0, 'Front', x''), (1002, 0, 'Text', x''), "
        "(1002, 1, 'Back Extra', x''), (1003, 0, 'Word', x''), (1003, 1, 'Picture', x''), (1003, 2, "
        "'Meaning', x'');"
        "INSERT INTO decks VALUES (1, 'Default', 0, 0, x'', x''), (2001, 'French', 0, 0, x'', x''), (2002, "
        "'French' || char(31) || 'Verbs', 0, 0, x'', x'');");
  } else {
    // The same three note types and three decks as above, now as JSON keyed by id, with "::"
    // between deck levels. The names must agree in both branches, since the tests expect one
    // result from both layouts.
    Execute(
        database,
        "CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer, dty "
        "integer, usn integer, ls integer, conf text, models text, decks text, dconf text, tags text);"
        "INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', '{"
        "\"1001\": {\"name\": \"Basic\", \"type\": 0, \"flds\": [{\"name\": \"Front\", \"ord\": 0}, "
        "{\"name\": \"Back\", \"ord\": 1}]}, "
        "\"1002\": {\"name\": \"Cloze\", \"type\": 1, \"flds\": [{\"name\": \"Text\", \"ord\": 0}, "
        "{\"name\": \"Back Extra\", \"ord\": 1}]}, "
        "\"1003\": {\"name\": \"Vocab\", \"type\": 0, \"flds\": [{\"name\": \"Word\", \"ord\": 0}, "
        "{\"name\": \"Picture\", \"ord\": 1}, {\"name\": \"Meaning\", \"ord\": 2}]}}', '{"
        "\"1\": {\"name\": \"Default\"}, \"2001\": {\"name\": \"French\"}, \"2002\": {\"name\": "
        "\"French::Verbs\"}}', '{}', '{}');");
  }
  // Raised before use, so the first note is 101 with cards 1010 and 1011, the fourth 104 with 1040
  // and 1041. Card ids built as ten times the note's id cannot collide between notes.
  long long id = 100;
  for (const AnkiNote& note : notes) {
    ++id;
    Execute(database, "INSERT INTO notes VALUES (" + std::to_string(id) + ", 'g" + std::to_string(id) +
                          "', " + std::to_string(note.noteType) + ", 0, 0, '', " + Literal(note.fields) +
                          ", '', 0, 0, '');");
    // Two cards of a note, as a reversed or cloze note has; the first one's deck counts.
    Execute(database, "INSERT INTO cards (id, nid, did, ord) VALUES (" + std::to_string(id * 10 + 1) + ", " +
                          std::to_string(id) + ", 1, 1), (" + std::to_string(id * 10) + ", " +
                          std::to_string(id) + ", " + std::to_string(note.deck) + ", 0);");
  }
  // sqlite3_serialize, called without flags, returns a copy in SQLite's own memory and sets its
  // length. The string is built with that length because a database file is full of zero bytes;
  // after that the copy has to go back through sqlite3_free.
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(database, "main", &size, 0);
  std::string out(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);
  sqlite3_close(database);
  return out;
}

// The content size flag decides whether the frame's header tells the unpacked length. Without it a
// reader cannot allocate the whole result beforehand and has to unpack piece by piece, so both
// forms are worth a fixture. The default for sizeInFrame stands at the declaration above and may
// not be repeated here.
std::string ZstdOf(const std::string& bytes, bool sizeInFrame) {
  const std::unique_ptr<ZSTD_CCtx, std::size_t (*)(ZSTD_CCtx*)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_contentSizeFlag, sizeInFrame ? 1 : 0);
  // ZSTD_compressBound gives the worst case, so the output fits in one call; the resize then cuts
  // the string to the length really written.
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  out.resize(ZSTD_compress2(context.get(), out.data(), out.size(), bytes.data(), bytes.size()));
  return out;
}

using Entries = std::vector<std::string>;

// Notes of each kind a learner's deck has: HTML and a sound, a picture, a
// cloze deletion with a hint, a note type of three fields, three decks.
const std::vector<AnkiNote>& Notes() {
  // Some literals are split after \x1f because a hex escape takes in each hex digit that follows:
  // the c and a of cat or the d of dog would become part of it. The h of house is no hex digit, so
  // that literal stays whole.
  static const std::vector<AnkiNote> notes = {
      {kBasic, kFrenchDeck,
       "<b>chat</b>\x1f"
       "cat [sound:cat.mp3]"},
      {kBasic, kFrenchVerbsDeck, "maison\x1fhouse<br><img src=\"house.jpg\">"},
      {kCloze, kDefaultDeck, "{{c1::\xC3\xAAtre::verb}} is to be\x1f"},
      {kVocab, kDefaultDeck,
       "chien\x1f<img src=\"dog.png\">\x1f"
       "dog"},
  };
  // The vector is static, so the reference stays valid after the return.
  return notes;
}

// The three ways Anki packs a collection: the older files, and the newer
// zstd frame beside an old file that only asks for a newer Anki.
std::vector<std::pair<const char*, std::string>> Packages() {
  // Its one note would turn up as a list entry if the reader took collection.anki2 although
  // collection.anki21b lies beside it.
  const std::string placeholder =
      AnkiCollection(false, {{kBasic, kDefaultDeck, "Please update to the latest Anki version\x1f"}});
  // TravoImportKnowsAPackageByItsContent takes the entry at index 3, the frame without its size,
  // by position. New entries belong at the end, or that index has to follow.
  return {
      {"collection.anki2", ZipOf({{"collection.anki2", AnkiCollection(false, Notes())}, {"media", "{}"}})},
      {"collection.anki21", ZipOf({{"collection.anki21", AnkiCollection(false, Notes())}})},
      {"collection.anki21b", ZipOf({{"collection.anki2", placeholder},
                                    {"collection.anki21b", ZstdOf(AnkiCollection(true, Notes()))}})},
      {"collection.anki21b of a frame without its size",
       ZipOf({{"collection.anki21b", ZstdOf(AnkiCollection(true, Notes()), false)}})},
      {"a bare collection", AnkiCollection(false, Notes())},
  };
}

// Each line gets its own line end, so one comparison checks the texts, their order and their
// number. No lines give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The notes lose their markup on the way: tags, sounds and pictures go, and a cloze deletion
// leaves its word. The fourth note's picture field is empty after that, so chien gets no
// alternate.
TEST(AnkiPackageTest, EveryKindOfPackageGivesTheSameList) {
  const CodePage page = MakeDefaultCodePage();
  for (const auto& [name, package] : Packages()) {
    // With no fields and no deck named, the reader takes the notes of all three decks, and the
    // first two fields make the word and its alternate.
    const CardDeck deck = ReadAnki(package, {});
    ASSERT_EQ(deck.failure, "") << name;
    const ImportReport report = ImportCards(deck, {}, page, "deck.apkg");
    EXPECT_TRUE(report.writable) << name << ": " << Joined(report.problems);
    EXPECT_EQ(ListEntries(report.listBytes),
              (Entries{"chat", "^cat", "maison", "^house", "\x88tre is to be", "chien"}))
        << name;
    // The deck counts follow the card with ord 0: two notes in Default, one in each French deck.
    // Counting the second cards too would give Default more. The field left out is reported once,
    // with the first note that has it.
    EXPECT_EQ(
        Joined(report.warnings),
        "deck.apkg: holds 3 decks, all taken: \"Default\" (2), \"French\" (1), \"French::Verbs\" (1); "
        "--deck NAME takes one\n"
        "deck.apkg:note 4: field 3 (\"dog\") is not taken into the list, here or on any line; --columns "
        "picks the fields to take\n")
        << name;
  }
}

TEST(AnkiPackageTest, TakesFieldsByNameAndOneDeckWithTheDecksBelowIt) {
  const CodePage page = MakeDefaultCodePage();
  for (const auto& [name, package] : Packages()) {
    // The deck is asked for in small letters and still found, and the notes of French::Verbs come
    // with it. With the choice made there is nothing left to warn about.
    const ImportReport french = ImportCards(ReadAnki(package, {{}, "french"}), {}, page, "d");
    EXPECT_EQ(ListEntries(french.listBytes), (Entries{"chat", "^cat", "maison", "^house"})) << name;
    EXPECT_TRUE(french.warnings.empty()) << name << ": " << Joined(french.warnings);

    // The order of the names asked for decides the order in the list: Meaning first makes dog the
    // word and chien its alternate. Notes whose type lacks a named field are left out and counted
    // by note type, two for Basic and one for Cloze.
    const ImportReport vocab = ImportCards(ReadAnki(package, {{"Meaning", "Word"}, ""}), {}, page, "d");
    EXPECT_EQ(ListEntries(vocab.listBytes), (Entries{"dog", "^chien"})) << name;
    EXPECT_EQ(Joined(vocab.warnings),
              "d: 2 notes left out: note type \"Basic\" has no field \"Meaning\"\n"
              "d: 1 note left out: note type \"Cloze\" has no field \"Meaning\"\n")
        << name;

    // A deck that does not exist is the caller's mistake and not a broken package, which
    // failureOfUsage tells apart. The message lists the decks there are, so the name can be
    // corrected.
    const CardDeck none = ReadAnki(package, {{}, "Spanish"});
    EXPECT_EQ(none.failure,
              "has no deck \"Spanish\"; its decks are \"Default\", \"French\", \"French::Verbs\"")
        << name;
    EXPECT_TRUE(none.failureOfUsage);
  }
}

TEST(AnkiPackageTest, ClozeDeletionsBecomeTheirWords) {
  EXPECT_EQ(WithoutCloze("{{c1::Paris}} is in {{c2::France::country}}"), "Paris is in France");
  // Text that merely looks like a deletion stays as typed: the first has no number, the second a
  // single colon, and the third is not closed.
  EXPECT_EQ(WithoutCloze("{{c::x}} {{c1:y}} {{c3::open"), "{{c::x}} {{c1:y}} {{c3::open");
}

TEST(AnkiPackageTest, APackageThatCannotBeReadSaysSoInOneLine) {
  const std::string collection = AnkiCollection(false, Notes());
  struct Case {
    const char* name;
    std::string bytes;
    // Null where the exact wording is left open; such a case still has to give a message of one
    // line and no cards.
    const char* failure;
  };
  // The damage is made by cutting good bytes short. Forty bytes of a frame with a known size and
  // forty without one take different paths in the reader, hence two messages. A zip cut at 200
  // bytes has lost the directory of members that stands at its end.
  const Case cases[] = {
      {"no collection", ZipOf({{"media", "{}"}}), "is a zip archive without an Anki collection in it"},
      {"a collection that is no database", ZipOf({{"collection.anki2", "not a database"}}),
       "has a collection.anki2 that is no SQLite database"},
      {"a damaged frame", ZipOf({{"collection.anki21b", ZstdOf(collection).substr(0, 40)}}),
       "has a damaged collection.anki21b (Src size is incorrect)"},
      {"a damaged frame without its size",
       ZipOf({{"collection.anki21b", ZstdOf(collection, false).substr(0, 40)}}),
       "has a collection.anki21b that ends too soon"},
      {"another database", ZipOf({{"collection.anki2", collection.substr(0, 4096)}}), nullptr},
      {"a damaged zip", ZipOf({{"collection.anki2", collection}}).substr(0, 200), nullptr},
  };
  for (const Case& c : cases) {
    const CardDeck deck = ReadAnki(c.bytes, {});
    EXPECT_NE(deck.failure, "") << c.name;
    EXPECT_EQ(deck.failure.find('\n'), std::string::npos) << c.name;
    if (c.failure != nullptr) {
      EXPECT_EQ(deck.failure, c.failure) << c.name;
    }
    EXPECT_TRUE(deck.cards.empty()) << c.name;
  }
}

// Runs the command inside the process, with the scratch folder as its working folder, and checks
// the exit status together with the exact text for the user.
TEST(AnkiPackageTest, TravoImportKnowsAPackageByItsContent) {
  ScratchFolder scratch("travo-anki");
  PosixHostFiles files;
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::FILE* file = std::fopen((scratch.Path() / name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  };
  // The frame without its size, so the command is tried on the form that has to be unpacked piece
  // by piece.
  write("french.apkg", Packages()[3].second);
  CommandOutput output;
  EXPECT_EQ(RunExchangeCommand({"import", "french.apkg", "--deck", "French", "-o", "-"}, scratch.Path(),
                               files, output),
            0)
      << output.err;
  // Byte 1 ends each entry, the last one too, and ^ marks the alternate of the word before it.
  EXPECT_EQ(output.out, "chat\x01^cat\x01maison\x01^house\x01");
  output = {};
  EXPECT_EQ(RunExchangeCommand({"import", "french.apkg", "--deck", "Spanish"}, scratch.Path(), files, output),
            2);
  EXPECT_EQ(output.err,
            "travo import: french.apkg has no deck \"Spanish\"; its decks are \"Default\", \"French\", "
            "\"French::Verbs\"; nothing written\n");
  // A plain text file has no decks, so --deck with it is refused with status 2 and not silently
  // ignored.
  write("words.tsv", "chat\tcat\n");
  output = {};
  EXPECT_EQ(RunExchangeCommand({"import", "words.tsv", "--deck", "French"}, scratch.Path(), files, output),
            2);
  EXPECT_EQ(output.err,
            "travo import: --deck is for Anki packages, and words.tsv is none; see travo import --help\n");
}

// The program itself, which loads libzip only when a file needs it, reads
// every kind of package as the library does.
TEST(AnkiPackageTest, TheProgramReadsPackagesThroughTheLibraryItLoads) {
  ScratchFolder scratch("travo-anki");
  for (const auto& [kind, bytes] : Packages()) {
    // Names the wrapping in the message of a failed check; without it the five rounds look alike.
    SCOPED_TRACE(kind);
    const std::string path = (scratch.Path() / "deck.apkg").string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // TRAVO_CODEPAGE is taken out of the environment so that the tester's own setting cannot
    // change the bytes. Error output is joined to the list, so the exact comparison below also
    // fails on an unexpected warning.
    const auto [made, status] = testing::RunShellCommand(
        "env -u TRAVO_CODEPAGE '" TRAVO_EXECUTABLE "' import '" + path + "' --deck French -o - 2>&1");
    EXPECT_EQ(status, 0) << made;
    EXPECT_EQ(made, "chat\x01^cat\x01maison\x01^house\x01");
  }
}

// Only the logs of type 16 reach the list here; those of type 10, 6 and 18 do not, so gone and
// away must not appear.
TEST(MnemosyneCardsTest, ReadsTheFactsOfACardsExport) {
  const CodePage page = MakeDefaultCodePage();
  // The two facts name their fields differently: chat has its meaning in b, maison in m_1. The
  // second also holds escaped HTML, which has to go, and a p_1 field, which is left out and
  // counted in the warning.
  const std::string xml =
      "<openSM2sync number_of_entries=\"5\">\n"
      "<log type=\"10\" o_id=\"t1\"><name>French</name></log>\n"
      "<log type=\"16\" o_id=\"f1\"><f>chat</f><b>cat</b></log>\n"
      "<log type=\"16\" o_id=\"f2\"><f>&lt;b&gt;maison&lt;/b&gt;</f><p_1>m\xC9\x9B\x7A\xC9\x94\xCC\x83</p_1>"
      "<m_1>house</m_1></log>\n"
      "<log type=\"6\" o_id=\"c1\" fact=\"f1\" fact_v=\"1.1\"/>\n"
      "<log type=\"18\" o_id=\"f3\"><f>gone</f><b>away</b></log>\n"
      "</openSM2sync>\n";
  const std::string cards = ZipOf({{"cards.xml", xml}, {"METADATA", "card_set_name:French\n"}});
  ASSERT_TRUE(IsMnemosyneCards(cards));
  // A zip alone is not enough to be taken for this format, or Anki packages would go to the wrong
  // reader.
  EXPECT_FALSE(IsMnemosyneCards(ZipOf({{"collection.anki2", "x"}})));
  const CardDeck deck = ReadMnemosyneCards(cards);
  ASSERT_EQ(deck.failure, "");
  const ImportReport report = ImportCards(deck, {}, page, "french.cards");
  EXPECT_TRUE(report.writable) << Joined(report.problems);
  EXPECT_EQ(ListEntries(report.listBytes), (Entries{"chat", "^cat", "maison", "^house"}));
  EXPECT_EQ(
      Joined(report.warnings),
      "french.cards: 1 pronunciation and note field left out: a word list keeps a word and its alternate\n");
  // Both elements are left open, so the parser reaches the end of the text too early, and its
  // reason is passed on in the failure.
  EXPECT_EQ(ReadMnemosyneCards(ZipOf({{"cards.xml", "<openSM2sync><log>"}})).failure,
            "has a cards.xml that is not well-formed XML (line 1: no element found)");
}

}  // namespace
}  // namespace travo

#endif
