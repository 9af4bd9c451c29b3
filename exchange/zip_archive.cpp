#include "exchange/zip_archive.h"

#include <memory>

#include "exchange/missing_library.h"

#ifdef TRAVO_HAVE_LIBZIP
#include <zip.h>
#endif

namespace travo {

bool LooksLikeZip(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

#ifdef TRAVO_HAVE_LIBZIP

namespace {

zip_t* Archive(void* archive) { return static_cast<zip_t*>(archive); }

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

bool ZipArchive::Available() { return true; }

ZipArchive::ZipArchive(std::string_view bytes, std::string& problem) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    problem = std::string("is a zip archive that cannot be opened (") + zip_error_strerror(&error) + ")";
    zip_error_fini(&error);
    return;
  }
  archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive_ == nullptr) {
    zip_source_free(source);
    problem = std::string("is a damaged zip archive (") + zip_error_strerror(&error) + ")";
  }
  zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
  if (archive_ != nullptr) zip_discard(Archive(archive_));
}

bool ZipArchive::Has(std::string_view name) const {
  return archive_ != nullptr && zip_name_locate(Archive(archive_), std::string(name).c_str(), 0) >= 0;
}

bool ZipArchive::Read(std::string_view name, std::size_t largest, std::string& out,
                      std::string& problem) const {
  const std::string member(name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (archive_ == nullptr || zip_stat(Archive(archive_), member.c_str(), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    problem = "has no " + member;
    return false;
  }
  if (stat.size > largest) {
    problem =
        "holds a " + member + " of " + std::to_string(stat.size) + " bytes, more than any word list needs";
    return false;
  }
  const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen(Archive(archive_), member.c_str(), 0));
  if (!file) {
    problem = "cannot unpack its " + member + " (" + zip_strerror(Archive(archive_)) + ")";
    return false;
  }
  out.assign(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_fread(file.get(), out.data(), stat.size);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    problem = "has a damaged " + member + " (" + zip_file_strerror(file.get()) + ")";
    out.clear();
    return false;
  }
  return true;
}

#else

bool ZipArchive::Available() { return false; }

ZipArchive::ZipArchive(std::string_view, std::string& problem) {
  problem = MissingLibrary("a zip archive", "libzip");
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::Has(std::string_view) const { return false; }

bool ZipArchive::Read(std::string_view, std::size_t, std::string&, std::string& problem) const {
  problem = MissingLibrary("a zip archive", "libzip");
  return false;
}

#endif

}  // namespace travo
