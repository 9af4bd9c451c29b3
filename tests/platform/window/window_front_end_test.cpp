#include "platform/window/window_front_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/machine.h"
#include "platform/pc_key_codes.h"
#include "platform/posix/system_clock.h"
#include "platform/window/desktop_window.h"
#include "support/sdl_key_events.h"
#include "travo/shell/start_up.h"

namespace travo {
namespace {

namespace fs = std::filesystem;
using testing::PushKey;

bool FontsInstalled() {
  const FontPaths paths;
  return fs::exists(paths.vgaFont) && fs::exists(paths.unifont);
}

// A window that needs no monitor: SDL's dummy video driver draws into memory.
class WindowFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string problem;
    frontEnd_ = WindowFrontEnd::Open(WindowOptions{}, problem);
    ASSERT_TRUE(frontEnd_) << problem;
  }

  std::unique_ptr<WindowFrontEnd> frontEnd_;
};

TEST_F(WindowFrontEndTest, ThePictureFillsTheWindowAt4To3AndFollowsItsSize) {
  VideoMemory video;
  video.borderColour = 2;
  video.Put(0, {0xDB, 0x0E});
  frontEnd_->Present(video);
  const PictureScaler& scaled = frontEnd_->Scaled();
  const PixelRect picture = scaled.Picture();
  EXPECT_NEAR(picture.width * 3, picture.height * 4, 4);
  EXPECT_EQ(picture.height % VgaRenderer::kHeight, 0) << "a whole multiple of the lines by default";
  const auto pixel = [&scaled](int x, int y) {
    return scaled.Pixels()[static_cast<std::size_t>(y * scaled.Width() + x)];
  };
  EXPECT_EQ(pixel(picture.x + 1, picture.y + 1), 0xFF00AA00u);  // border
  // The full block of cell (1, 1) is yellow in the middle of its cell.
  const int x = picture.x + (VgaRenderer::kBorderX + 4) * picture.width / VgaRenderer::kWidth;
  const int y = picture.y + (VgaRenderer::kBorderY + 8) * picture.height / VgaRenderer::kHeight;
  EXPECT_EQ(pixel(x, y), 0xFFFFFF55u);

  SDL_SetWindowSize(SDL_GetWindowFromID(1), 1000, 600);
  frontEnd_->WaitForInput(SystemClock::Monotonic() + 0.05);
  EXPECT_EQ(frontEnd_->Scaled().Width(), 1000);
  const PixelRect wide = frontEnd_->Scaled().Picture();
  EXPECT_EQ(wide.height, 600);
  EXPECT_EQ(wide.width, 800);
  EXPECT_EQ(wide.x, 100);  // black bars either side
  EXPECT_EQ(frontEnd_->Scaled().Pixels()[10], 0xFF000000u);
}

// The dummy driver's screen is 1024x768: a larger window draws no more than
// that, and the pixels of a large window are given back when it shrinks.
TEST_F(WindowFrontEndTest, ThePicturesMemoryIsCappedAtTheScreenAndShrinksBack) {
  VideoMemory video;
  frontEnd_->Present(video);
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 4000, 3000);
  frontEnd_->WaitForInput(SystemClock::Monotonic() + 0.05);
  EXPECT_EQ(frontEnd_->Scaled().Width(), 1024);
  EXPECT_EQ(frontEnd_->Scaled().Height(), 768);
  EXPECT_EQ(frontEnd_->Scaled().Picture().width, 1024);
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 400, 300);
  frontEnd_->WaitForInput(SystemClock::Monotonic() + 0.05);
  EXPECT_EQ(frontEnd_->Scaled().Width(), 400);
  EXPECT_EQ(frontEnd_->Scaled().Pixels().capacity(), 400u * 300u);
}

TEST_F(WindowFrontEndTest, PushedKeysArriveInTheirPcFormAndEndTheWait) {
  PushKey(SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, "q");
  PushKey(SDLK_m, SDL_SCANCODE_M, KMOD_LALT, "m");
  PushKey(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, "4");
  PushKey(SDLK_KP_4, SDL_SCANCODE_KP_4);
  PushKey(SDLK_F11, SDL_SCANCODE_F11);  // taken by the window: full screen
  const double before = SystemClock::Monotonic();
  frontEnd_->WaitForInput(before + 5);
  EXPECT_LT(SystemClock::Monotonic() - before, 1.0);
  const std::vector<PcKey> expected = {CharacterKey('q'), ExtendedKey(50, true), CharacterKey('4'),
                                       ExtendedKey(75)};
  for (const PcKey& want : expected) {
    const auto got = frontEnd_->ReadKeyNoWait();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, want);
  }
  EXPECT_FALSE(frontEnd_->ReadKeyNoWait());
  EXPECT_FALSE(frontEnd_->CloseRequested());
}

TEST_F(WindowFrontEndTest, LockStateIsTheKeyboardsAndAWaitWithoutKeysLastsItsTime) {
  SDL_SetModState(KMOD_NUM);
  EXPECT_TRUE(frontEnd_->Locks().numLock);
  EXPECT_FALSE(frontEnd_->Locks().capsLock);
  SDL_SetModState(KMOD_CAPS);
  EXPECT_FALSE(frontEnd_->Locks().numLock);
  EXPECT_TRUE(frontEnd_->Locks().capsLock);
  SDL_SetModState(KMOD_NONE);
  const double before = SystemClock::Monotonic();
  frontEnd_->WaitUntil(before + 0.1);
  EXPECT_GE(SystemClock::Monotonic(), before + 0.1);
}

// No sound card and no terminal: the bell is a short flash of the border.
TEST_F(WindowFrontEndTest, TheBellFlashesTheBorderForAMoment) {
  VideoMemory video;
  video.borderColour = 1;
  frontEnd_->Present(video);
  const auto border = [this] {
    const PictureScaler& scaled = frontEnd_->Scaled();
    const PixelRect picture = scaled.Picture();
    return scaled.Pixels()[static_cast<std::size_t>((picture.y + 1) * scaled.Width() + picture.x + 1)];
  };
  EXPECT_EQ(border(), 0xFF0000AAu);
  const double before = SystemClock::Monotonic();
  frontEnd_->Bell();
  EXPECT_EQ(border(), 0xFFFFFFFFu);
  frontEnd_->WaitForInput(before + 0.05);
  EXPECT_EQ(border(), 0xFFFFFFFFu) << "still within its tenth of a second";
  frontEnd_->WaitForInput(before + 0.3);
  EXPECT_EQ(border(), 0xFF0000AAu) << "the wait woke to put the border back";
  video.borderColour = 15;
  frontEnd_->Present(video);
  frontEnd_->Bell();
  EXPECT_EQ(border(), 0xFF000000u) << "a white border flashes black";
}

TEST(DesktopWindowTest, ItsBellShowsWhatWasDrawnAndFlashesTheBorder) {
  if (!FontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string problem;
  auto window = DesktopWindow::Open(WindowOptions{}, problem);
  ASSERT_TRUE(window) << problem;
  window->Video().borderColour = 4;
  window->Video().Put(0, {0xDB, 0x0E});
  window->Bell();
  const VgaRenderer& picture = window->FrontEnd().Picture();
  EXPECT_EQ(picture.PixelAt(0, 0), 0xFFFFFFFFu) << "the border flashes";
  EXPECT_EQ(picture.PixelAt(VgaRenderer::kBorderX + 4, VgaRenderer::kBorderY + 8), 0xFFFFFF55u)
      << "the cell drawn before the bell is shown";
}

TEST_F(WindowFrontEndTest, TheCursorBlinksWhileTheProgramWaits) {
  VideoMemory video;
  video.cursorVisible = true;
  video.cursorTopLine = 0;
  video.cursorBottomLine = 13;
  frontEnd_->Present(video);
  const std::uint64_t before = frontEnd_->FramesPresented();
  // 0.3 s hold two or more turns of the cursor (every 8 frames of 70 Hz).
  frontEnd_->WaitUntil(SystemClock::Monotonic() + 0.3);
  EXPECT_GE(frontEnd_->FramesPresented() - before, 2u);
  EXPECT_LE(frontEnd_->FramesPresented() - before, 5u);
}

// A close request ends the key reader's wait and stays until taken; the
// other waits go on to their ends.
TEST_F(WindowFrontEndTest, AClosingRequestEndsOnlyTheKeyReadersWaitAndWaitsToBeTaken) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = 1;
  SDL_PushEvent(&close);
  double before = SystemClock::Monotonic();
  frontEnd_->WaitForInput(before + 5);
  EXPECT_LT(SystemClock::Monotonic() - before, 1.0);
  EXPECT_TRUE(frontEnd_->CloseRequested());
  EXPECT_FALSE(frontEnd_->ReadKeyNoWait()) << "a close is not a key";
  before = SystemClock::Monotonic();
  frontEnd_->WaitUntil(before + 0.15);
  frontEnd_->WaitForInput(before + 0.3, InputWait::kOther);
  EXPECT_GE(SystemClock::Monotonic() - before, 0.3) << "a notice or a tone keeps its time";
  EXPECT_TRUE(frontEnd_->TakeCloseRequest());
  EXPECT_FALSE(frontEnd_->TakeCloseRequest());
  before = SystemClock::Monotonic();
  frontEnd_->WaitForInput(before + 0.1);
  EXPECT_GE(SystemClock::Monotonic() - before, 0.1) << "taken, it ends no wait";
}

// A quit from the desktop itself, not the close button: the session or (on
// Wayland) the display went away, and nothing can be asked any more.
TEST_F(WindowFrontEndTest, AQuitFromTheDesktopEndsWithTheLostDisplaysStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        frontEnd_->WaitForInput(SystemClock::Monotonic() + 5);
        _exit(0);
      },
      ::testing::ExitedWithCode(kLostDisplayStatus), "travo: the window's display was lost");
}

// The whole program in a window, driven by pushed key events, in a child
// process.
class WindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char pattern[] = "/tmp/travo_window_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    drive_ = pattern;
  }
  void TearDown() override {
    if (!drive_.empty()) fs::remove_all(drive_);
  }

  // Runs the program on a dummy window after `push` queued its events.
  [[noreturn]] void RunProgram(const std::function<void()>& push) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("TRAVO_DRIVE_C", drive_.c_str(), 1);
    ::alarm(60);  // a key that went astray leaves the program waiting: fail, do not hang
    std::string problem;
    auto window = DesktopWindow::Open(WindowOptions{}, problem);
    if (!window) _exit(90);
    push();
    Machine machine(*window, false);
    const int status = RunTrainer(machine.Parts(), "");
    _exit(status);
  }

  fs::path drive_;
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
