#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/video_memory.h"
#include "platform/web/flushing_file_system.h"
#include "platform/web/glyph_table.h"
#include "platform/web/screen_text.h"

namespace travo {
namespace {

// Files in memory that can be told to fail.
struct MemoryDrive final : FileSystem {
  std::map<std::string, std::string> files;
  int failWith = 0;
  int ReadFile(std::string_view path, std::string& bytes) override {
    const auto found = files.find(std::string(path));
    if (found == files.end()) return error::kFileNotFound;
    bytes = found->second;
    return 0;
  }
  int ReplaceFile(std::string_view path, std::string_view bytes) override {
    if (failWith != 0) return failWith;
    files[std::string(path)] = bytes;
    return 0;
  }
  bool FileExists(std::string_view path) override { return files.count(std::string(path)) != 0; }
  int DeleteFile(std::string_view path) override {
    if (failWith != 0) return failWith;
    return files.erase(std::string(path)) != 0 ? 0 : error::kFileNotFound;
  }
  int ListNames(std::string_view, std::string_view, std::vector<std::string>& names) override {
    for (const auto& entry : files) names.push_back(entry.first);
    return 0;
  }
};

TEST(FlushingFileSystemTest, EveryChangeIsFlushedBeforeTheCallReturns) {
  struct Case {
    const char* what;
    int driveFails;  // the write itself
    int flushFails;  // the flush after it
    int expected;
    int flushes;
  };
  const Case cases[] = {
      {"both succeed", 0, 0, 0, 1},
      {"the flush fails: the caller hears of it", 0, error::kDiskFull, error::kDiskFull, 1},
      {"the write fails: nothing to flush", error::kPermissionDenied, 0, error::kPermissionDenied, 0},
  };
  for (const Case& c : cases) {
    MemoryDrive drive;
    drive.files["C:OLD.LST"] = "x";
    drive.failWith = c.driveFails;
    int flushes = 0;
    FlushingFileSystem files(drive, [&] {
      ++flushes;
      return c.flushFails;
    });
    EXPECT_EQ(files.ReplaceFile("C:NEW.LST", "bytes"), c.expected) << c.what;
    EXPECT_EQ(flushes, c.flushes) << c.what;
    EXPECT_EQ(files.DeleteFile("C:OLD.LST"), c.expected) << c.what;
    EXPECT_EQ(flushes, 2 * c.flushes) << c.what;
    // A list saved under a new name is kept as surely as one replaced.
    EXPECT_EQ(files.PlaceNewFile("C:FRESH.LST", "bytes"), c.expected) << c.what;
    EXPECT_EQ(flushes, 3 * c.flushes) << c.what;
  }
  MemoryDrive drive;
  int flushes = 0;
  FlushingFileSystem files(drive, [&] { return ++flushes, 0; });
  ASSERT_EQ(files.ReplaceFile("C:A.LST", "abc"), 0);
  std::string bytes;
  std::vector<std::string> names;
  EXPECT_EQ(files.ReadFile("C:A.LST", bytes), 0);
  EXPECT_EQ(bytes, "abc");
  EXPECT_TRUE(files.FileExists("C:A.LST"));
  EXPECT_EQ(files.ListNames("", ".LST", names), 0);
  EXPECT_EQ(files.DeleteFile("C:MISSING.LST"), error::kFileNotFound);
  EXPECT_EQ(flushes, 1) << "reads and failed deletes flush nothing";
}

TEST(ScreenTextTest, RowsAreUnicodeLinesWithoutTrailingBlanks) {
  VideoMemory video;
  video.Put(0, {0xDA, 7});  // ┌
  video.Put(1, {'A', 0x1F});
  video.Put(2, {0x00, 7});   // blank
  video.Put(3, {0x01, 7});   // ☺
  video.Put(79, {0xFF, 7});  // no-break space at the end of the row
  video.Put(24 * 80 + 79, {0xDB, 7});
  const std::string text = ScreenText(video, MakeDefaultCodePage());
  const std::string lastRow = std::string(79, ' ') + "█\n";
  EXPECT_EQ(text, "┌A ☺\n" + std::string(23, '\n') + lastRow);
}

TEST(ScreenRowsTest, EachUpdateSendsTheRowsWhoseTextChangedAndOnlyThose) {
  const CodePage page = MakeDefaultCodePage();
  VideoMemory video;
  ScreenRows rows;
  std::string text;
  video.Put(0, {'A', 7});
  EXPECT_EQ(rows.Update(video, page, text), (1u << 25) - 1) << "the first update sends every row";
  EXPECT_EQ(text, ScreenText(video, page));
  EXPECT_EQ(rows.Update(video, page, text), 0u);
  EXPECT_EQ(text, "");

  // The marquee's row and the clock's, both in one update.
  video.Put(20 * 80 + 17, {'M', 0x1E});
  video.Put(4 * 80 + 65, {'9', 0x30});
  EXPECT_EQ(rows.Update(video, page, text), (1u << 4) | (1u << 20));
  EXPECT_EQ(text, std::string(65, ' ') + "9\n" + std::string(17, ' ') + "M\n");

  // A colour alone, or a blank for a blank of another code, changes no text.
  video.Put(20 * 80 + 17, {'M', 0x4F});
  video.Put(24 * 80, {0x00, 7});
  EXPECT_EQ(rows.Update(video, page, text), 0u);
  // The last row, and a row taken back to what it was before.
  video.Put(24 * 80 + 79, {0xDB, 7});
  video.Put(0, {' ', 7});
  EXPECT_EQ(rows.Update(video, page, text), (1u << 24) | 1u);
  EXPECT_EQ(text, "\n" + std::string(79, ' ') + "█\n");
  video.Put(0, {'A', 7});
  EXPECT_EQ(rows.Update(video, page, text), 1u);
  EXPECT_EQ(text, "A\n");
}

TEST(GlyphTableTest, RoundTripsAndRefusesATableOfAnotherSize) {
  PcFont font;
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 16; ++row) font.glyphs[code][row] = static_cast<std::uint8_t>(code * 7 + row);
  }
  const std::string bytes = GlyphTableBytes(font);
  ASSERT_EQ(bytes.size(), kGlyphTableBytes);
  const auto back = FontFromGlyphTable(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->glyphs, font.glyphs);
  EXPECT_FALSE(FontFromGlyphTable(bytes.substr(1)));
  EXPECT_FALSE(FontFromGlyphTable(bytes + "x"));
  EXPECT_FALSE(FontFromGlyphTable(""));
}

}  // namespace
}  // namespace travo
