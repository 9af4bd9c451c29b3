#include "support/screen_fixture.h"

#include <fstream>
#include <iterator>

#include "context/word_list.h"
#include "screen/default_colours.h"
#include "travo/shell/install_hot_keys.h"

namespace travo::testing {

ScreenTest::ScreenTest() {
  InstallHotKeys(sys);
  LoadColourDefaults(sys);
  sys.state.wordCapacity = 5000;
  ClearWordList(sys);
}

void ScreenTest::Run(const std::function<void()>& screen) {
  try {
    screen();
  } catch (const ScenarioEnd&) {
  }
}

std::string ScreenTest::Text(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text.push_back(static_cast<char>(Screen().Get((row - 1) * 80 + column - 1 + i).code));
  }
  return text;
}

int ScreenTest::Attr(int row, int column) const { return Screen().At(row, column).attr; }
int ScreenTest::Code(int row, int column) const { return Screen().At(row, column).code; }

void ScreenTest::LoadWords(std::initializer_list<std::string> entries) {
  int i = 0;
  for (const auto& entry : entries) sys.words.Store(++i, entry);
  sys.words.SetCount(i);
}

void ScreenTest::WriteFile(char drive, const std::string& name, const std::string& bytes) {
  std::ofstream out(vp.DriveFolder(drive) / name, std::ios::binary);
  out << bytes;
}

std::string ScreenTest::ReadFile(char drive, const std::string& name) const {
  std::ifstream in(vp.DriveFolder(drive) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ScreenTest::FileThere(char drive, const std::string& name) const {
  return std::filesystem::exists(vp.DriveFolder(drive) / name);
}

}  // namespace travo::testing
