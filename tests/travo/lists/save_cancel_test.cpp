#include <ostream>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/screen_fixture.h"
#include "travo/shell/main_menu.h"

namespace travo {
namespace {

using testing::FaultyFileSystem;
using testing::ScreenTest;
using testing::WriteFault;

constexpr const char* kPets = "HOUSE\x01^MAISON\x01";
constexpr const char* kSaveQuestion = "Word list not Saved..Save word list (Y/N):";
constexpr const char* kExitQuestion = "Exit program (Y/N):";

std::vector<PcKey> Typed(const std::string& text) {
  std::vector<PcKey> list;
  for (char c : text) list.push_back(keys::Char(c));
  return list;
}

std::vector<PcKey> Join(std::vector<PcKey> list, std::initializer_list<PcKey> more) {
  list.insert(list.end(), more);
  return list;
}

struct SaveCase {
  const char* name;
  std::vector<PcKey> afterF5;
  WriteFault fault;
  std::string writes;  // the file the save wrote, "" when none
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

std::vector<SaveCase> Cases() {
  return {
      {"EscAtTheName", {keys::kEsc}, WriteFault::kNone, ""},
      {"EscAfterAName", Join(Typed("new"), {keys::kEsc}), WriteFault::kNone, ""},
      {"AnEmptyName", {keys::kEnter}, WriteFault::kNone, ""},
      {"NAtTheOverwriteQuestion", Join(Typed("pets"), {keys::kEnter, keys::Char('n')}), WriteFault::kNone,
       ""},
      {"EscAtTheOverwriteQuestion", Join(Typed("pets"), {keys::kEnter, keys::kEsc}), WriteFault::kNone, ""},
      {"ADriveThatIsNotReady", Join(Typed("new"), {keys::kEnter}), WriteFault::kNotReady, ""},
      // The error number waits for a key, then the menu starts again.
      {"AFullDisk", Join(Typed("new"), {keys::kEnter, keys::kEnter}), WriteFault::kDiskFull, ""},
      {"ANewFile", Join(Typed("new"), {keys::kEnter}), WriteFault::kNone, "NEW.LST"},
      {"YAtTheOverwriteQuestion", Join(Typed("pets"), {keys::kEnter, keys::Char('y')}), WriteFault::kNone,
       "PETS.LST"},
  };
}

// The whole program from the menu: load a list, change a word in the editor,
// F5 and what the case types, leave the editor, Quit.
class SaveCancelTest : public ScreenTest, public ::testing::WithParamInterface<SaveCase> {
 protected:
  SaveCancelTest() : faulty(vp.Disk()) { vp.UseFileSystem(&faulty); }

  // Each key comes after the screen before it is done with: a notice lasts
  // two seconds and throws away what was typed meanwhile.
  void Script(const std::vector<PcKey>& script) {
    double at = vp.MonotonicSeconds();
    for (const auto& key : script) vp.PressAt(at += 3, key);
  }

  // The first of the two Quit questions that showed.
  std::string FirstQuitQuestion() {
    std::string first;
    vp.OnWait([&](VirtualPlatform& p) {
      if (!first.empty()) return;
      std::string row;
      for (int column = 1; column <= 80; ++column)
        row.push_back(static_cast<char>(p.Video().At(12, column).code));
      for (const char* question : {kSaveQuestion, kExitQuestion}) {
        if (row.find(question) != std::string::npos) first = question;
      }
    });
    vp.SetIdleLimit(10);
    Run([&] { MainMenuLoop(sys); });
    return first;
  }

  FaultyFileSystem faulty;
};

TEST_P(SaveCancelTest, OnlyASaveThatWroteTheFileLetsQuitGoWithoutAsking) {
  const SaveCase& c = GetParam();
  WriteFile('C', "PETS.LST", kPets);
  faulty.Inject(c.fault);
  std::vector<PcKey> script = {keys::Char('l'), keys::kEnter, keys::kEnter};  // PETS.LST, words of every size
  script.insert(script.end(), {keys::Char('e'), keys::Char('x'), keys::Char('M'), keys::kEnter});  // MOUSE
  script.push_back(keys::Scan(key::kF5));
  script.insert(script.end(), c.afterF5.begin(), c.afterF5.end());
  script.insert(script.end(), {keys::kEsc, keys::Char('q'), keys::kEsc});
  Script(script);

  const bool saved = !c.writes.empty();
  EXPECT_EQ(FirstQuitQuestion(), saved ? kExitQuestion : kSaveQuestion);
  EXPECT_EQ(sys.state.listModified, !saved);
  EXPECT_EQ(sys.words.Entry(1).substr(0, 5), "MOUSE");
  EXPECT_EQ(ReadFile('C', "PETS.LST"), c.writes == "PETS.LST" ? "MOUSE\x01^MAISON\x01" : kPets);
  EXPECT_EQ(FileThere('C', "NEW.LST"), c.writes == "NEW.LST");
  EXPECT_EQ(vp.PendingKeys(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, SaveCancelTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SaveCase>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
}  // namespace travo
