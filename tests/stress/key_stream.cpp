/*
 * Runs the trainer on a VirtualPlatform under a seeded stream of random keys until the key budget
 * is spent or a check fails. Run prepares the drives and hooks in two callbacks: NextKey, called
 * when the queued keys run out, checks the program's state and queues more; Watch, called while
 * the program waits, looks for hangs. Most batches are single keys, but some are floods, held hot
 * keys, long pauses or probes that open and close a window and compare the screen. The callbacks
 * reach the running program through system_, and the first failure recorded ends the stream.
 */
#include "stress/key_stream.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "context/system.h"
#include "key/read_key.h"
#include "platform/code_pages/code_page.h"
#include "support/virtual_platform.h"
#include "travo/shell/start_up.h"

namespace travo::stress {

namespace {

namespace fs = std::filesystem;

// The keys a user can reach every screen with, weighted towards what moves
// through the screens (letters of the menu, Enter, Esc, arrows).
PcKey RandomKey(std::mt19937_64& random, bool highBytes) {
  static constexpr std::array<int, 14> kScans = {key::kF1,   key::kF2,   key::kF5,    key::kF10,  key::kUp,
                                                 key::kDown, key::kLeft, key::kRight, key::kHome, key::kEnd,
                                                 key::kIns,  key::kDel,  key::kPgUp,  key::kPgDn};
  static constexpr std::string_view kMenuLetters = "BELUQbelu";
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The limits below are cumulative, so each branch's share is its limit less the one before:
  // letters take 130 to 309, or 18 percent. Anything from 980 up is N.
  int pick = static_cast<int>(random() % 1000);
  if (pick < 130) return keys::Char(kMenuLetters[random() % kMenuLetters.size()]);
  // The second draw happens only with highBytes set, so one seed gives different streams under
  // code page 437 and under others. When it fails, the next line picks a plain letter.
  if (pick < 310 && highBytes && random() % 2 == 0)
    return keys::Char(static_cast<char>(0x80 + random() % 128));
  if (pick < 310) return keys::Char(kLetters[random() % kLetters.size()]);
  if (pick < 410) return keys::Char(static_cast<char>('0' + random() % 10));
  if (pick < 540) return keys::kEnter;
  if (pick < 620) return keys::kEsc;
  if (pick < 820) return keys::Scan(kScans[random() % kScans.size()]);
  // The colour editor holds on to keys longest; it is opened less often.
  if (pick < 827) return keys::Alt(key::kAltC);
  if (pick < 840) return keys::Alt(key::kAltM);
  // The byte that ends a record in a list file, sent here as a typed character.
  if (pick < 860) return keys::Char('\x01');
  if (pick < 890) return keys::kBackspace;
  if (pick < 910) return keys::Char('.');
  if (pick < 930) return keys::Alt(18);  // Alt-E
  if (pick < 980) return keys::Char('Y');
  return keys::Char('N');
}

// Every record gets its end mark, an empty one too: {"A", ""} becomes A, \x01, \x01.
std::string ListBytes(std::initializer_list<std::string> records) {
  std::string bytes;
  for (const auto& r : records) bytes += r + '\x01';
  return bytes;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Called once, before the first program start, so whatever one start of the program saves is there
// for the next.
void PrepareDrives(VirtualPlatform& vp) {
  fs::path c = vp.DriveFolder('C');
  fs::path samples = fs::path(TRAVO_SOURCE_DIR) / "samples";
  std::error_code ignored;
  if (fs::is_directory(samples)) {
    for (const auto& entry : fs::directory_iterator(samples)) {
      // Subfolders are passed over, and a failed copy is ignored.
      if (entry.is_regular_file()) fs::copy_file(entry.path(), c / entry.path().filename(), ignored);
    }
  }
  Write(c / "TINY.LST", ListBytes({"CAT", "^CHAT", "DOG", "^CHIEN", "HOUSE", "^MAISON"}));
  // Breaks the usual list shape in several ways: an alternate with no main, an empty and an
  // all-blank record, a 20-character word, two alternates in a row and a tail without an end mark.
  Write(c / "ODD.LST", ListBytes({"^ORPHAN", "", "   ", std::string(20, 'X'), "A", "^B", "^C"}) + "tail");
  Write(c / "EMPTY.LST", "");
  Write(vp.DriveFolder('B') / "ONB.LST", ListBytes({"BEE", "^ABEILLE"}));
  Write(c / "ANN.SET",
        " 1 \r\n 25 \r\n 2 \r\n 2 \r\n 2 \r\n 3 \r\n 1 \r\n 2 \r\n 2 \r\n 5 \r\nTINY.LST\r\n 0 \r\n");
  // A folder with a list's name, which can be found like a file but not read as one.
  fs::create_directory(c / "FOLDER.LST", ignored);
  vp.RemoveDrive('D');
}

bool HasStrayTemporaryFile(VirtualPlatform& vp) {
  // D is left out because PrepareDrives removes it. A folder that cannot be opened gives an empty
  // iteration and so counts as having no stray files.
  for (char drive : {'A', 'B', 'C', 'E', 'F'}) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(vp.DriveFolder(drive), error)) {
      std::string name = entry.path().filename().string();
      if (name.starts_with(".travo-") || name.ends_with(".tmp")) return true;
    }
  }
  return false;
}

// Cells that move on their own: the clocks, the marquee, the status row.
bool IsLiveCell(int row, int column) {
  // Rows and columns count from 1, and both ends of a range belong to it. Cells named here are
  // exempt from the probe's comparison, so a wider range hides real damage and a narrower one
  // reports a ticking clock as damage.
  if (row == 25) return true;
  if (row == 5 && column >= 65 && column <= 75) return true;
  if (row == 4 && column >= 65 && column <= 72) return true;
  if (row == 21 && column >= 18 && column <= 61) return true;
  if (row == 20 && column >= 65 && column <= 76) return true;
  return false;
}

// Gives the first difference, row by row from the top left; an empty string means the screens
// match outside the live cells. The int casts make code and attribute print as numbers instead of
// characters.
std::string DifferentCell(const VideoMemory& before, const VideoMemory& after) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (IsLiveCell(row, column)) continue;
      if (!(before.At(row, column) == after.At(row, column))) {
        std::ostringstream where;
        where << "row " << row << " column " << column << ": code " << int(before.At(row, column).code) << "/"
              << int(after.At(row, column).code) << " attr " << int(before.At(row, column).attr) << "/"
              << int(after.At(row, column).attr);
        return where.str();
      }
    }
  }
  return "";
}

bool RowHolds(const VideoMemory& video, int row, std::string_view text) {
  std::string line;
  // The cells' codes are joined as raw bytes, so the text sought must be in screen codes, not
  // UTF-8.
  for (int column = 1; column <= 80; ++column) line.push_back(static_cast<char>(video.At(row, column).code));
  return line.find(text) != std::string::npos;
}

// The screen or window in front, told by its title.
std::string ScreenName(const VideoMemory& video) {
  static constexpr std::array<std::pair<int, std::string_view>, 9> kTitles = {{
      {2, " Change Color "},
      {1, " MEMORY "},
      {5, " SETUP OPTIONS "},
      {1, " Begin Drill "},
      {1, " Edit/Add List "},
      {1, " Load File "},
      {1, " Load User File "},
      {2, "V e n d i - C r e s t"},
      {2, "Q u a r t o - M e m o r i a \xB2"},
  }};
  // The first match wins, so the order of kTitles matters: a window's title must come before those
  // of screens that may still show behind it. Index 7 is the entry renamed to the main menu, and
  // it must be changed when an entry is added or removed ahead of it.
  for (const auto& [row, title] : kTitles) {
    if (RowHolds(video, row, title)) return std::string(title == kTitles[7].second ? " Main menu " : title);
  }
  return " other (idle screen, date screen) ";
}

// Good for one run only, since nothing resets the report, the generator or the probe between runs.
class KeyStream {
 public:
  explicit KeyStream(const KeyStreamOptions& options) : options_(options), random_(options.seed) {}

  KeyStreamReport Run() {
    VirtualPlatform vp;
    std::string problem;
    std::optional<CodePage> page = MakeCodePage(options_.codePage, problem);
    // An unusable code page is reported as a failure before any key is sent.
    if (!page) {
      report_.failure = problem;
      return report_;
    }
    vp.SetCodePage(std::move(*page));
    PrepareDrives(vp);
    // Practically no idle limit while keys are flowing. NextKey sets it to 0 once it stops
    // supplying them, and the ScenarioEnd caught below leaves the loop.
    vp.SetIdleLimit(1e9);
    vp.OnScriptEmpty([this](VirtualPlatform& p) { return NextKey(p); });
    vp.OnWait([this](VirtualPlatform& p) { Watch(p); });
    // When the user quits the trainer, it is started again with a fresh System on the same
    // platform, so files and virtual time carry over. Batches are counted whole, so keysSent can
    // end above the number asked for.
    while (report_.keysSent < options_.keys && report_.failure.empty()) {
      ++report_.programRuns;
      System sys(vp.Parts());
      system_ = &sys;
      try {
        RunTrainer(sys, (random_() % 4 == 0) ? "/M" : "");
      } catch (const ScenarioEnd&) {
        // system_ points at the System local to this round, so it is cleared on both ways out;
        // otherwise a callback could reach a destroyed object.
        system_ = nullptr;
        break;
      }
      system_ = nullptr;
    }
    report_.virtualSeconds = vp.MonotonicSeconds();
    return report_;
  }

 private:
  void Fail(const std::string& what) {
    // Only the first failure is kept, as later ones may just follow from it. The number is of keys
    // queued so far, which within a batch can be ahead of those read.
    if (report_.failure.empty()) {
      std::ostringstream text;
      text << "after key " << report_.keysSent << ": " << what;
      report_.failure = text.str();
    }
  }

  void CheckInvariants(VirtualPlatform& p) {
    if (HasStrayTemporaryFile(p)) Fail("a temporary file was left behind");
    // Between program starts there is no state to check, only the drives.
    if (system_ == nullptr) return;
    const ProgramState& state = system_->state;
    // Compared as floats with half a word to spare: at a capacity of 100, a count of 100 passes
    // and 101 fails.
    if (system_->words.Count() < 0 ||
        static_cast<float>(system_->words.Count()) > state.wordCapacity + 0.5f) {
      Fail("wordCount " + std::to_string(system_->words.Count()) + " outside 0 to the capacity");
    }
    // The choice options hold a position in their value list.
    static constexpr std::array<int, 10> kChoices = {0, 0, 0, 2, 2, 2, 3, 7, 9, 2};
    // The first three entries of kChoices only fill up the index. Option 7, for example, must hold
    // 1 to 7 and option 8 must hold 1 to 9.
    for (int option = 3; option <= 9; ++option) {
      if (state.saved.options[option] < 1 || state.saved.options[option] > kChoices[option]) {
        Fail("option " + std::to_string(option) + " holds " + std::to_string(state.saved.options[option]));
      }
    }
    if (state.altKeyCount < 0 || state.altKeyCount > 20) Fail("altKeyCount out of range");
  }

  bool HotKeysMapped() const {
    // With no program to ask, the answer is yes, which keeps probes from starting.
    if (system_ == nullptr) return true;
    const ProgramState& state = system_->state;
    // The table is used from index 1. The bound of 20 keeps the loop inside the range
    // CheckInvariants allows, even when altKeyCount itself is wrong.
    for (int i = 1; i <= state.altKeyCount && i <= 20; ++i) {
      if (state.altKeyTable[i].scan == key::kAltC || state.altKeyTable[i].scan == key::kAltM) return true;
    }
    return false;
  }

  // A hang shows as the program waiting on and on without asking for a key.
  void Watch(VirtualPlatform& p) {
    // Measured from the last batch queued. A planned pause moves lastKeyAt_ ahead by its own
    // length, so it does not count as a hang.
    if (p.MonotonicSeconds() - lastKeyAt_ > 3600) Fail("no key asked for in an hour of virtual time");
    if (system_ != nullptr &&
        (system_->status.hotKeyWindows < 0 || system_->status.hotKeyWindows > kMostHotKeyWindows)) {
      Fail(std::to_string(system_->status.hotKeyWindows) + " hot-key windows open at once");
    }
  }

  // Returns true when it has queued something and false when the stream is over. A pending probe
  // is settled before anything new is queued, since further keys would change the screen it
  // compares.
  bool NextKey(VirtualPlatform& p) {
    if (!report_.failure.empty() || report_.keysSent >= options_.keys) {
      p.SetIdleLimit(0);
      return false;
    }
    if (probe_) {
      if (!p.WaitingInKeyReader()) return SendRandom(p);
      std::string difference = DifferentCell(probeBefore_, p.Video());
      if (!difference.empty()) Fail("a window did not restore what it covered: " + difference);
      if (system_ != nullptr && system_->status.hotKeyWindows != probeWindows_) {
        Fail("hot-key windows open went from " + std::to_string(probeWindows_) + " to " +
             std::to_string(system_->status.hotKeyWindows));
      }
      probe_ = false;
      ++report_.restoreProbes;
    }
    CheckInvariants(p);
    if (random_() % kHeldEvery == 0) return HoldHotKey(p);
    if (random_() % kFloodEvery == 0) return Flood(p);
    // A probe needs the hot keys to open their windows; a key table that turns Alt-C or Alt-M into
    // a character would make its closing key land elsewhere.
    if (p.WaitingInKeyReader() && !HotKeysMapped() && random_() % 40 == 0) return StartProbe(p);
    if (random_() % 5000 == 0) {
      ++report_.idlePeriods;
      // The key is due 400 virtual seconds from now, and lastKeyAt_ is set to that same moment so
      // that Watch allows for the silence.
      lastKeyAt_ = p.MonotonicSeconds() + 400;
      p.PressAt(p.MonotonicSeconds() + 400, RandomKey(random_, options_.codePage != 437));
      ++report_.keysSent;
      return true;
    }
    return SendRandom(p);
  }

  bool SendRandom(VirtualPlatform& p) {
    // Counted before the key is queued, so it goes to the screen the key is meant for, not the one
    // it leads to.
    ++report_.keysPerScreen[ScreenName(p.Video())];
    p.Press(RandomKey(random_, options_.codePage != 437));
    ++report_.keysSent;
    lastKeyAt_ = p.MonotonicSeconds();
    return true;
  }

  // The three hot keys whose windows one key closes for certain, with that key.
  // (The setup window refuses Esc while its range is upside down.)
  std::pair<PcKey, PcKey> ClosableHotKey() {
    // The first key of the pair opens the window, the second closes it.
    switch (random_() % 3) {
      case 0: return {keys::Alt(key::kAltM), keys::Char('x')};
      case 1: return {keys::Scan(key::kF2), keys::kEnter};
      default: return {keys::Alt(key::kAltC), keys::kEsc};
    }
  }

  // Hot-key windows opened and closed at once must leave the screen as it was.
  bool StartProbe(VirtualPlatform& p, const PcKey& open, const PcKey& close, std::uint64_t presses) {
    // Screen and window count are noted before any key is queued; NextKey compares both once the
    // batch is used up.
    probeBefore_ = p.Video();
    probeWindows_ = system_ != nullptr ? system_->status.hotKeyWindows : 0;
    probe_ = true;
    for (std::uint64_t i = 0; i < presses; ++i) p.Press(open);
    // Presses past the deepest window are refused and open nothing.
    const auto opened =
        std::min<std::uint64_t>(presses, static_cast<std::uint64_t>(kMostHotKeyWindows - probeWindows_));
    // One closing key for each window really opened: with a limit of 8 and 2 open, 100 presses
    // open 6 and need 6. One too many would reach the screen beneath, one too few would leave a
    // window up. The subtraction relies on probeWindows_ not exceeding the limit.
    for (std::uint64_t i = 0; i < opened; ++i) p.Press(close);
    report_.keysSent += presses + opened;
    lastKeyAt_ = p.MonotonicSeconds();
    return true;
  }

  bool StartProbe(VirtualPlatform& p) {
    auto [open, close] = ClosableHotKey();
    return StartProbe(p, open, close, 1);
  }

  // A hot key held on auto-repeat: always past the deepest window.
  bool HoldHotKey(VirtualPlatform& p) {
    ++report_.heldRuns;
    // From 1 to 600 presses more than the deepest window, so some are refused even when no window
    // is open yet.
    const std::uint64_t presses = kMostHotKeyWindows + 1 + random_() % 600;
    report_.keysPerScreen[ScreenName(p.Video())] += presses;
    // Where a probe is possible, three in four held keys become one; the rest only have to leave
    // the invariants intact.
    if (random_() % 4 != 0 && p.WaitingInKeyReader() && !HotKeysMapped()) {
      auto [open, close] = ClosableHotKey();
      return StartProbe(p, open, close, presses);
    }
    // Setup windows, or keys the alternate table may turn into characters:
    // held, then left to the random keys to close.
    const PcKey held = random_() % 2 == 0 ? keys::Scan(key::kF1) : ClosableHotKey().first;
    for (std::uint64_t i = 0; i < presses; ++i) p.Press(held);
    report_.keysSent += presses;
    lastKeyAt_ = p.MonotonicSeconds();
    return true;
  }

  // Thousands of keys typed ahead at once, as a paste sends them.
  bool Flood(VirtualPlatform& p) {
    ++report_.floods;
    // 1000 to 4999 keys. NextKey is not called again until they are used up, so CheckInvariants
    // sees only the state after the whole flood, while Watch still runs during waits.
    const std::uint64_t count = 1000 + random_() % 4000;
    report_.keysPerScreen[ScreenName(p.Video())] += count;
    for (std::uint64_t i = 0; i < count; ++i) p.Press(RandomKey(random_, options_.codePage != 437));
    report_.keysSent += count;
    lastKeyAt_ = p.MonotonicSeconds();
    return true;
  }

  // One in so many keys starts a held hot key, or a flood.
  static constexpr std::uint64_t kHeldEvery = 1500;
  static constexpr std::uint64_t kFloodEvery = 15000;

  KeyStreamOptions options_;
  // The source of every random choice, so the same seed and options repeat a run; an added or
  // removed draw shifts all that follow.
  std::mt19937_64 random_;
  KeyStreamReport report_;
  double lastKeyAt_ = 0;
  bool probe_ = false;
  VideoMemory probeBefore_;
  int probeWindows_ = 0;
  // Not owned; null whenever no program is running.
  System* system_ = nullptr;
};

}  // namespace

KeyStreamReport RunKeyStream(const KeyStreamOptions& options) { return KeyStream(options).Run(); }

}  // namespace travo::stress
