#include "editor_figures.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screen_floor.h"
#include "trainer_session.h"

namespace travo::bench {

namespace {

constexpr double kHelpLineWatch = 5;
constexpr double kHelpLineStepsPerSecond = 10;
// Longer than any pause inside one screen update, shorter than a person.
constexpr double kQuiet = 0.15;

bool EditorShown(const TrainerSession& session) {
  return session.Terminal().RowText(20).find("Location #") != std::string::npos &&
         session.Terminal().RowText(2).find("Current File:FRENCH.LST") != std::string::npos;
}

// Help texts scroll on row 25 ten times a second and would never let the
// output settle; the Help Line option stops them.
bool SwitchHelpLineOff(TrainerSession& session) {
  session.Send(term_keys::kF1);
  session.AwaitText(" SETUP OPTIONS ", 10);
  for (int i = 0; i < 3; ++i) {
    session.Send(term_keys::kDown);
    session.Settle(0.05, 5);
  }
  session.Send(term_keys::kEnter);
  session.Await(
      "Help Line Off in the setup options", [&] { return session.Terminal().TextAt(15, 43, 3) == "Off"; },
      10);
  session.Send(term_keys::kEsc);
  session.Await(
      "the editor after the setup options",
      [&] { return !session.ScreenShows("SETUP OPTIONS") && EditorShown(session); }, 10);
  return session.Settle(kQuiet * 2, 10);
}

// The bytes one key brings until the screen is still again; `floorBytes`
// grows by the least that shows the same change.
std::size_t BytesForKey(TrainerSession& session, std::string_view key, ScreenFloor& floor,
                        std::size_t& floorBytes) {
  const std::size_t before = session.OutputBytes();
  const ScreenShot shown = ScreenShot::Of(session.Terminal());
  session.Send(key);
  session.Await(
      "an answer to a key in the editor", [&] { return session.OutputBytes() > before; }, 5);
  session.Settle(kQuiet, 10);
  floorBytes += floor.Bytes(shown, ScreenShot::Of(session.Terminal()));
  return session.OutputBytes() - before;
}

}  // namespace

bool MeasureEditorKeys(const std::string& driveFolder, int keys, EditorFigures& figures,
                       std::string& failure) {
  TrainerSession session(driveFolder);
  session.AwaitMainMenu(10);
  session.LoadFirstListFile();
  session.Send("E");
  session.Await(
      "the list editor on FRENCH.LST", [&] { return EditorShown(session); }, 10);

  session.Pump(0.5);
  const std::size_t helpBefore = session.OutputBytes();
  const double helpStart = MonotonicNow();
  session.Pump(kHelpLineWatch);
  const double helpSeconds = MonotonicNow() - helpStart;
  figures.helpLineBytesPerStep =
      static_cast<double>(session.OutputBytes() - helpBefore) / (helpSeconds * kHelpLineStepsPerSecond);

  SwitchHelpLineOff(session);

  // Round a square of four cells, so that every key moves the cursor and
  // none scrolls the page.
  constexpr std::array<std::string_view, 4> kArrows = {term_keys::kDown, term_keys::kRight, term_keys::kUp,
                                                       term_keys::kLeft};
  ScreenFloor floor;
  std::size_t total = 0;
  std::size_t floorTotal = 0;
  for (int i = 0; i < keys && !session.Failed(); ++i) {
    const std::size_t bytes =
        BytesForKey(session, kArrows[static_cast<std::size_t>(i) % kArrows.size()], floor, floorTotal);
    total += bytes;
    figures.mostBytesForArrow = std::max(figures.mostBytesForArrow, bytes);
  }
  figures.arrowKeys = keys;
  figures.bytesPerArrow = keys > 0 ? static_cast<double>(total) / keys : 0;
  figures.floorPerArrow = keys > 0 ? static_cast<double>(floorTotal) / keys : 0;

  // Overwrites the entries from the first on; a key that opens a cell holding
  // a word is not typed, and the 16th character closes the cell.
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  total = 0;
  floorTotal = 0;
  for (int i = 0; i < keys && !session.Failed(); ++i) {
    const std::size_t bytes = BytesForKey(
        session, kLetters.substr(static_cast<std::size_t>(i) % kLetters.size(), 1), floor, floorTotal);
    total += bytes;
    figures.mostBytesForTypedKey = std::max(figures.mostBytesForTypedKey, bytes);
  }
  figures.typedKeys = keys;
  figures.bytesPerTypedKey = keys > 0 ? static_cast<double>(total) / keys : 0;
  figures.floorPerTypedKey = keys > 0 ? static_cast<double>(floorTotal) / keys : 0;

  if (!session.Failed() && !EditorShown(session)) {
    session.Fail("the list editor went away while keys were typed:\n" + session.Terminal().ScreenText());
  }
  failure = session.Failure();
  return !session.Failed();
}

}  // namespace travo::bench
