#include "platform/window/vga_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/window/pc_font.h"

namespace travo {
namespace {

std::uint32_t Colour(int index) { return 0xFF000000u | kVgaPalette[static_cast<std::size_t>(index)]; }

class VgaRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const FontPaths paths;
    if (!std::filesystem::exists(paths.vgaFont) || !std::filesystem::exists(paths.unifont)) {
      GTEST_SKIP() << "console-setup-linux or unifont is not installed";
    }
    std::string problem;
    auto loaded = LoadPcFont(paths, MakeDefaultCodePage(), problem);
    ASSERT_TRUE(loaded) << problem;
    font_ = *loaded;
    renderer_ = std::make_unique<VgaRenderer>(font_);
  }

  // Checks every pixel of cell (row, column) against the glyph of its code:
  // foreground where the glyph (or the cursor) has a dot, background elsewhere.
  void ExpectCell(int row, int column, std::uint8_t code, int foreground, int background, bool glyphShown,
                  int cursorTop = -1, int cursorBottom = -1, bool ninthRepeats = false) {
    const int left = VgaRenderer::kBorderX + (column - 1) * VgaRenderer::kCellWidth;
    const int top = VgaRenderer::kBorderY + (row - 1) * VgaRenderer::kCellHeight;
    const Glyph& glyph = font_.glyphs[code];
    for (int line = 0; line < 16; ++line) {
      const bool cursor = line >= cursorTop && line <= cursorBottom;
      for (int x = 0; x < 9; ++x) {
        const int bitColumn = x < 8 ? x : (ninthRepeats ? 7 : -1);
        const bool dot = glyphShown && bitColumn >= 0 && (glyph[line] & (0x80 >> bitColumn)) != 0;
        EXPECT_EQ(renderer_->PixelAt(left + x, top + line), Colour(cursor || dot ? foreground : background))
            << "cell " << row << "," << column << " line " << line << " x " << x;
      }
    }
  }

  PcFont font_;
  std::unique_ptr<VgaRenderer> renderer_;
  VideoMemory video_;
};

TEST_F(VgaRendererTest, CellsShowTheirGlyphsWithTheNinthColumnOfLineDrawing) {
  video_.Put(0, {'A', 0x1E});   // yellow on blue
  video_.Put(1, {0xDA, 0x6F});  // top left corner, white on brown
  video_.Put(2, {0xC4, 0x07});  // horizontal line
  video_.Put(3, {0xB1, 0x70});  // medium shade, black on grey
  video_.Put(4, {0x01, 0x0F});  // smiling face, from Unifont
  renderer_->Render(video_, {});
  ExpectCell(1, 1, 'A', 14, 1, true);
  ExpectCell(1, 2, 0xDA, 15, 6, true, -1, -1, true);
  ExpectCell(1, 3, 0xC4, 7, 0, true, -1, -1, true);
  ExpectCell(1, 4, 0xB1, 0, 7, true);
  ExpectCell(1, 5, 0x01, 15, 0, true);
  // The shade's ninth column is blank though its eighth has dots.
  EXPECT_NE(font_.glyphs[0xB1][0] & 0x01, 0);
  EXPECT_EQ(Colour(6), 0xFFAA5500u);
}

TEST_F(VgaRendererTest, BlinkingCellsAndTheCursorFollowTheirPhases) {
  video_.Put(80, {'X', 0x9C});  // blinking light red on blue: row 2, column 1
  video_.cursorRow = 3;
  video_.cursorColumn = 5;
  video_.cursorVisible = true;
  video_.cursorTopLine = 0;
  video_.cursorBottomLine = 13;
  video_.Put(2 * 80 + 4, {'q', 0x02});
  renderer_->Render(video_, {true, true});
  ExpectCell(2, 1, 'X', 12, 1, true);
  ExpectCell(3, 5, 'q', 2, 0, true, 0, 13);
  renderer_->Render(video_, {false, false});
  ExpectCell(2, 1, 'X', 12, 1, false);
  ExpectCell(3, 5, 'q', 2, 0, true);
  video_.cursorTopLine = 14;
  video_.cursorBottomLine = 15;
  renderer_->Render(video_, {true, true});
  ExpectCell(3, 5, 'q', 2, 0, true, 14, 15);
  video_.cursorVisible = false;
  renderer_->Render(video_, {true, true});
  ExpectCell(3, 5, 'q', 2, 0, true);
}

TEST_F(VgaRendererTest, TheVgaRatesSetThePhases) {
  // 70 frames a second: the cursor turns every 8 frames, characters every 16.
  EXPECT_TRUE(BlinkPhaseAt(0).charactersShown);
  EXPECT_TRUE(BlinkPhaseAt(7.9 / 70).cursorShown);
  EXPECT_FALSE(BlinkPhaseAt(8.1 / 70).cursorShown);
  EXPECT_TRUE(BlinkPhaseAt(15.9 / 70).charactersShown);
  EXPECT_FALSE(BlinkPhaseAt(16.1 / 70).charactersShown);
  EXPECT_TRUE(BlinkPhaseAt(32.1 / 70).charactersShown);
  EXPECT_NEAR(NextBlinkChange(0.01), 8.0 / 70, 1e-9);
  EXPECT_NEAR(NextBlinkChange(8.0 / 70 + 1e-6), 16.0 / 70, 1e-9);
}

// Changes far apart (the clock on row 5, the marquee on row 21) are parts of
// their own, so that only they are scaled and sent; rows that change across
// the same columns make one part.
TEST_F(VgaRendererTest, ChangesFarApartAreSeparateParts) {
  renderer_->Render(video_, {});
  ASSERT_EQ(renderer_->ChangedParts().size(), 1u) << "the first picture is one part";
  video_.Put(4 * 80 + 65, {'1', 0x1F});
  video_.Put(20 * 80 + 20, {'V', 0x0A});
  video_.Put(20 * 80 + 21, {'e', 0x0A});
  video_.Put(22 * 80 + 3, {'x', 0x07});
  video_.Put(23 * 80 + 3, {'y', 0x07});
  const PixelRect all = renderer_->Render(video_, {});
  const auto& parts = renderer_->ChangedParts();
  ASSERT_EQ(parts.size(), 3u);
  const auto cellX = [](int column) { return VgaRenderer::kBorderX + column * VgaRenderer::kCellWidth; };
  const auto cellY = [](int row) { return VgaRenderer::kBorderY + row * VgaRenderer::kCellHeight; };
  EXPECT_EQ(parts[0].x, cellX(65));
  EXPECT_EQ(parts[0].y, cellY(4));
  EXPECT_EQ(parts[0].width, VgaRenderer::kCellWidth);
  EXPECT_EQ(parts[0].height, VgaRenderer::kCellHeight);
  EXPECT_EQ(parts[1].x, cellX(20));
  EXPECT_EQ(parts[1].y, cellY(20));
  EXPECT_EQ(parts[1].width, 2 * VgaRenderer::kCellWidth);
  EXPECT_EQ(parts[2].y, cellY(22));
  EXPECT_EQ(parts[2].height, 2 * VgaRenderer::kCellHeight);
  // The rectangle returned still holds them all.
  EXPECT_EQ(all.y, cellY(4));
  EXPECT_EQ(all.y + all.height, cellY(24));
  renderer_->Render(video_, {});
  EXPECT_TRUE(renderer_->ChangedParts().empty());
}

TEST_F(VgaRendererTest, OnlyWhatChangedIsDrawnAgainAndTheBorderSurroundsTheText) {
  video_.borderColour = 1;
  PixelRect first = renderer_->Render(video_, {});
  EXPECT_EQ(first.width, VgaRenderer::kWidth);
  EXPECT_EQ(first.height, VgaRenderer::kHeight);
  EXPECT_EQ(renderer_->PixelAt(0, 0), Colour(1));
  EXPECT_EQ(renderer_->PixelAt(VgaRenderer::kWidth - 1, VgaRenderer::kHeight / 2), Colour(1));
  EXPECT_TRUE(renderer_->Render(video_, {}).Empty());
  // A blinking cell changes with the phase; a steady one does not.
  EXPECT_TRUE(renderer_->Render(video_, {false, false}).Empty());

  video_.Put(24 * 80 + 79, {'Z', 0x4F});  // row 25, column 80
  const PixelRect one = renderer_->Render(video_, {false, false});
  EXPECT_EQ(one.x, VgaRenderer::kBorderX + 79 * 9);
  EXPECT_EQ(one.y, VgaRenderer::kBorderY + 24 * 16);
  EXPECT_EQ(one.width, 9);
  EXPECT_EQ(one.height, 16);
  ExpectCell(25, 80, 'Z', 15, 4, true);

  video_.borderColour = 4;
  EXPECT_FALSE(renderer_->Render(video_, {false, false}).Empty());
  EXPECT_EQ(renderer_->PixelAt(3, VgaRenderer::kHeight - 1), Colour(4));
  ExpectCell(25, 80, 'Z', 15, 4, true);
}

// The VGA's line-graphics rule: for the codes C0 to DF the ninth pixel column
// repeats the eighth, so that frames, dividers and the solid shadow blocks
// join their neighbours; every other code leaves it in the background, the
// shades and the vertical line included. Checked on the pixels for all 256.
TEST_F(VgaRendererTest, OnlyTheLineDrawingCodesFillTheNinthColumn) {
  for (int code = 0; code < 256; ++code) video_.Put(code, {static_cast<std::uint8_t>(code), 0x1E});
  renderer_->Render(video_, {});
  auto pixel = [&](int code, int x, int line) {
    return renderer_->PixelAt(VgaRenderer::kBorderX + (code % 80) * VgaRenderer::kCellWidth + x,
                              VgaRenderer::kBorderY + (code / 80) * VgaRenderer::kCellHeight + line);
  };
  auto ninthLines = [&](int code) {
    int lit = 0;
    for (int line = 0; line < 16; ++line) lit += pixel(code, 8, line) == Colour(14) ? 1 : 0;
    return lit;
  };
  for (int code = 0; code < 256; ++code) {
    const bool lineDrawing = code >= 0xC0 && code <= 0xDF;
    std::string ninth, wanted;
    for (int line = 0; line < 16; ++line) {
      ninth += pixel(code, 8, line) == Colour(14) ? '#' : pixel(code, 8, line) == Colour(1) ? '.' : '?';
      wanted += lineDrawing && pixel(code, 7, line) == Colour(14) ? '#' : '.';
    }
    EXPECT_EQ(ninth, wanted) << "code " << code
                             << (lineDrawing ? " should repeat its eighth column"
                                             : " should leave its ninth blank");
  }
  // Not a rule that holds by itself: these glyphs do reach the eighth column.
  const std::pair<int, int> cases[] = {
      {0xDB, 16},  // full block, the side shadow of the solid style
      {0xC4, 1},   // horizontal line
      {0xDA, 1},   // top left corner
      {0xC3, 1},   // the divider's left end
      {0xB0, 0},   // light shade, the shadow of the shade style
      {0xB1, 0},   // medium shade
      {0xB2, 0},   // dark shade
      {0xBF, 0},   // top right corner: it ends in its own cell
  };
  for (const auto& [code, lit] : cases) EXPECT_EQ(ninthLines(code), lit) << "code " << code;
  EXPECT_GE(ninthLines(0xDF), 6);  // upper half block, the bottom shadow of the solid style
  for (int code : {0xB0, 0xB1, 0xB2}) {
    int eighth = 0;
    for (int line = 0; line < 16; ++line) eighth += pixel(code, 7, line) == Colour(14) ? 1 : 0;
    EXPECT_GT(eighth, 0) << "code " << code;
  }
}

}  // namespace
}  // namespace travo
