# The page's reader of Anki packages (anki-reader.js and .wasm in the site):
# SQLite and zstd's decompressor built for WebAssembly from Debian's sources,
# which scripts/web-sqlite.sh fetches into the build folder, with the
# importer's own rules for the notes. A module of its own, which the page
# loads at the first Anki package chosen: the first visit never loads it.
# Without the sources (no network) the site gets an anki-reader.js that only
# says why, and the page names it when a package is chosen.
#   include(web/anki-reader.cmake) in the page's build, once travo_page is made
set(TRAVO_ANKI_SOURCES ${CMAKE_BINARY_DIR}/anki-sources)
execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/web-sqlite.sh ${TRAVO_ANKI_SOURCES}
                RESULT_VARIABLE anki_fetched ERROR_VARIABLE anki_said)
if(NOT anki_fetched EQUAL 0)
  string(REGEX MATCH "web-sqlite.sh: [^;\n]*" anki_why "${anki_said}")
  string(REPLACE "web-sqlite.sh: " "" anki_why "${anki_why}")
  if(NOT anki_why)
    set(anki_why "scripts/web-sqlite.sh failed")
  endif()
  string(REPLACE "\"" "'" anki_why "${anki_why}")
  message(WARNING "The page is built without its reader of Anki packages: ${anki_why}")
  file(MAKE_DIRECTORY ${TRAVO_SITE})
  file(WRITE ${TRAVO_SITE}/anki-reader.js
       "self.travoAnkiReaderMissing = \"the page was built without its reader of Anki packages (${anki_why})\";\n")
  file(REMOVE ${TRAVO_SITE}/anki-reader.wasm)
  return()
endif()

enable_language(C)
# Only what a read-only query of an in-memory database needs; SQLite's own
# list of options that leave the rest as it is.
add_library(travo_anki_sqlite STATIC ${TRAVO_ANKI_SOURCES}/sqlite3.c)
target_compile_definitions(travo_anki_sqlite PUBLIC
  SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE
  SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_OMIT_DECLTYPE SQLITE_OMIT_COMPLETE SQLITE_OMIT_GET_TABLE
  SQLITE_OMIT_TCL_VARIABLE SQLITE_OMIT_AUTHORIZATION SQLITE_OMIT_TRACE SQLITE_OMIT_POPEN SQLITE_DQS=0
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_MAX_EXPR_DEPTH=0 SQLITE_USE_ALLOCA SQLITE_UNTESTABLE)
# zstd's decompressor alone, without its assembly, legacy frames and tracing;
# its error names are kept, as travo import words them.
set(anki_zstd ${TRAVO_ANKI_SOURCES}/zstd)
add_library(travo_anki_zstd STATIC
  ${anki_zstd}/common/entropy_common.c ${anki_zstd}/common/error_private.c ${anki_zstd}/common/fse_decompress.c
  ${anki_zstd}/common/xxhash.c ${anki_zstd}/common/zstd_common.c ${anki_zstd}/decompress/huf_decompress.c
  ${anki_zstd}/decompress/zstd_ddict.c ${anki_zstd}/decompress/zstd_decompress.c
  ${anki_zstd}/decompress/zstd_decompress_block.c)
target_compile_definitions(travo_anki_zstd PRIVATE ZSTD_DISABLE_ASM ZSTD_LEGACY_SUPPORT=0 HUF_FORCE_DECOMPRESS_X1
                           ZSTD_FORCE_DECOMPRESS_SEQUENCES_SHORT ZSTD_NO_TRACE XXH_NAMESPACE=ZSTD_)
target_include_directories(travo_anki_zstd PRIVATE ${anki_zstd} ${anki_zstd}/common)
foreach(library travo_anki_sqlite travo_anki_zstd)
  # Others' sources, built as they are: their warnings are theirs.
  target_compile_options(${library} PRIVATE -Oz -flto -w)
endforeach()

# travo import's own reading of a collection, its libraries' tables bound to
# the functions linked in.
add_executable(travo_anki_reader ${CMAKE_SOURCE_DIR}/app/web_anki_reader.cpp
               ${CMAKE_SOURCE_DIR}/exchange/anki_collection.cpp ${CMAKE_SOURCE_DIR}/exchange/anki_notes.cpp
               ${CMAKE_SOURCE_DIR}/exchange/sqlite_library.cpp ${CMAKE_SOURCE_DIR}/exchange/zstd_library.cpp
               ${CMAKE_SOURCE_DIR}/exchange/shared_library.cpp ${CMAKE_SOURCE_DIR}/exchange/page_deck.cpp)
target_include_directories(travo_anki_reader PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(travo_anki_reader PRIVATE TRAVO_HAVE_SQLITE3 TRAVO_HAVE_LIBZSTD)
target_include_directories(travo_anki_reader SYSTEM PRIVATE ${TRAVO_ANKI_SOURCES} ${anki_zstd})
target_compile_options(travo_anki_reader PRIVATE -Oz -flto -fno-rtti -fno-exceptions)
travo_warnings(travo_anki_reader)
target_link_libraries(travo_anki_reader PRIVATE travo_anki_sqlite travo_anki_zstd)
target_link_options(travo_anki_reader PRIVATE -Oz -flto -fno-rtti -sMODULARIZE=1 -sEXPORT_NAME=travoAnkiReader
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -sFILESYSTEM=0 -sINCOMING_MODULE_JS_API=locateFile
  -sEXPORTED_FUNCTIONS=_travo_anki_deck,_malloc,_free -sEXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8)
set_target_properties(travo_anki_reader PROPERTIES OUTPUT_NAME anki-reader RUNTIME_OUTPUT_DIRECTORY ${TRAVO_SITE})
# The service worker lists the site's files: the reader among them.
add_dependencies(travo_page travo_anki_reader)
