#include "flash_timing.h"

#include <cmath>
#include <string_view>

#include "trainer_session.h"

namespace travo::bench {

namespace {

constexpr int kFlashesPerWord = 3;
constexpr std::string_view kSpeedQuestion = "Enter new flash speed (1-999):";

bool IsFrameGlyph(char32_t glyph) { return glyph >= U'\u2500' && glyph <= U'\u257f'; }

// The word stands centred in the flash window (row 12, columns 31 to 48),
// framed on both sides, and no question box covers the row. A chunk of output
// can end half-way through a row; a half-drawn row fails one of the tests.
bool WordShown(const PtyTerminal& terminal) {
  if (!IsFrameGlyph(terminal.Glyph(12, 30)) || !IsFrameGlyph(terminal.Glyph(12, 50)) ||
      !IsBlank(terminal.TextAt(12, 20, 10))) {
    return false;
  }
  int first = 0;
  int last = 0;
  for (int column = 31; column <= 48; ++column) {
    if (terminal.Glyph(12, column) == U' ') continue;
    if (first == 0) first = column;
    last = column;
  }
  return first != 0 && first == 40 - (last - first + 1) / 2;
}

bool AnswerAsked(const PtyTerminal& terminal) {
  return terminal.RowText(12).find("Enter") != std::string::npos;
}

bool SetFlashSpeed(TrainerSession& session, int speed) {
  session.Send(term_keys::kF2);
  session.AwaitText(kSpeedQuestion, 10);
  session.Send(std::to_string(speed));
  session.Send(term_keys::kEnter);
  return session.Await(
      "the main menu after the flash speed",
      [&] { return session.MainMenuShown() && !session.ScreenShows(kSpeedQuestion); }, 10);
}

// The Speed box of the drill screen reads "Speed" and the speed.
bool SpeedBoxShows(const PtyTerminal& terminal, int speed) {
  const std::string box = terminal.TextAt(20, 65, 12);
  if (box.rfind("Speed", 0) != 0) return false;
  const std::string rest = box.substr(5);
  const std::size_t first = rest.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  return rest.substr(first, rest.find(' ', first) - first) == std::to_string(speed);
}

bool DrillOnce(TrainerSession& session, int speed, int words, FlashFigures& figures) {
  PtyTerminal& terminal = session.Terminal();
  session.Send("B");
  session.AwaitText("Drill with how many words", 10);
  session.Send(std::to_string(words));
  session.Send(term_keys::kEnter);

  const double nominalMs = speed * 10.0;
  const double flashTimeout = speed / 100.0 + 5;
  double shownTotal = 0;
  double errorTotal = 0;
  int flashes = 0;
  for (int flash = 0; flash < words * kFlashesPerWord && !session.Failed(); ++flash) {
    // A second of pause and the tones of a wrong answer come before each flash.
    const std::optional<double> shown = session.StampWhen(
        "a word in the flash window", [&] { return WordShown(terminal); }, 10);
    if (flash == 0 && shown && !SpeedBoxShows(terminal, speed)) {
      return session.Fail("the drill's Speed box does not show " + std::to_string(speed) + ":\n" +
                          terminal.ScreenText());
    }
    const std::optional<double> blanked = session.StampWhen(
        "the flashed word blanked", [&] { return !WordShown(terminal); }, flashTimeout);
    if (!shown || !blanked) break;
    const double ms = (*blanked - *shown) * 1000;
    const double error = ms - nominalMs;
    shownTotal += ms;
    errorTotal += error;
    if (flashes == 0 || std::fabs(error) > std::fabs(figures.worstErrorMs)) figures.worstErrorMs = error;
    ++flashes;
    session.Await(
        "the answer question", [&] { return AnswerAsked(terminal); }, 10);
    session.Send("x");
    session.Send(term_keys::kEnter);
  }
  session.AwaitText("Review missed words (Y/N):", 10);
  session.Send("N");
  session.AwaitMainMenu(10);
  if (session.Failed()) return false;
  figures.speed = speed;
  figures.flashes = flashes;
  figures.meanShownMs = shownTotal / flashes;
  figures.meanErrorMs = errorTotal / flashes;
  return true;
}

}  // namespace

bool MeasureFlashes(const std::string& driveFolder, const std::vector<int>& speeds, int words,
                    std::vector<FlashFigures>& figures, std::string& failure) {
  TrainerSession session(driveFolder);
  session.AwaitMainMenu(10);
  session.LoadFirstListFile();
  for (const int speed : speeds) {
    if (!SetFlashSpeed(session, speed)) break;
    FlashFigures measured;
    if (!DrillOnce(session, speed, words, measured)) break;
    figures.push_back(measured);
  }
  failure = session.Failure();
  if (session.Failed()) return false;
  session.Quit();
  return true;
}

}  // namespace travo::bench
