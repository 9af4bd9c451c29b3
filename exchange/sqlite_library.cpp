/*
 * Fills a table of SQLite function pointers through which the rest of the program calls SQLite. In
 * the page's build they are bound to the linked functions; elsewhere each is looked up by name in
 * library_. A name that is not found leaves its pointer null and a reason in Failure(), so check
 * that Failure() is empty before calling through the table.
 */
#include "exchange/sqlite_library.h"

#ifdef TRAVO_HAVE_SQLITE3

#ifndef TRAVO_SQLITE3_SONAME
// Null makes SharedLibrary search the program's own symbols.
#define TRAVO_SQLITE3_SONAME nullptr
#endif

namespace travo {

#ifdef __EMSCRIPTEN__

// The page's module links SQLite in and has no loader.
SqliteLibrary::SqliteLibrary()
    : open(&sqlite3_open_v2),
      close(&sqlite3_close),
      dbConfig(&sqlite3_db_config),
      deserialize(&sqlite3_deserialize),
      errorText(&sqlite3_errmsg),
      exec(&sqlite3_exec),
      prepare(&sqlite3_prepare_v2),
      finalize(&sqlite3_finalize),
      step(&sqlite3_step),
      columnText(&sqlite3_column_text),
      columnBytes(&sqlite3_column_bytes),
      columnInt(&sqlite3_column_int),
      columnInt64(&sqlite3_column_int64),
      library_(nullptr) {}

#else

// Find casts to the member's type without checking, so each name must match the function its
// member was declared from.
SqliteLibrary::SqliteLibrary() : library_(TRAVO_SQLITE3_SONAME) {
  library_.Find("sqlite3_open_v2", open);
  library_.Find("sqlite3_close", close);
  library_.Find("sqlite3_db_config", dbConfig);
  library_.Find("sqlite3_deserialize", deserialize);
  library_.Find("sqlite3_errmsg", errorText);
  library_.Find("sqlite3_exec", exec);
  library_.Find("sqlite3_prepare_v2", prepare);
  library_.Find("sqlite3_finalize", finalize);
  library_.Find("sqlite3_step", step);
  library_.Find("sqlite3_column_text", columnText);
  library_.Find("sqlite3_column_bytes", columnBytes);
  library_.Find("sqlite3_column_int", columnInt);
  library_.Find("sqlite3_column_int64", columnInt64);
}

#endif

}  // namespace travo
#endif
