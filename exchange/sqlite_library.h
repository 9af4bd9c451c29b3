#pragma once

#ifdef TRAVO_HAVE_SQLITE3
#include <sqlite3.h>

#include "exchange/shared_library.h"

namespace travo {

// SQLite, loaded when the first Anki collection is read (linked into the
// page's reader of Anki packages).
class SqliteLibrary {
 public:
  SqliteLibrary();

  // Empty, or why SQLite cannot be used.
  const std::string& Failure() const { return library_.Failure(); }

  decltype(&sqlite3_open_v2) open = nullptr;
  decltype(&sqlite3_close) close = nullptr;
  decltype(&sqlite3_db_config) dbConfig = nullptr;
  decltype(&sqlite3_deserialize) deserialize = nullptr;
  decltype(&sqlite3_errmsg) errorText = nullptr;
  decltype(&sqlite3_exec) exec = nullptr;
  decltype(&sqlite3_prepare_v2) prepare = nullptr;
  decltype(&sqlite3_finalize) finalize = nullptr;
  decltype(&sqlite3_step) step = nullptr;
  decltype(&sqlite3_column_text) columnText = nullptr;
  decltype(&sqlite3_column_bytes) columnBytes = nullptr;
  decltype(&sqlite3_column_int) columnInt = nullptr;
  decltype(&sqlite3_column_int64) columnInt64 = nullptr;

 private:
  SharedLibrary library_;
};

}  // namespace travo
#endif
