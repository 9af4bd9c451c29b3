#include "sub1/row_buffer.h"

#include <algorithm>

#include "context/system.h"
#include "graphic/screen_ops.h"

namespace travo {

namespace {

bool ValidBand(int firstRow, int lastRow) {
  return firstRow >= 1 && lastRow <= VideoMemory::kRows && lastRow >= firstRow;
}

}  // namespace

void SaveRows(System& sys, RowBuffer& buffer, int& savedRow, int& savedColumn, int firstRow, int lastRow) {
  savedRow = sys.video.cursorRow;
  savedColumn = sys.video.cursorColumn;
  if (!ValidBand(firstRow, lastRow)) return;
  const auto& cells = sys.video.Cells();
  std::copy(cells.begin() + (firstRow - 1) * VideoMemory::kColumns,
            cells.begin() + lastRow * VideoMemory::kColumns, buffer.cells.begin());
}

void RestoreRows(System& sys, const RowBuffer& buffer, int savedRow, int savedColumn, int firstRow,
                 int lastRow) {
  if (ValidBand(firstRow, lastRow)) {
    auto& cells = sys.video.MutableCells();
    int count = (lastRow - firstRow + 1) * VideoMemory::kColumns;
    std::copy(buffer.cells.begin(), buffer.cells.begin() + count,
              cells.begin() + (firstRow - 1) * VideoMemory::kColumns);
  }
  Cell corner = sys.video.At(25, 1);
  corner.code = 0;
  sys.video.Put(24 * VideoMemory::kColumns, corner);
  LocateCursor(sys, savedRow, savedColumn);
}

SavedRows::SavedRows(System& sys, int firstRow, int lastRow)
    : sys_(sys), firstRow_(firstRow), lastRow_(lastRow) {
  SaveRows(sys_, buffer_, savedRow_, savedColumn_, firstRow_, lastRow_);
}

SavedRows::~SavedRows() { RestoreRows(sys_, buffer_, savedRow_, savedColumn_, firstRow_, lastRow_); }

}  // namespace travo
