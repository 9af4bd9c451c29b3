// The window on a real X server (Xvfb), in a child process of its own: the
// frames and the input method as X11 gives them.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/posix/system_clock.h"
#include "platform/window/vga_renderer.h"
#include "platform/window/window_front_end.h"
#include "support/scratch_folder.h"
#include "support/shell_command.h"
#include "support/window_fonts.h"

// Last and alone: Xlib's macros (None, Bool, Status) clash with common names.
#include <SDL_syswm.h>

#include <X11/Xutil.h>

namespace travo {
namespace {

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// An Xvfb of the test's own, on a display it picks.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const std::string named = (scratch_.Path() / "display").string();
    server_ = ::fork();
    if (server_ == 0) {
      ::setpgid(0, 0);
      const std::string command =
          "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 3>" + named;
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200 && name_.empty(); ++i) {
      std::ifstream file(named);
      int number = -1;
      if (file >> number && number >= 0) name_ = ":" + std::to_string(number);
      if (name_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~VirtualDisplay() {
    ::kill(-server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& Name() const { return name_; }

 private:
  ScratchFolder scratch_{"travo-window-x11"};
  pid_t server_ = -1;
  std::string name_;
};

// Runs `body` with a window on `display` in code page `codePage`, in a
// child; its exit status.
template <typename Body>
int InWindow(const std::string& display, int codePage, const Body& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("WAYLAND_DISPLAY");
    std::string problem;
    const std::optional<CodePage> page = MakeCodePage(codePage, problem);
    if (!page) _exit(89);
    auto window = WindowFrontEnd::Open(WindowOptions{}, *page, problem);
    if (!window) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      _exit(90);
    }
    _exit(body(*window));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class WindowX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::WindowFontsInstalled()) GTEST_SKIP() << "console-setup-linux or unifont is not installed";
    if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("xmodmap")) {
      GTEST_SKIP() << "Xvfb, xdotool or xmodmap is not installed (Debian xvfb, xdotool, x11-xserver-utils)";
    }
    if (display_.Name().empty()) GTEST_SKIP() << "Xvfb did not start";
  }
  VirtualDisplay display_;
};

std::string X11WindowId(WindowFrontEnd& window) {
  SDL_Window* sdl = SDL_GetWindowFromID(1);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl == nullptr || SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE) return {};
  static_cast<void>(window);
  return std::to_string(info.info.x11.window);
}

// A dead key and a letter, typed under LANG=C or a locale that is not
// installed: the composed letter arrives as its byte in the code page (ő,
// which Latin-1 lacks, is 0x8B in 852).
TEST_F(WindowX11Test, DeadKeysComposeWhateverTheLocale) {
  // A key of a Hungarian layout.
  ASSERT_EQ(
      std::system(("xmodmap -display " + display_.Name() + " -e 'keycode 48 = dead_doubleacute'").c_str()),
      0);
  for (const char* locale : {"C", "xx_XX.UTF-8"}) {
    ::setenv("LANG", locale, 1);
    ::setenv("LC_ALL", locale, 1);
    const int status = InWindow(display_.Name(), 852, [&](WindowFrontEnd& window) {
      window.Present();
      const std::string id = X11WindowId(window);
      if (id.empty()) return 91;
      const std::string prefix = "DISPLAY=" + display_.Name() + " xdotool ";
      std::system((prefix + "windowfocus --sync " + id + " 2>/dev/null").c_str());
      // In the background: keys that wait unread in a batch do not compose.
      std::system((prefix + "key --delay 100 dead_doubleacute o 2>/dev/null &").c_str());
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (std::chrono::steady_clock::now() < end) {
        window.WaitForInput(SystemClock::Monotonic() + 0.1);
        if (const auto key = window.ReadKeyNoWait()) return key->code == 0x8B ? 0 : 10 + key->code % 100;
      }
      return 92;
    });
    EXPECT_EQ(status, 0) << "LANG=" << locale << " (90 no window, 92 no key, 10+ a wrong key)";
  }
  ::unsetenv("LC_ALL");
  ::unsetenv("LANG");
}

// The frames go to the server without waiting for it, and what it shows is
// the picture: after a first frame and after a cell changed.
TEST_F(WindowX11Test, FramesReachTheServer) {
  const int status = InWindow(display_.Name(), 437, [](WindowFrontEnd& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(SDL_GetWindowFromID(1), &info) != SDL_TRUE) return 91;
    const auto shown = [&](int x, int y) {
      XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
      if (image == nullptr) return 0xFFFFFFFFul;
      const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
      return pixel;
    };
    const PictureScaler& scaled = window.Window().Scaled();
    const auto centreOfCell = [&](int column) {
      // The cell's middle in the picture, then in the window.
      const int x = VgaRenderer::kBorderX + column * VgaRenderer::kCellWidth + 4;
      const int y = VgaRenderer::kBorderY + 8;
      return std::make_pair(scaled.Picture().x + x * scaled.Picture().width / VgaRenderer::kWidth,
                            scaled.Picture().y + y * scaled.Picture().height / VgaRenderer::kHeight);
    };
    window.Video().Put(0, {0xDB, 0x0E});  // a yellow block
    window.WaitForInput(SystemClock::Monotonic() + 0.2);
    auto [x0, y0] = centreOfCell(0);
    if (shown(x0, y0) != 0xFFFF55) return 20;
    window.Video().Put(1, {0xDB, 0x01});  // a blue one beside it
    window.WaitForInput(SystemClock::Monotonic() + 0.2);
    auto [x1, y1] = centreOfCell(1);
    if (shown(x1, y1) != 0x0000AA || shown(x0, y0) != 0xFFFF55) return 21;
    return 0;
  });
  EXPECT_EQ(status, 0) << "20: the first frame is not shown, 21: the second";
}

}  // namespace
}  // namespace travo
