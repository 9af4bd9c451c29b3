#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

class ZipLibrary;

// True for the bytes of a zip archive (Anki's packages, Mnemosyne's .cards).
bool LooksLikeZip(std::string_view bytes);

// A zip archive in memory, read through libzip.
class ZipArchive {
 public:
  // `bytes` must outlive the archive. `problem` says why it cannot be opened.
  ZipArchive(std::string_view bytes, std::string& problem);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool Has(std::string_view name) const;
  // The member `name` unpacked, refused when it unpacks to more than
  // `largest` bytes. False with `problem`.
  bool Read(std::string_view name, std::size_t largest, std::string& out, std::string& problem) const;

  // Empty, or why no archive can be read (libzip is not there).
  static std::string Unreadable();

 private:
  std::unique_ptr<ZipLibrary> library_;
  void* archive_ = nullptr;
};

}  // namespace travo
