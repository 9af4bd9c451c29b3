#pragma once

#include <functional>

#include "platform/forwarding_file_system.h"

namespace travo {

// Drives whose writes are safe only once they are flushed to lasting storage
// (the browser's IndexedDB): every replace, new file, create and delete that succeeded
// is flushed before the call returns, so a tab closed right after a save keeps
// the file. A flush that fails makes the call fail with its error number.
class FlushingFileSystem final : public ForwardingFileSystem {
 public:
  // Returns 0 or an error number.
  using Flush = std::function<int()>;

  // `drives` must outlive this.
  FlushingFileSystem(FileSystem& drives, Flush flush);

  int ReplaceFile(std::string_view path, std::string_view bytes) override;
  int PlaceNewFile(std::string_view path, std::string_view bytes) override;
  int CreateNewFile(std::string_view path) override;
  int DeleteFile(std::string_view path) override;

 private:
  int Flushed(int result) { return result != error::kNone || !flush_ ? result : flush_(); }

  Flush flush_;
};

}  // namespace travo
