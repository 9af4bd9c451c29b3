#include "platform/presenting_parts.h"

namespace travo {

void PresentingSpeaker::Beep() {
  display_.Present();
  speaker_.Beep();
}

void PresentingSpeaker::Tone(int frequency, double ticks) {
  display_.Present();
  speaker_.Tone(frequency, ticks);
}

void PresentingSpeaker::PlayBackground(std::string_view tune) {
  display_.Present();
  speaker_.PlayBackground(tune);
}

int PresentingFileSystem::ReadFile(std::string_view path, std::string& bytes) {
  display_.Present();
  return ForwardingFileSystem::ReadFile(path, bytes);
}

// A file of one block (a profile, a colour file, an Alt-key table) is read
// before a screen could be seen, and showing the screen half drawn costs its
// cells twice; a longer one (a list behind "PLEASE WAIT") shows it once its
// first block is in.
int PresentingFileSystem::ReadBlocks(std::string_view path, std::size_t blockLength,
                                     const BlockReader& take) {
  int blocks = 0;
  return ForwardingFileSystem::ReadBlocks(path, blockLength, [&](const Block& block) {
    if (++blocks == 2) display_.Present();
    return take(block);
  });
}

int PresentingFileSystem::ReplaceFile(std::string_view path, std::string_view bytes) {
  display_.Present();
  return ForwardingFileSystem::ReplaceFile(path, bytes);
}

int PresentingFileSystem::PlaceNewFile(std::string_view path, std::string_view bytes) {
  display_.Present();
  return ForwardingFileSystem::PlaceNewFile(path, bytes);
}

bool PresentingFileSystem::FileExists(std::string_view path) {
  display_.Present();
  return ForwardingFileSystem::FileExists(path);
}

int PresentingFileSystem::CreateNewFile(std::string_view path) {
  display_.Present();
  return ForwardingFileSystem::CreateNewFile(path);
}

int PresentingFileSystem::DeleteFile(std::string_view path) {
  display_.Present();
  return ForwardingFileSystem::DeleteFile(path);
}

int PresentingFileSystem::ListNames(std::string_view drive, std::string_view extension,
                                    std::vector<std::string>& names) {
  display_.Present();
  return ForwardingFileSystem::ListNames(drive, extension, names);
}

}  // namespace travo
