/*
 * Keeps hot keys pressed over the list editor and checks that the windows they open stop nesting
 * at kMostHotKeyWindows and unwind to an unchanged editor. Hold does the work in one run of
 * ListEditor: a wait callback samples the nesting depth, and a script-empty callback first queues
 * the keys, then measures what is left once they are used up. The test feeds it four single keys
 * and a mix of them and judges the Outcome.
 */
#include <algorithm>
#include <vector>

#include "key/read_key.h"
#include "support/screen_fixture.h"
#include "travo/lists/list_editor.h"

namespace travo {
namespace {

using testing::ScreenTest;

// A hot key held on auto-repeat over the list editor, then one Esc per window.
class HotKeyNestingTest : public ScreenTest {
 protected:
  struct Outcome {
    bool backInEditor = false;
    bool restored = false;
    int deepest = 0;
    int beeps = 0;
    // Starts at -1 so that a run which never gets back to the editor cannot pass for one with no
    // windows left.
    int windowsLeft = -1;
  };

  Outcome Hold(const std::vector<PcKey>& held, int presses) {
    LoadWords({"HOUSE", "^MAISON", "CAT"});
    sys.state.saved.listFileName = "PETS.LST";
    vp.Press(keys::Scan(key::kDown));
    Outcome outcome;
    // One fixture serves all the cases of the test, so beeps are counted as a difference.
    const int beepsBefore = vp.BeepCount();
    VideoMemory before;
    int phase = 0;
    vp.OnWait(
        [&](VirtualPlatform&) { outcome.deepest = std::max(outcome.deepest, sys.status.hotKeyWindows); });
    vp.OnScriptEmpty([&](VirtualPlatform& p) {
      if (phase++ == 0) {
        before = p.Video();
        outcome.deepest = 0;
        // The modulo takes the keys in turn: with four of them, the fifth press (i = 4) is the
        // first key again.
        for (int i = 0; i < presses; ++i) p.Press(held[static_cast<std::size_t>(i) % held.size()]);
        // A pause after the held key, so that the deepest window waits.
        const double released = p.MonotonicSeconds() + 1;
        for (int i = 0; i < kMostHotKeyWindows; ++i) p.PressAt(released, keys::kEsc);
        return true;
      }
      outcome.backInEditor = true;
      outcome.windowsLeft = sys.status.hotKeyWindows;
      outcome.beeps = p.BeepCount() - beepsBefore;
      outcome.restored = true;
      // Row 25 is the status row: the flash speed window ends the help text there.
      for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
          if (!(p.Video().At(row, column) == before.At(row, column))) outcome.restored = false;
        }
      }
      outcome.restored = outcome.restored && p.Video().cursorRow == before.cursorRow &&
                         p.Video().cursorColumn == before.cursorColumn;
      return false;
    });
    Run([&] { ListEditor(sys); });
    return outcome;
  }
};

TEST_F(HotKeyNestingTest, AHeldHotKeyStopsAtTheDeepestWindowAndEachEscClosesOne) {
  struct Case {
    const char* name;
    std::vector<PcKey> held;
  };
  const Case cases[] = {
      {"F1", {keys::Scan(key::kF1)}},
      {"F2", {keys::Scan(key::kF2)}},
      {"Alt-M", {keys::Alt(key::kAltM)}},
      {"Alt-C", {keys::Alt(key::kAltC)}},
      {"all four in turn",
       {keys::Scan(key::kF1), keys::Scan(key::kF2), keys::Alt(key::kAltM), keys::Alt(key::kAltC)}},
  };
  constexpr int kPresses = 1000;
  for (const auto& c : cases) {
    const Outcome outcome = Hold(c.held, kPresses);
    EXPECT_TRUE(outcome.backInEditor) << c.name;
    EXPECT_TRUE(outcome.restored) << c.name;
    EXPECT_EQ(outcome.deepest, kMostHotKeyWindows) << c.name;
    EXPECT_EQ(outcome.windowsLeft, 0) << c.name;
    // A press beyond the limit opens nothing and beeps once, hence 1000 less the limit.
    EXPECT_EQ(outcome.beeps, kPresses - kMostHotKeyWindows) << c.name;
    // The editor goes on where it was: entry 2 under the cursor.
    EXPECT_EQ(Text(20, 59, 12), "Location # 2") << c.name;
  }
}

}  // namespace
}  // namespace travo
