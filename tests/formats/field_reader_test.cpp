/*
 * Checks FieldReader, which walks through a text one field at a time and answers whether it read a
 * value, met something that is not a number, or had nothing left. Every call but the last kind
 * moves past a field, so a bad field costs one call and the next one reads on. The target changes
 * only on kRead, which is why the tests preset it with a marker value.
 */
#include "formats/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/number_text.h"

namespace travo {
namespace {

using Result = FieldReader::Result;

TEST(FieldReader, TakesNumbersSeparatedByCommasBlanksAndLineEnds) {
  // Blanks around one comma belong to a single separator, so " 1 ,30" is two fields. Blanks or a
  // line end alone also separate, but the two commas after 8 enclose an empty field, which is
  // answered as not a number before 9 is read.
  FieldReader reader(" 1 ,30\r\n 25 \r\n7 8,,9");
  double values[5] = {};
  for (double& v : values) EXPECT_EQ(reader.ReadNumber(v), Result::kRead);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 30);
  EXPECT_EQ(values[2], 25);
  EXPECT_EQ(values[3], 7);
  EXPECT_EQ(values[4], 8);
  double empty = -1;
  EXPECT_EQ(reader.ReadNumber(empty), Result::kNotANumber);
  EXPECT_EQ(empty, -1);
  double last = -1;
  EXPECT_EQ(reader.ReadNumber(last), Result::kRead);
  EXPECT_EQ(last, 9);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadNumber(last), Result::kPastEnd);
  EXPECT_EQ(last, 9);
}

TEST(FieldReader, LeavesTheTargetAloneForAFieldThatIsNotANumber) {
  // "12x" is refused whole and not read as 12, and ".5" needs no leading zero.
  FieldReader reader("abc\r\n12x\r\n.5\r\n");
  double value = 42;
  EXPECT_EQ(reader.ReadNumber(value), Result::kNotANumber);
  EXPECT_EQ(reader.ReadNumber(value), Result::kNotANumber);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(reader.ReadNumber(value), Result::kRead);
  EXPECT_EQ(value, 0.5);
}

TEST(FieldReader, ReadsNumbersWrittenWithAnExponent) {
  struct Case {
    std::string field;
    Result result;
    double value;
  };
  // The first two rows feed back what NumberText writes. D works as an exponent letter like E, so
  // "3D2" is 3 times 100. An exponent without digits, or with anything after them, spoils the
  // whole field: "1E" does not fall back to 1.
  const Case cases[] = {
      {NumberText(1.111111e13f), Result::kRead, static_cast<double>(1.111111e13f)},
      {NumberText(2e-7f), Result::kRead, static_cast<double>(2e-7f)},
      {"-1.5e+3", Result::kRead, -1500},
      {"3D2", Result::kRead, 300},
      {"1E", Result::kNotANumber, -1},
      {"1E+", Result::kNotANumber, -1},
      {"E5", Result::kNotANumber, -1},
      {"1E5X", Result::kNotANumber, -1},
      {"1E5.5", Result::kNotANumber, -1},
  };
  for (const auto& c : cases) {
    const std::string line = c.field + "\r\n";
    FieldReader reader(line);
    double value = -1;
    EXPECT_EQ(reader.ReadNumber(value), c.result) << c.field;
    // Compared as floats, because the text of a float may hold too few digits to give the same
    // double.
    EXPECT_EQ(static_cast<float>(value), static_cast<float>(c.value)) << c.field;
  }
}

TEST(FieldReader, ACtrlZInsideTheFileSeparatesFieldsAndIsPassed) {
  // The fields are 1, "+", 2, an empty one between the two Ctrl-Z, and 3; the blank before 3 adds
  // no further field.
  FieldReader reader("1\x1a+,2\x1a\x1a 3");
  std::vector<Result> results;
  std::vector<double> values;
  // Bounded: a reader stuck at the Ctrl-Z would answer forever.
  for (int i = 0; i < 10; ++i) {
    double value = 0;
    results.push_back(reader.ReadNumber(value));
    if (results.back() == Result::kRead) values.push_back(value);
    if (results.back() == Result::kPastEnd) break;
  }
  EXPECT_EQ(results, (std::vector<Result>{Result::kRead, Result::kNotANumber, Result::kRead,
                                          Result::kNotANumber, Result::kRead, Result::kPastEnd}));
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
}

TEST(FieldReader, ReadsTextToTheLineEnd) {
  FieldReader reader(" 50 \r\n  BEELIST.LST \r\n 0 \r\n");
  double speed = 0;
  std::string name;
  double size = -1;
  EXPECT_EQ(reader.ReadNumber(speed), Result::kRead);
  // ReadNumber has already passed the line end after 50, otherwise the text read here would be
  // empty. The blanks around the name are removed, and the next number starts on the following
  // line.
  EXPECT_EQ(reader.ReadText(name), Result::kRead);
  EXPECT_EQ(reader.ReadNumber(size), Result::kRead);
  EXPECT_EQ(speed, 50);
  EXPECT_EQ(name, "BEELIST.LST");
  EXPECT_EQ(size, 0);
}

}  // namespace
}  // namespace travo
