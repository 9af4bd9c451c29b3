#include "platform/window/window_front_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/machine.h"
#include "platform/posix/system_clock.h"
#include "platform/window/vga_renderer.h"
#include "support/scratch_folder.h"
#include "support/sdl_key_events.h"
#include "support/window_fonts.h"
#include "travo/shell/start_up.h"

namespace travo {
namespace {

namespace fs = std::filesystem;
using testing::PushKey;

TEST(WindowFrontEndTest, ItsBellShowsWhatWasDrawnAndFlashesTheBorder) {
  if (!testing::WindowFontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string problem;
  const CodePage page = MakeDefaultCodePage();
  auto window = WindowFrontEnd::Open(WindowOptions{}, page, problem);
  ASSERT_TRUE(window) << problem;
  window->Video().borderColour = 4;
  window->Video().Put(0, {0xDB, 0x0E});
  window->Bell();
  const VgaRenderer& picture = window->Window().Picture();
  EXPECT_EQ(picture.PixelAt(0, 0), 0xFFFFFFFFu) << "the border flashes";
  EXPECT_EQ(picture.PixelAt(VgaRenderer::kBorderX + 4, VgaRenderer::kBorderY + 8), 0xFFFFFF55u)
      << "the cell drawn before the bell is shown";
}

// What is drawn between a look for a key and the wait after it goes up in one
// frame (the clock's second with the marquee's step); a program that keeps
// looking without waiting still gets its frames, one a display frame.
TEST(WindowFrontEndTest, OneFrameForWhatIsDrawnBeforeTheWait) {
  if (!testing::WindowFontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string problem;
  const CodePage page = MakeDefaultCodePage();
  auto window = WindowFrontEnd::Open(WindowOptions{}, page, problem);
  ASSERT_TRUE(window) << problem;
  window->WaitForInput(SystemClock::Monotonic() + 0.01);
  const std::uint64_t before = window->Window().FramesPresented();
  window->Video().Put(0, {'A', 0x07});
  EXPECT_FALSE(window->ReadKeyNoWait());
  window->Video().Put(1, {'B', 0x07});
  window->WaitForInput(SystemClock::Monotonic() + 0.01);
  EXPECT_EQ(window->Window().FramesPresented(), before + 1);

  const std::uint64_t polled = window->Window().FramesPresented();
  const double end = SystemClock::Monotonic() + 0.1;
  for (int n = 2; SystemClock::Monotonic() < end; ++n) {
    window->Video().Put(n % 80, {static_cast<std::uint8_t>('a' + n % 26), 0x07});
    window->ReadKeyNoWait();
  }
  EXPECT_GE(window->Window().FramesPresented(), polled + 4) << "a frame every 1/60 s or so";
  EXPECT_LE(window->Window().FramesPresented(), polled + 8);
}

// The whole program in a window, driven by pushed key events, in a child
// process.
class WindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::WindowFontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }

  // Runs the program on a dummy window after `push` queued its events.
  [[noreturn]] void RunProgram(const std::function<void()>& push) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("TRAVO_DRIVE_C", drive_.c_str(), 1);
    ::alarm(60);  // a key that went astray leaves the program waiting: fail, do not hang
    std::string problem;
    const CodePage page = MakeDefaultCodePage();
    auto window = WindowFrontEnd::Open(WindowOptions{}, page, problem);
    if (!window) _exit(90);
    push();
    Machine machine(*window, false, page);
    const int status = RunTrainer(machine.Parts(), "");
    // The child ran SetUp too and made a folder of its own; _exit runs no destructor.
    std::error_code ignored;
    fs::remove_all(drive_, ignored);
    _exit(status);
  }

  ScratchFolder scratch_{"travo-window"};
  const fs::path& drive_ = scratch_.Path();
};

TEST_F(WindowProgramTest, MenuLettersAndAltKeysReachTheProgram) {
  // Esc on the date screen and on the user picker, Alt-M for the memory
  // window and Esc out of it, then Q and Y: the program quits with status 0
  // (Y was read as the answer to the question).
  EXPECT_EXIT(RunProgram([] {
                PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                PushKey(SDLK_m, SDL_SCANCODE_M, KMOD_LALT, "m");
                PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                PushKey(SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, "q");
                PushKey(SDLK_y, SDL_SCANCODE_Y, KMOD_NONE, "y");
              }),
              ::testing::ExitedWithCode(0), "");
}

void PushClose() {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = 1;
  SDL_PushEvent(&close);
}

TEST_F(WindowProgramTest, ClosingTheWindowWithNothingUnsavedEndsWithStatus0) {
  EXPECT_EXIT(RunProgram([] {
                PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                PushClose();
              }),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowProgramTest, ClosingTheWindowWithAnEditedListAsksFirst) {
  // The date screen, the user picker, the editor: a word typed makes the list
  // unsaved. The first close is answered N and the editor goes on (Esc back
  // to the menu); the second is answered Y. A Y read anywhere else would have
  // come from a question that did not ask.
  EXPECT_EXIT(RunProgram([] {
                PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                PushKey(SDLK_e, SDL_SCANCODE_E, KMOD_NONE, "e");
                PushKey(SDLK_c, SDL_SCANCODE_C, KMOD_NONE, "c");
                PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
                PushClose();
                PushKey(SDLK_n, SDL_SCANCODE_N, KMOD_NONE, "n");
                PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
                PushClose();
                PushKey(SDLK_y, SDL_SCANCODE_Y, KMOD_NONE, "y");
              }),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace travo
