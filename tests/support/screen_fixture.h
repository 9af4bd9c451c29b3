#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "context/system.h"
#include "support/virtual_platform.h"
#include "travo/lists/clear_word_list.h"

namespace travo::testing {

// A system on the virtual platform with the colour defaults loaded and an
// empty word list of 5000 entries, as start-up leaves it.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest();

  // Runs `screen` until it returns or the script runs dry.
  void Run(const std::function<void()>& screen);

  // Text of `length` cells from (row, column) of the screen as the scenario left it.
  std::string Text(int row, int column = 1, int length = 80) const;
  int Attr(int row, int column) const;
  int Code(int row, int column) const;
  const VideoMemory& Screen() const { return vp.Snapshot(); }

  // Stores the entries given into the word list and sets wordCount.
  void LoadWords(std::initializer_list<std::string> entries);
  // Writes a file into a drive folder.
  void WriteFile(char drive, const std::string& name, const std::string& bytes);
  std::string ReadFile(char drive, const std::string& name) const;
  bool FileThere(char drive, const std::string& name) const;

  VirtualPlatform vp;
  System sys{vp.Parts()};
};

}  // namespace travo::testing
