#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/screen_fixture.h"
#include "support/virtual_platform.h"

namespace travo::testing {

// One box the drill waited in, as the user saw it.
struct DrillPrompt {
  std::string text;     // the prompt or message, e.g. "Enter word:"
  std::string flashed;  // the word flashed last, "" before the first flash
  int flashes = 0;      // flashes seen before this box
  int calls = 1;        // how often this box has asked without being answered
  double at = 0;        // monotonic seconds
  VideoMemory screen;
};

struct DrillFlash {
  std::string word;
  double shownAt = 0;
  double goneAt = -1;
};

// Plays the user of a drill: notes each word while it is on the screen and
// answers the boxes as they appear. The platform must outlive the script.
class DrillScript {
 public:
  using Responder = std::function<void(VirtualPlatform&, const DrillPrompt&)>;

  explicit DrillScript(VirtualPlatform& vp);
  DrillScript(const DrillScript&) = delete;
  DrillScript& operator=(const DrillScript&) = delete;

  // Keys for "Drill with how many words" (default: Enter, all words).
  void SetDrillSize(std::string keys);
  void SetDrillSize(Responder responder) { sizeResponder_ = std::move(responder); }
  // What is typed at "Enter word:" and the other answer prompts (default:
  // the word flashed, then Enter).
  void SetAnswers(Responder responder) { answerResponder_ = std::move(responder); }
  // Keys for the yes/no and "any key" boxes, one per box in turn; when they
  // run out the scenario ends in the box.
  void SetReplies(std::vector<std::string> replies) { replies_ = std::move(replies); }

  const std::vector<DrillFlash>& Flashes() const { return flashes_; }
  std::vector<std::string> FlashedWords() const;
  const std::vector<DrillPrompt>& Prompts() const { return prompts_; }
  // The prompts whose text begins with `text`, in order.
  std::vector<DrillPrompt> PromptsOf(std::string_view text) const;

 private:
  void Watch(VirtualPlatform& p);
  bool Respond(VirtualPlatform& p);

  Responder sizeResponder_;
  Responder answerResponder_;
  std::vector<std::string> replies_;
  std::size_t nextReply_ = 0;
  std::vector<DrillFlash> flashes_;
  bool wordShowing_ = false;
  std::vector<DrillPrompt> prompts_;
};

// Types `text` and presses Enter.
void TypeLine(VirtualPlatform& p, std::string_view text);
// `length` characters of a screen from (row, column).
std::string ScreenText(const VideoMemory& screen, int row, int column, int length);

std::vector<int> ToneFrequencies(const VirtualPlatform& vp);
// How often the perfect-score tune was started.
int TuneCount(const VirtualPlatform& vp);

// Drill scenarios: the screen fixture with a scripted user.
class DrillScreenTest : public ScreenTest {
 protected:
  DrillScreenTest();
  // A fresh user for the next scenario of a table.
  DrillScript& NewScript();
  // Runs the Begin Drill screen.
  void Drill();
  void SetOption(int option, int value);
  // Stores the entries given from entry 1 and sets wordCount.
  void UseList(const std::vector<std::string>& entries);
  static std::string At(const DrillPrompt& prompt, int row, int column, int length) {
    return ScreenText(prompt.screen, row, column, length);
  }
  // Answers every try of every word with the keys the function gives.
  void AnswerWith(std::function<std::string(const DrillPrompt&)> keys);

  std::unique_ptr<DrillScript> script;
};

}  // namespace travo::testing
