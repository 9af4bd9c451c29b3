#pragma once

#include <array>

#include "platform/video_memory.h"

namespace travo {

struct System;

// A copy of whole screen rows, stored from its first cell on.
struct RowBuffer {
  std::array<Cell, VideoMemory::kCells> cells{};
};

void SaveRows(System& sys, RowBuffer& buffer, int& savedRow, int& savedColumn, int firstRow, int lastRow);
void RestoreRows(System& sys, const RowBuffer& buffer, int savedRow, int savedColumn, int firstRow,
                 int lastRow);

// Saves rows on construction and puts them back, with the cursor, when the
// window that covered them closes.
class SavedRows {
 public:
  SavedRows(System& sys, int firstRow, int lastRow);
  ~SavedRows();
  SavedRows(const SavedRows&) = delete;
  SavedRows& operator=(const SavedRows&) = delete;

 private:
  System& sys_;
  int firstRow_;
  int lastRow_;
  int savedRow_ = 1;
  int savedColumn_ = 1;
  RowBuffer buffer_;
};

}  // namespace travo
