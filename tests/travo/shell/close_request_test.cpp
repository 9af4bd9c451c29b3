#include "travo/shell/close_request.h"

#include <optional>

#include "formats/profile_text.h"
#include "support/screen_fixture.h"
#include "travo/errors/error_handler.h"
#include "travo/lists/list_editor.h"
#include "travo/shell/main_menu.h"

namespace travo {
namespace {

using testing::ScreenTest;

constexpr std::string_view kQuestion = "Changes not Saved..Exit without saving (Y/N):";

class CloseRequestTest : public ScreenTest {
 protected:
  CloseRequestTest() {
    sys.state.noticeLine = "notice";
    vp.SetIdleLimit(1);
  }
  // The status the program ended with, or nothing when the script ran dry first.
  std::optional<int> RunScreen(const std::function<void()>& screen) {
    std::optional<int> status;
    Run([&] {
      try {
        screen();
      } catch (const StopProgram& stop) {
        EXPECT_EQ(stop.message, "");
        status = stop.exitStatus;
      }
    });
    return status;
  }
  std::optional<int> RunMenu() {
    return RunScreen([&] { MainMenuLoop(sys); });
  }
  // Calls `look` at the first wait after the script ran dry, then types `then`.
  void WhenIdle(std::function<void()> look, std::string then) {
    vp.OnScriptEmpty(
        [look = std::move(look), then = std::move(then), done = false](VirtualPlatform& v) mutable {
          if (done) return false;
          done = true;
          look();
          v.Type(then);
          return true;
        });
  }
  bool Asking() const { return Text(12).find(kQuestion) != std::string::npos; }
  void WriteProfileOfState(const std::string& user) {
    WriteFile('C', user + ".SET", ProfileText(sys.state.saved));
  }
};

TEST_F(CloseRequestTest, EndsAtOnceWhenNothingWouldBeLostAndAsksOtherwise) {
  struct Case {
    const char* what;
    const char* user;
    bool profileWritten;  // the profile file holds what memory holds
    bool listModified;
    bool coloursChanged;
    float flashSpeedAfter;  // 0: unchanged since the profile was written
    bool asks;
  };
  const Case cases[] = {
      {"nothing changed, no user", "", false, false, false, 0, false},
      {"a user whose profile file says what memory says", "ANN", true, false, false, 0, false},
      {"an edited list", "", false, true, false, 0, true},
      {"changed colours", "", false, false, true, 0, true},
      {"a new user, no profile file yet", "BOB", false, false, false, 0, true},
      {"a user whose flash speed changed since the profile was written", "CAT", true, false, false, 75, true},
  };
  for (const Case& c : cases) {
    sys.state = ProgramState{};
    sys.state.noticeLine = "notice";
    sys.state.userName = c.user;
    if (c.profileWritten) WriteProfileOfState(c.user);
    sys.state.listModified = c.listModified;
    sys.state.coloursChanged = c.coloursChanged;
    if (c.flashSpeedAfter != 0) sys.state.saved.flashSpeed = c.flashSpeedAfter;
    EXPECT_EQ(HasUnsavedWork(sys), c.asks) << c.what;
    bool asked = false;
    vp.RequestClose();
    WhenIdle([&] { asked = Asking(); }, "Y");
    const int beepsBefore = vp.BeepCount();
    EXPECT_EQ(RunMenu(), std::optional<int>(0)) << c.what;
    EXPECT_EQ(asked, c.asks) << c.what;
    EXPECT_EQ(vp.BeepCount() - beepsBefore, c.asks ? 1 : 0) << c.what;
    // Ending without saving writes nothing: no profile, no colour file.
    EXPECT_FALSE(FileThere('C', "BOB.SET")) << c.what;
    EXPECT_FALSE(FileThere('C', "TRAVO.CLY")) << c.what;
    vp.OnScriptEmpty(nullptr);
  }
}

TEST_F(CloseRequestTest, AnyAnswerButYGoesBackToTheScreenAsItWas) {
  LoadWords({"CAT", "^CHAT", "DOG"});
  sys.state.listModified = true;
  const std::vector<std::string> answers = {"N", "\x1b", "x"};
  std::vector<Cell> editor;
  const auto workingArea = [](const VideoMemory& video) {
    // Rows 1 to 24: the help text goes on scrolling on row 25.
    return std::vector<Cell>(video.Cells().begin(), video.Cells().begin() + 24 * VideoMemory::kColumns);
  };
  std::size_t step = 0;
  vp.Press(keys::Scan(key::kRight));
  vp.OnScriptEmpty([&](VirtualPlatform& v) {
    const std::size_t answered = step / 2;
    if (step % 2 == 0) {
      // The editor waits for a key: as it looks now it must look after each answer.
      if (answered == 0) {
        editor = workingArea(v.Video());
      } else {
        EXPECT_EQ(workingArea(v.Video()), editor) << "after " << answers[answered - 1];
      }
      if (answered == answers.size()) return false;
      v.RequestClose();
      // A second click while the question is open is passed over.
      if (answered == 1) v.RequestClose(v.MonotonicSeconds() + 0.5);
    } else {
      std::string row;
      for (int column = 1; column <= 80; ++column) row += static_cast<char>(v.Video().At(12, column).code);
      EXPECT_NE(row.find(kQuestion), std::string::npos) << "close " << answered + 1;
      v.Type(answers[answered]);
    }
    ++step;
    return true;
  });
  EXPECT_EQ(RunScreen([&] { ListEditor(sys); }), std::nullopt);
  EXPECT_EQ(step, 2 * answers.size());
  EXPECT_EQ(vp.CloseRequestsTaken(), 4);
  EXPECT_TRUE(sys.state.listModified);
  EXPECT_EQ(vp.BeepCount(), 3);
}

TEST_F(CloseRequestTest, AClickWhileTheIdleScreenRunsIsAnsweredAtOnce) {
  // The idle screen starts three minutes in and ends on a key only; the
  // close comes a minute after that.
  vp.SetClock(2026, 12, 22, 10, 0, 0);
  vp.SetIdleLimit(400);
  vp.RequestClose(240);
  EXPECT_EQ(RunMenu(), std::optional<int>(0));
  EXPECT_LT(vp.MonotonicSeconds(), 241);
}

}  // namespace
}  // namespace travo
