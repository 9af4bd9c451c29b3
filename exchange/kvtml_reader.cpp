/*
 * Collects the words of a KVTML file into a deck of cards while the XML reader reports its
 * elements. ReadKvtml passes a KvtmlHandler to ReadXml; the handler keeps a stack of open
 * elements, and Start uses the parent's name to decide what an element means in version 2.0 or
 * 1.x. Start opens a text buffer, Text fills it, and End stores it in the card or the field name
 * that is current. Finish has to follow a successful read, because it turns the counts of skipped
 * things into a note. A failed read leaves a deck without cards.
 */
#include "exchange/kvtml_reader.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/kvtml_writer.h"
#include "exchange/missing_library.h"
#include "exchange/xml_reader.h"

namespace travo {

namespace {

// Ids come from the file and are used as vector indexes, so this bounds how far a single id can
// make a card or the field names grow. Texts with a higher id are dropped.
constexpr int kHighestTranslation = 100;

std::string Counted(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

class KvtmlHandler : public XmlHandler {
 public:
  explicit KvtmlHandler(CardDeck& deck) : deck_(deck) {}

  void Start(std::string_view name, const XmlAttributes& attributes, int line) override {
    // A copy: the stack may move its names as it grows.
    const std::string parent = stack_.empty() ? std::string() : stack_.back();
    // Pushed for each element, known or not, since End pops one name for each; the stack would
    // otherwise name the wrong parent.
    stack_.emplace_back(name);
    if (name == "entry" && parent == "entries") {
      // KVTML 2.0
      deck_.cards.push_back({line, {}});
      inEntry_ = true;
    } else if (name == "translation" && inEntry_) {
      // A missing or malformed id gives -1, and the <text> inside is then skipped.
      translation_ = Id(attributes.Value("id"));
    } else if (name == "text" && parent == "translation" && inEntry_ && translation_ >= 0) {
      text_.clear();
      inText_ = true;
    } else if (name == "grade" && inEntry_) {
      ++grades_;
    } else if (name == "comment" && inEntry_) {
      ++comments_;
    } else if (name == "container" && Within("lessons")) {
      ++lessons_;
    } else if (name == "e" && parent == "kvtml") {
      // KVTML 1.x: <o> is translation 0, each <t> the next.
      deck_.cards.push_back({line, {}});
      inEntry_ = true;
      translation_ = -1;
    } else if ((name == "o" || name == "t") && inEntry_ && parent == "e") {
      // The number of fields so far is the next free index: after <o> it is 1, after the first <t>
      // it is 2. The lower bound of 1 keeps field 0 empty when an entry has no <o>.
      translation_ = name == "o" ? 0 : std::max(1, static_cast<int>(deck_.cards.back().fields.size()));
      if (!attributes.Value("g").empty()) ++grades_;
      if (!attributes.Value("r").empty()) ++comments_;
      text_.clear();
      inText_ = true;
    } else if (name == "desc" && parent == "lesson") {
      ++lessons_;
    } else if (name == "generator" && parent == "information") {
      text_.clear();
      inText_ = inGenerator_ = true;
    } else if (name == "identifier" && parent == "identifiers") {
      identifier_ = Id(attributes.Value("id"));
    } else if (name == "name" && parent == "identifier" && identifier_ >= 0) {
      text_.clear();
      inText_ = true;
    }
  }

  void End(std::string_view name) override {
    if (inText_ && (name == "text" || name == "o" || name == "t")) {
      inText_ = false;
      if (translation_ >= 0 && translation_ <= kHighestTranslation && !deck_.cards.empty()) {
        std::vector<std::string>& fields = deck_.cards.back().fields;
        // Translations may come in any order or with gaps; if id 2 comes first, fields 0 and 1 are
        // created empty.
        if (fields.size() <= static_cast<std::size_t>(translation_)) fields.resize(translation_ + 1);
        fields[static_cast<std::size_t>(translation_)] = text_;
      }
    } else if (inGenerator_ && name == "generator") {
      inText_ = inGenerator_ = false;
      // Only files with exactly this generator let a card without a first field count as a further
      // alternate of the word above.
      deck_.continuedAlternates = text_ == kKvtmlGenerator;
    } else if (inText_ && name == "name") {
      inText_ = false;
      // An identifier opened inside the name may have changed the id since.
      if (identifier_ >= 0 && identifier_ <= kHighestTranslation) {
        if (deck_.fieldNames.size() <= static_cast<std::size_t>(identifier_)) {
          deck_.fieldNames.resize(identifier_ + 1);
        }
        deck_.fieldNames[static_cast<std::size_t>(identifier_)] = text_;
      }
    }
    if (name == "entry" || name == "e") inEntry_ = false;
    // Keeps a <text> of a later translation without a valid id from landing in the field of this
    // one.
    if (name == "translation") translation_ = -1;
    if (!stack_.empty()) stack_.pop_back();
  }

  void Text(std::string_view text) override {
    // Appended, so that text delivered in several calls is joined; Start clears the buffer for
    // each new element of interest.
    if (inText_) text_ += text;
  }

  void Finish() {
    std::string leftOut;
    for (const auto& [count, one, many] :
         {std::tuple{lessons_, "lesson", "lessons"}, std::tuple{grades_, "grade", "grades"},
          std::tuple{comments_, "comment", "comments"}}) {
      if (count == 0) continue;
      // Gives, for instance, "2 lessons, 1 grade"; kinds with a count of zero are not mentioned.
      leftOut += (leftOut.empty() ? "" : ", ") + Counted(count, one, many);
    }
    if (!leftOut.empty()) deck_.leftOut.push_back(leftOut + " left out: a word list keeps only the words");
  }

 private:
  static int Id(std::string_view text) {
    int id = -1;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole value must be a number from 0 up: "3x", "-1" and an empty value all give -1.
    if (failure != std::errc() || end != text.data() + text.size() || id < 0) return -1;
    return id;
  }
  bool Within(std::string_view name) const {
    // Looks at any depth, because lesson containers can be nested in one another, where the parent
    // is "container" and not "lessons".
    for (const std::string& open : stack_) {
      if (open == name) return true;
    }
    return false;
  }

  CardDeck& deck_;
  std::vector<std::string> stack_;
  bool inEntry_ = false;
  bool inText_ = false;
  bool inGenerator_ = false;
  // -1 means that no translation is open; identifier_ uses the same value for an id that cannot be
  // used.
  int translation_ = -1;
  int identifier_ = -1;
  std::string text_;
  int lessons_ = 0;
  int grades_ = 0;
  int comments_ = 0;
};

}  // namespace

bool LooksLikeKvtml(std::string_view bytes) {
  const std::string_view start = bytes.substr(0, 4096);
  // Only the first 4096 bytes are searched. Without an XML declaration, the first character after
  // blanks and a byte order mark has to be "<", so that plain text which merely mentions the tag
  // is not taken for KVTML.
  return start.find("<kvtml") != std::string_view::npos &&
         (start.find("<?xml") != std::string_view::npos ||
          start.find_first_not_of(" \t\r\n\xEF\xBB\xBF") == start.find('<'));
}

CardDeck ReadKvtml(std::string_view bytes) {
  CardDeck deck;
  deck.where = "line";
  if (!CanReadXml()) {
    deck.failure = MissingLibrary("a KVTML file", "libexpat");
    return deck;
  }
  KvtmlHandler handler(deck);
  deck.failure = ReadXml(bytes, handler);
  if (!deck.failure.empty()) {
    deck.cards.clear();  // those before the fault: no part of a broken file is taken
    return deck;
  }
  handler.Finish();
  return deck;
}

}  // namespace travo
