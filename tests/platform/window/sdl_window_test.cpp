#include "platform/window/sdl_window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/keys/pc_key_codes.h"
#include "platform/posix/system_clock.h"
#include "support/sdl_key_events.h"
#include "support/window_fonts.h"

namespace travo {
namespace {

namespace fs = std::filesystem;
using testing::PushKey;

// A window that needs no monitor: SDL's dummy video driver draws into memory.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::WindowFontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string problem;
    window_ = SdlWindow::Open(WindowOptions{}, page_, problem);
    ASSERT_TRUE(window_) << problem;
  }

  const CodePage page_ = MakeDefaultCodePage();
  std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, ThePictureFillsTheWindowAt4To3AndFollowsItsSize) {
  VideoMemory video;
  video.borderColour = 2;
  video.Put(0, {0xDB, 0x0E});
  window_->Present(video);
  const PictureScaler& scaled = window_->Scaled();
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
  window_->WaitForInput(SystemClock::Monotonic() + 0.05);
  EXPECT_EQ(window_->Scaled().Width(), 1000);
  const PixelRect wide = window_->Scaled().Picture();
  EXPECT_EQ(wide.height, 600);
  EXPECT_EQ(wide.width, 800);
  EXPECT_EQ(wide.x, 100);  // black bars either side
  EXPECT_EQ(window_->Scaled().Pixels()[10], 0xFF000000u);
}

// The dummy driver's screen is 1024x768: a larger window draws no more than
// that, and the pixels of a large window are given back when it shrinks.
TEST_F(SdlWindowTest, ThePicturesMemoryIsCappedAtTheScreenAndShrinksBack) {
  VideoMemory video;
  window_->Present(video);
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 4000, 3000);
  window_->WaitForInput(SystemClock::Monotonic() + 0.05);
  EXPECT_EQ(window_->Scaled().Width(), 1024);
  EXPECT_EQ(window_->Scaled().Height(), 768);
  EXPECT_EQ(window_->Scaled().Picture().width, 1024);
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 400, 300);
  window_->WaitForInput(SystemClock::Monotonic() + 0.05);
  EXPECT_EQ(window_->Scaled().Width(), 400);
  EXPECT_EQ(window_->Scaled().Pixels().capacity(), 400u * 300u);
}

TEST_F(SdlWindowTest, PushedKeysArriveInTheirPcFormAndEndTheWait) {
  PushKey(SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, "q");
  PushKey(SDLK_m, SDL_SCANCODE_M, KMOD_LALT, "m");
  PushKey(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, "4");
  PushKey(SDLK_KP_4, SDL_SCANCODE_KP_4);
  PushKey(SDLK_F11, SDL_SCANCODE_F11);  // taken by the window: full screen
  const double before = SystemClock::Monotonic();
  window_->WaitForInput(before + 5);
  EXPECT_LT(SystemClock::Monotonic() - before, 1.0);
  const std::vector<PcKey> expected = {CharacterKey('q'), ExtendedKey(50, true), CharacterKey('4'),
                                       ExtendedKey(75)};
  for (const PcKey& want : expected) {
    const auto got = window_->ReadKeyNoWait();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, want);
  }
  EXPECT_FALSE(window_->ReadKeyNoWait());
  EXPECT_FALSE(window_->CloseRequested());
}

TEST_F(SdlWindowTest, LockStateIsTheKeyboardsAndAWaitWithoutKeysLastsItsTime) {
  SDL_SetModState(KMOD_NUM);
  EXPECT_TRUE(window_->Locks().numLock);
  EXPECT_FALSE(window_->Locks().capsLock);
  SDL_SetModState(KMOD_CAPS);
  EXPECT_FALSE(window_->Locks().numLock);
  EXPECT_TRUE(window_->Locks().capsLock);
  SDL_SetModState(KMOD_NONE);
  const double before = SystemClock::Monotonic();
  window_->WaitUntil(before + 0.1);
  EXPECT_GE(SystemClock::Monotonic(), before + 0.1);
}

// No sound card and no terminal: the bell is a short flash of the border.
TEST_F(SdlWindowTest, TheBellFlashesTheBorderForAMoment) {
  VideoMemory video;
  video.borderColour = 1;
  window_->Present(video);
  const auto border = [this] {
    const PictureScaler& scaled = window_->Scaled();
    const PixelRect picture = scaled.Picture();
    return scaled.Pixels()[static_cast<std::size_t>((picture.y + 1) * scaled.Width() + picture.x + 1)];
  };
  EXPECT_EQ(border(), 0xFF0000AAu);
  const double before = SystemClock::Monotonic();
  window_->Bell();
  EXPECT_EQ(border(), 0xFFFFFFFFu);
  window_->WaitForInput(before + 0.05);
  EXPECT_EQ(border(), 0xFFFFFFFFu) << "still within its tenth of a second";
  window_->WaitForInput(before + 0.3);
  EXPECT_EQ(border(), 0xFF0000AAu) << "the wait woke to put the border back";
  video.borderColour = 15;
  window_->Present(video);
  window_->Bell();
  EXPECT_EQ(border(), 0xFF000000u) << "a white border flashes black";
}

TEST_F(SdlWindowTest, TheCursorBlinksWhileTheProgramWaits) {
  VideoMemory video;
  video.cursorVisible = true;
  video.cursorTopLine = 0;
  video.cursorBottomLine = 13;
  window_->Present(video);
  const std::uint64_t before = window_->FramesPresented();
  // 0.3 s hold two or more turns of the cursor (every 8 frames of 70 Hz).
  window_->WaitUntil(SystemClock::Monotonic() + 0.3);
  EXPECT_GE(window_->FramesPresented() - before, 2u);
  EXPECT_LE(window_->FramesPresented() - before, 5u);
}

// A close request ends the key reader's wait and stays until taken; the
// other waits go on to their ends.
TEST_F(SdlWindowTest, AClosingRequestEndsOnlyTheKeyReadersWaitAndWaitsToBeTaken) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = 1;
  SDL_PushEvent(&close);
  double before = SystemClock::Monotonic();
  window_->WaitForInputOrClose(before + 5);
  EXPECT_LT(SystemClock::Monotonic() - before, 1.0);
  EXPECT_TRUE(window_->CloseRequested());
  EXPECT_FALSE(window_->ReadKeyNoWait()) << "a close is not a key";
  before = SystemClock::Monotonic();
  window_->WaitUntil(before + 0.15);
  window_->WaitForInput(before + 0.3);
  EXPECT_GE(SystemClock::Monotonic() - before, 0.3) << "a notice or a tone keeps its time";
  EXPECT_TRUE(window_->TakeCloseRequest());
  EXPECT_FALSE(window_->TakeCloseRequest());
  before = SystemClock::Monotonic();
  window_->WaitForInputOrClose(before + 0.1);
  EXPECT_GE(SystemClock::Monotonic() - before, 0.1) << "taken, it ends no wait";
}

// A quit from the desktop itself, not the close button: the session or (on
// Wayland) the display went away, and nothing can be asked any more.
TEST_F(SdlWindowTest, AQuitFromTheDesktopEndsWithTheLostDisplaysStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        window_->WaitForInputOrClose(SystemClock::Monotonic() + 5);
        _exit(0);
      },
      ::testing::ExitedWithCode(kLostDisplayStatus), "travo: the window's display was lost");
}

}  // namespace
}  // namespace travo
