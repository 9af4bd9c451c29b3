/*
 * Opens a zip archive held in memory and unpacks single members, calling libzip through
 * ZipLibrary. The constructor wraps the caller's bytes in a source and opens it read-only as
 * archive_; Has and Read work on that handle until the destructor discards it. When opening fails,
 * archive_ stays null and problem says why, so look at problem before calling Read. A build
 * without libzip keeps the same interface, but gives the MissingLibrary message instead.
 */
#include "exchange/zip_archive.h"

#include <memory>
#include <utility>

#include "exchange/missing_library.h"
#include "exchange/zip_library.h"

namespace travo {

// Fewer than four bytes simply compare unequal. An archive without members starts with another
// signature and is not recognised.
bool LooksLikeZip(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

#ifdef TRAVO_HAVE_LIBZIP

namespace {

zip_t* Archive(void* archive) { return static_cast<zip_t*>(archive); }

}  // namespace

// The library is loaded here when no archive has loaded it yet.
std::string ZipArchive::Unreadable() {
  const ZipLibrary zip;
  return zip.Failure().empty() ? std::string() : "is a zip archive, and " + zip.Failure();
}

ZipArchive::ZipArchive(std::string_view bytes, std::string& problem)
    : library_(std::make_unique<ZipLibrary>()) {
  if (!library_->Failure().empty()) {
    problem = "is a zip archive, and " + library_->Failure();
    return;
  }
  const ZipLibrary& zip = *library_;
  zip_error_t error;
  zip.errorInit(&error);
  // The 0 tells libzip not to free the bytes, which stay the caller's.
  zip_source_t* source = zip.sourceBufferCreate(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    problem = std::string("is a zip archive that cannot be opened (") + zip.errorText(&error) + ")";
    zip.errorFini(&error);
    return;
  }
  archive_ = zip.openFromSource(source, ZIP_RDONLY, &error);
  if (archive_ == nullptr) {
    // An opened archive takes over the source; after a failed open it is still ours to free.
    zip.sourceFree(source);
    problem = std::string("is a damaged zip archive (") + zip.errorText(&error) + ")";
  }
  zip.errorFini(&error);
}

ZipArchive::~ZipArchive() {
  // Discarding closes the archive without writing anything back. It runs before library_ is
  // destroyed, so the function can still be called.
  if (archive_ != nullptr) library_->discard(Archive(archive_));
}

bool ZipArchive::Has(std::string_view name) const {
  // The copy supplies the closing null that libzip needs and a string_view may lack. A name that
  // is not found gives -1.
  return archive_ != nullptr && library_->nameLocate(Archive(archive_), std::string(name).c_str(), 0) >= 0;
}

bool ZipArchive::Read(std::string_view name, std::size_t largest, std::string& out,
                      std::string& problem) const {
  const std::string member(name);
  const ZipLibrary& zip = *library_;
  zip_stat_t stat;
  zip.statInit(&stat);
  // A member whose size libzip cannot tell is treated as absent, since the limit below could not
  // be checked.
  if (archive_ == nullptr || zip.stat(Archive(archive_), member.c_str(), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    problem = "has no " + member;
    return false;
  }
  // Tested before out is resized, so the stated size cannot make the buffer larger than the caller
  // allows.
  if (stat.size > largest) {
    problem =
        "holds a " + member + " of " + std::to_string(stat.size) + " bytes, more than any word list needs";
    return false;
  }
  const auto closer = [&zip](zip_file_t* open) { zip.fclose(open); };
  const std::unique_ptr<zip_file_t, decltype(closer)> file(zip.fopen(Archive(archive_), member.c_str(), 0),
                                                           closer);
  if (!file) {
    problem = "cannot unpack its " + member + " (" + zip.archiveText(Archive(archive_)) + ")";
    return false;
  }
  out.assign(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip.fread(file.get(), out.data(), stat.size);
  // A short read counts as damage too. out is then cleared, so that no half-filled member is left
  // in it.
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    problem = "has a damaged " + member + " (" + zip.fileText(file.get()) + ")";
    out.clear();
    return false;
  }
  return true;
}

#else

// The header only declares this class, and destroying the unique_ptr needs a complete type.
class ZipLibrary {};

std::string ZipArchive::Unreadable() {
  return MissingLibrary("a zip archive (an Anki or Mnemosyne package?)", "libzip");
}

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
