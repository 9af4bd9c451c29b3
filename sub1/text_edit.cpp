#include "sub1/text_edit.h"

namespace travo {

namespace {

bool Inside(const std::string& text, int offset) {
  return offset >= 0 && static_cast<std::size_t>(offset) < text.size();
}

}  // namespace

void InsertText(std::string& text, int offset, std::string_view insert) {
  if (!Inside(text, offset)) return;
  const std::size_t length = text.size();
  text.insert(static_cast<std::size_t>(offset), insert);
  text.resize(length);
}

void DeleteChar(std::string& text, int offset) {
  if (!Inside(text, offset)) return;
  text.erase(static_cast<std::size_t>(offset), 1);
  text.push_back(' ');
}

void PutChar(std::string& text, int offset, char c) {
  if (offset < 0) return;
  if (Inside(text, offset)) {
    text[static_cast<std::size_t>(offset)] = c;
    return;
  }
  text.resize(static_cast<std::size_t>(offset), ' ');
  text.push_back(c);
}

}  // namespace travo
