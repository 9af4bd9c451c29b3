/*
 * Unpacks cards.xml from a zip archive in memory and turns its log elements into cards. ReadXml
 * drives CardsHandler, which gathers text by element depth and adds a card to the caller's deck as
 * a log closes. Finish has to follow the parse, since it alone reports the fields that were passed
 * over. A failure leaves its reason in the deck and no cards.
 */
#include "exchange/mnemosyne_cards.h"

#include <string>

#include "exchange/xml_reader.h"
#include "exchange/zip_archive.h"

namespace travo {

namespace {

constexpr std::string_view kCardsXml = "cards.xml";
constexpr std::size_t kLargestCardsXml = 256 * 1024 * 1024;
constexpr std::string_view kDeletedFact = "18";

class CardsHandler : public XmlHandler {
 public:
  explicit CardsHandler(CardDeck& deck) : deck_(deck) {}

  void Start(std::string_view name, const XmlAttributes& attributes, int line) override {
    ++depth_;
    if (name == "log" && depth_ == 2) {
      // A log of type "18" leaves inLog_ false, so its children and its end are ignored.
      inLog_ = attributes.Value("type") != kDeletedFact;
      front_.clear();
      back_.clear();
      meaning_.clear();
      line_ = line;
      hasFront_ = false;
    } else if (inLog_ && depth_ == 3) {
      // field_ changes at depth 3 alone, so text in elements nested deeper still joins the open
      // field.
      field_ = name == "f" ? &front_ : name == "b" ? &back_ : name == "m_1" ? &meaning_ : nullptr;
      if (name == "f") hasFront_ = true;
      // Counted even when the log has no "f" and so gives no card.
      if (name == "p_1" || name == "n") ++otherFields_;
    }
  }

  void End(std::string_view name) override {
    if (depth_ == 3) field_ = nullptr;
    // An empty "f" still makes a card; a log without one does not.
    if (name == "log" && depth_ == 2 && inLog_ && hasFront_) {
      deck_.cards.push_back({line_, {front_, back_.empty() ? meaning_ : back_}});
    }
    if (depth_ == 2) inLog_ = false;
    --depth_;
  }

  void Text(std::string_view text) override {
    if (field_ != nullptr) field_->append(text);
  }

  void Finish() {
    if (otherFields_ > 0) {
      deck_.leftOut.push_back(std::to_string(otherFields_) + " pronunciation and note " +
                              (otherFields_ == 1 ? "field" : "fields") +
                              " left out: a word list keeps a word and its alternate");
    }
  }

 private:
  CardDeck& deck_;
  int depth_ = 0;
  bool inLog_ = false;
  bool hasFront_ = false;
  int line_ = 0;
  std::string front_;
  std::string back_;
  std::string meaning_;
  std::string* field_ = nullptr;
  int otherFields_ = 0;
};

}  // namespace

bool IsMnemosyneCards(std::string_view bytes) {
  if (!LooksLikeZip(bytes)) return false;
  std::string problem;
  return ZipArchive(bytes, problem).Has(kCardsXml);
}

CardDeck ReadMnemosyneCards(std::string_view bytes) {
  CardDeck deck;
  deck.where = "line";
  deck.html = true;
  std::string problem;
  const ZipArchive archive(bytes, problem);
  std::string xml;
  if (!problem.empty() || !archive.Read(kCardsXml, kLargestCardsXml, xml, problem)) {
    deck.failure = problem;
    return deck;
  }
  CardsHandler handler(deck);
  if (const std::string failure = ReadXml(xml, handler); !failure.empty()) {
    deck.failure = "has a cards.xml that " + failure;
    // Logs that closed before the error have already added cards; without this, part of a file
    // would pass for the whole.
    deck.cards.clear();
    return deck;
  }
  handler.Finish();
  return deck;
}

}  // namespace travo
