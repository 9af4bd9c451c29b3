#include "code_page_figures.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/code_pages/code_page.h"
#include "platform/code_pages/code_page_names.h"
#include "platform/window/pc_font.h"

namespace travo::bench {

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

bool MeasureCodePages(int repetitions, std::vector<CodePageFigures>& figures, bool& fontsMeasured,
                      std::string& failure) {
  const FontPaths paths;
  fontsMeasured = std::filesystem::exists(paths.vgaFont) && std::filesystem::exists(paths.unifont);
  figures.clear();
  for (const CodePageName& name : kCodePages) {
    CodePageFigures page;
    page.number = name.number;
    page.repetitions = repetitions;
    page.makeMs = 1e9;
    page.fontMs = fontsMeasured ? 1e9 : 0;
    std::optional<CodePage> made;
    for (int i = 0; i < repetitions; ++i) {
      const auto start = std::chrono::steady_clock::now();
      made = MakeCodePage(name.number, failure);
      page.makeMs = std::min(page.makeMs, MillisecondsSince(start));
      if (!made) return false;
    }
    for (int i = 0; fontsMeasured && i < repetitions; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const std::optional<PcFont> font = LoadPcFont(paths, *made, failure);
      page.fontMs = std::min(page.fontMs, MillisecondsSince(start));
      if (!font) return false;
      page.glyphsFromUnifont =
          static_cast<int>(std::count(font->sources.begin(), font->sources.end(), GlyphSource::kUnifont));
    }
    figures.push_back(page);
  }
  return true;
}

}  // namespace travo::bench
