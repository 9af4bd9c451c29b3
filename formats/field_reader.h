#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace travo {

// Reads the numbers and texts of a text file one field at a time: fields are
// separated by commas, blanks or line ends, and may have blanks around them.
class FieldReader {
 public:
  enum class Result { kRead, kNotANumber, kPastEnd };

  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  // True when only separators are left.
  bool AtEnd() const;
  // A numeric field; `value` is left as it was unless the result is kRead.
  Result ReadNumber(double& value);
  // A text field: ends at a comma or a line end, leading blanks skipped.
  Result ReadText(std::string& value);

 private:
  void SkipBlanks();
  void SkipLineBreaks();
  void EndField();
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace travo
