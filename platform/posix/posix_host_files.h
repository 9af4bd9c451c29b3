#pragma once

#include "platform/host_files.h"

namespace travo {

// The machine's files through the POSIX calls; standard input is the
// descriptor given.
class PosixHostFiles final : public HostFiles {
 public:
  explicit PosixHostFiles(int standardInput = 0) : standardInput_(standardInput) {}

  ReadOutcome ReadFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                       std::string& problem) override;
  ReadOutcome ReadStandardInput(std::size_t limit, std::string& bytes, std::string& problem) override;
  HostPath LookUp(const std::filesystem::path& path, bool followLink) override;
  bool Resolve(const std::filesystem::path& path, std::filesystem::path& resolved,
               std::string& problem) override;
  bool ListFolder(const std::filesystem::path& folder, std::vector<std::string>& names,
                  std::string& problem) override;
  std::unique_ptr<HostStream> OpenStream(const std::filesystem::path& path, bool& nobodyReads,
                                         std::string& problem) override;
  int PlaceNewFile(const std::filesystem::path& fullPath, std::string_view bytes, bool& existed) override;
  int ReplaceFile(const std::filesystem::path& fullPath, std::string_view bytes) override;
  void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) override;

 private:
  int standardInput_;
};

}  // namespace travo
