#include "support/drill_script.h"

#include <algorithm>
#include <array>

#include "travo/drill/drill_session.h"

namespace travo::testing {

namespace {

enum class BoxKind { kSize, kAnswer, kReply };

struct KnownBox {
  std::string_view text;
  BoxKind kind;
};

constexpr std::array<KnownBox, 8> kKnownBoxes{{
    {"Drill with how many words (1 -", BoxKind::kSize},
    {"Enter word:", BoxKind::kAnswer},
    {"Enter translation:", BoxKind::kAnswer},
    {"Enter the correct spelling:", BoxKind::kAnswer},
    {"Exit Drill (Y/N):", BoxKind::kReply},
    {"Perfect!!! Press any key for menu", BoxKind::kReply},
    {"Review missed words (Y/N):", BoxKind::kReply},
    {"Drill missed words (Y/N):", BoxKind::kReply},
}};

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool FlashWindowShowing(const VideoMemory& v) {
  return v.At(11, 30).code == 0xDA && v.At(11, 50).code == 0xBF && v.At(12, 30).code == 0xB3 &&
         v.At(13, 50).code == 0xD9;
}

}  // namespace

std::string ScreenText(const VideoMemory& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(screen.At(row, column + i).code));
  return text;
}

void TypeLine(VirtualPlatform& p, std::string_view text) {
  p.Type(text);
  p.Press(keys::kEnter);
}

DrillScript::DrillScript(VirtualPlatform& vp) {
  SetDrillSize("\r");
  answerResponder_ = [](VirtualPlatform& p, const DrillPrompt& prompt) { TypeLine(p, prompt.flashed); };
  vp.OnWait([this](VirtualPlatform& p) { Watch(p); });
  vp.OnScriptEmpty([this](VirtualPlatform& p) { return Respond(p); });
}

void DrillScript::SetDrillSize(std::string keys) {
  sizeResponder_ = [keys](VirtualPlatform& p, const DrillPrompt&) { p.Type(keys); };
}

std::vector<std::string> DrillScript::FlashedWords() const {
  std::vector<std::string> words;
  for (const auto& flash : flashes_) words.push_back(flash.word);
  return words;
}

std::vector<DrillPrompt> DrillScript::PromptsOf(std::string_view text) const {
  std::vector<DrillPrompt> found;
  for (const auto& prompt : prompts_) {
    if (prompt.text.rfind(text, 0) == 0) found.push_back(prompt);
  }
  return found;
}

void DrillScript::Watch(VirtualPlatform& p) {
  const VideoMemory& v = p.Video();
  std::string word = FlashWindowShowing(v) ? Trimmed(ScreenText(v, 12, 31, 18)) : "";
  if (!word.empty() && !wordShowing_) {
    flashes_.push_back({word, p.MonotonicSeconds()});
    wordShowing_ = true;
  } else if (word.empty() && wordShowing_) {
    flashes_.back().goneAt = p.MonotonicSeconds();
    wordShowing_ = false;
  }
}

bool DrillScript::Respond(VirtualPlatform& p) {
  const VideoMemory& v = p.Video();
  std::string row = ScreenText(v, 12, 1, 80);
  for (const KnownBox& box : kKnownBoxes) {
    std::size_t found = row.find(box.text);
    if (found == std::string::npos) continue;
    DrillPrompt prompt;
    prompt.text = std::string(box.text);
    if (box.kind == BoxKind::kSize) prompt.text = row.substr(found, row.find("):", found) + 2 - found);
    prompt.flashed = flashes_.empty() ? "" : flashes_.back().word;
    prompt.flashes = static_cast<int>(flashes_.size());
    prompt.at = p.MonotonicSeconds();
    prompt.screen = v;
    bool again =
        !prompts_.empty() && prompts_.back().text == prompt.text && prompts_.back().flashes == prompt.flashes;
    bool repliesLeft = nextReply_ < replies_.size();
    // A box left unanswered asks on every poll until the scenario ends; once is enough to keep.
    if (again && box.kind == BoxKind::kReply && !repliesLeft) return false;
    if (again) prompt.calls = prompts_.back().calls + 1;
    prompts_.push_back(prompt);
    switch (box.kind) {
      case BoxKind::kSize: sizeResponder_(p, prompt); return true;
      case BoxKind::kAnswer: answerResponder_(p, prompt); return true;
      case BoxKind::kReply:
        if (!repliesLeft) return false;
        p.Type(replies_[nextReply_++]);
        return true;
    }
  }
  return false;
}

std::vector<int> ToneFrequencies(const VirtualPlatform& vp) {
  std::vector<int> frequencies;
  for (const auto& s : vp.Sounds()) {
    if (s.kind == SoundEvent::Kind::kTone) frequencies.push_back(s.frequency);
  }
  return frequencies;
}

int TuneCount(const VirtualPlatform& vp) {
  return static_cast<int>(std::count_if(vp.Sounds().begin(), vp.Sounds().end(), [](const SoundEvent& s) {
    return s.kind == SoundEvent::Kind::kTune && s.tune == "MBL50ABCDEFGFEDCBA";
  }));
}

DrillScreenTest::DrillScreenTest() {
  vp.SetIdleLimit(1);
  NewScript();
}

DrillScript& DrillScreenTest::NewScript() {
  script = std::make_unique<DrillScript>(vp);
  return *script;
}

void DrillScreenTest::Drill() {
  Run([&] { DrillSession(sys); });
}

void DrillScreenTest::SetOption(int option, int value) {
  sys.state.saved.options[option] = static_cast<std::int16_t>(value);
  ApplyOptionFlags(sys.state);
}

void DrillScreenTest::UseList(const std::vector<std::string>& entries) {
  int i = 0;
  for (const auto& entry : entries) sys.words.Store(++i, entry);
  sys.words.SetCount(i);
}

void DrillScreenTest::AnswerWith(std::function<std::string(const DrillPrompt&)> keys) {
  script->SetAnswers([keys](VirtualPlatform& p, const DrillPrompt& prompt) { p.Type(keys(prompt)); });
}

}  // namespace travo::testing
