#include "exchange/sqlite_library.h"

#ifdef TRAVO_HAVE_SQLITE3

#ifndef TRAVO_SQLITE3_SONAME
#define TRAVO_SQLITE3_SONAME nullptr
#endif

namespace travo {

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

}  // namespace travo
#endif
