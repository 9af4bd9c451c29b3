#include "sub1/field_reader.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

using Result = FieldReader::Result;

TEST(FieldReader, TakesNumbersSeparatedByCommasBlanksAndLineEnds) {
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
  FieldReader reader("abc\r\n12x\r\n.5\r\n");
  double value = 42;
  EXPECT_EQ(reader.ReadNumber(value), Result::kNotANumber);
  EXPECT_EQ(reader.ReadNumber(value), Result::kNotANumber);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(reader.ReadNumber(value), Result::kRead);
  EXPECT_EQ(value, 0.5);
}

TEST(FieldReader, ReadsTextToTheLineEnd) {
  FieldReader reader(" 50 \r\n  BEELIST.LST \r\n 0 \r\n");
  double speed = 0;
  std::string name;
  double size = -1;
  EXPECT_EQ(reader.ReadNumber(speed), Result::kRead);
  EXPECT_EQ(reader.ReadText(name), Result::kRead);
  EXPECT_EQ(reader.ReadNumber(size), Result::kRead);
  EXPECT_EQ(speed, 50);
  EXPECT_EQ(name, "BEELIST.LST");
  EXPECT_EQ(size, 0);
}

}  // namespace
}  // namespace travo
