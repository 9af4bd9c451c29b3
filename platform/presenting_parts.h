#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/forwarding_file_system.h"
#include "platform/speaker.h"

namespace travo {

// A sound or a file operation holds the program for a while, and the front
// end shows the screen only when the program waits for a key: these put
// whatever has been drawn on the screen first, so that no screen has to (a
// read of one block excepted: it is over before a screen could be seen).

class PresentingSpeaker final : public Speaker {
 public:
  PresentingSpeaker(Display& display, Speaker& speaker) : display_(display), speaker_(speaker) {}

  void Beep() override;
  void Tone(int frequency, double ticks) override;
  void PlayBackground(std::string_view tune) override;
  void Silence() override { speaker_.Silence(); }

 private:
  Display& display_;
  Speaker& speaker_;
};

class PresentingFileSystem final : public ForwardingFileSystem {
 public:
  PresentingFileSystem(Display& display, FileSystem& files)
      : ForwardingFileSystem(files), display_(display) {}

  int ReadFile(std::string_view path, std::string& bytes) override;
  int ReadBlocks(std::string_view path, std::size_t blockLength, const BlockReader& take) override;
  int ReplaceFile(std::string_view path, std::string_view bytes) override;
  int PlaceNewFile(std::string_view path, std::string_view bytes) override;
  bool FileExists(std::string_view path) override;
  int CreateNewFile(std::string_view path) override;
  int DeleteFile(std::string_view path) override;
  int ListNames(std::string_view drive, std::string_view extension, std::vector<std::string>& names) override;

 private:
  Display& display_;
};

}  // namespace travo
