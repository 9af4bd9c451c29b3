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

int PresentingFileSystem::ReadBlocks(std::string_view path, std::size_t blockLength,
                                     const BlockReader& take) {
  display_.Present();
  return ForwardingFileSystem::ReadBlocks(path, blockLength, take);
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
