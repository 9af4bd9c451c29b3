#include "formats/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace travo {
namespace {

TEST(NumberText, WritesTheSystemsForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {25, " 25"},
      {0, " 0"},
      {-3, "-3"},
      {12.5, " 12.5"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {50, " 50"},
      {2.5, " 2.5"},
      {0.1, " .1"},
      {999, " 999"},
      {5000, " 5000"},
      {1.0 / 3, " .3333333"},
      {123456.7, " 123456.7"},
      {1e10, " 1E+10"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  EXPECT_EQ(NumberText(7), " 7");
  EXPECT_EQ(NumberText(-32768), "-32768");
}

TEST(ReadNumber, ReadsTheNumberATextBeginsWith) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"5", 5},       {"2.5", 2.5}, {"ALL", 0},     {"", 0},     {"17", 17}, {"-1", -1},
      {" 1 2", 12},   {"12.", 12},  {".5", 0.5},    {"+7", 7},   {"7x9", 7}, {"-", 0},
      {"1.2.3", 1.2}, {"1E2", 100}, {"9E99", 9e99}, {"3D1", 30}, {"E5", 0},  {"--5", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(ReadNumber("9E999")));
}

TEST(RoundHalfEven, GoesToTheEvenNeighbourOnHalves) {
  EXPECT_EQ(RoundHalfEven(12.5), 12);
  EXPECT_EQ(RoundHalfEven(13.5), 14);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(RoundHalfEven(16.5), 16);
}

TEST(ToInt16, ClampsIntoTheSixteenBitRange) {
  EXPECT_EQ(ToInt16(9e99), 32767);
  EXPECT_EQ(ToInt16(-9e99), -32768);
  EXPECT_EQ(ToInt16(32767.4), 32767);
  EXPECT_EQ(ToInt16(74.5), 74);
  EXPECT_EQ(ToInt16(std::nan("")), 0);
  EXPECT_TRUE(FitsInt16(-32768));
  EXPECT_FALSE(FitsInt16(32767.6));
}

TEST(PaddedDigits, PadsWithZerosKeepsTheLastDigitsAndDropsTheSign) {
  struct Case {
    long long value;
    int width;
    const char* text;
  };
  for (const Case& c : {Case{7, 2, "07"}, Case{30, 3, "030"}, Case{255, 3, "255"}, Case{1987, 2, "87"},
                        Case{-5, 2, "05"}, Case{0, 4, "0000"}, Case{123456, 4, "3456"}}) {
    EXPECT_EQ(PaddedDigits(c.value, c.width), c.text) << c.value << " in " << c.width;
  }
}

}  // namespace
}  // namespace travo
