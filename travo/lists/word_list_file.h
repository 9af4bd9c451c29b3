#pragma once

#include <string_view>

#include "formats/list_file.h"

namespace travo {

struct System;

// Reads the list file at `path` into entries 1, 2, ... of a cleared word list
// and returns how many were stored. `wordSize` 1 to 16 loads only main words
// of that many bytes (with their alternates); 0 loads everything. A missing
// file is created empty (never over a name that exists in any form); it and a
// drive that is not ready load nothing. `leftOut` tells whether the list filled
// up with entries of the file still to store, which are not loaded.
int ReadListFile(System& sys, std::string_view path, int wordSize, bool& leftOut);

// Whether loading the whole file at `path` would store more than `count`
// entries; false for a file that cannot be read. Reads it in blocks, through
// no error handler.
bool ListFileHoldsMore(System& sys, std::string_view path, int count);

// Replaces the file at `path` with entries 1 to the list's count, skipping the empty
// ones. Returns 0, or the error number the error handler went on past (the
// old file is then left whole).
int WriteListFile(System& sys, std::string_view path);
// The same under a name that was free; `appeared` is set, and nothing is
// written, when another program put a file of that name there meanwhile.
int WriteNewListFile(System& sys, std::string_view path, bool& appeared);

}  // namespace travo
