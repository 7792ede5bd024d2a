// The reading rules every map file shares: fields, whole numbers, the load failure.
#include <gtest/gtest.h>

#include <climits>

#include "game/world/map_file.h"
#include "tests/unit/test_support.h"

TEST(WholeNumber, ReadsLikeTheMapFilesExpect) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"42", 42},      {" 42", 42},    {"\t\r\n\v\f7", 7}, {"12.7", 12},   {"-3.9", -3},
      {"+7", 7},       {"$1F", 31},    {"$1f", 31},        {"%101", 5},    {"-$10", -16},
      {"1e3", 1},      {"word", 0},    {"- 5", 0},         {"", 0},        {"   ", 0},
      {"-", 0},        {"$", 0},       {"%", 0},           {"%102", 2},    {"$G", 0},
      {"2147483647", INT_MAX},         {"-2147483648", INT_MIN},
      {"4294967297", 1},  // past the 32-bit range: wraps
      {"99999999999999999999", static_cast<std::int32_t>(1661992959u)},
      {"\xEF\xBB\xBF" "5", 0},  // a byte-order mark is not white space
  };
  for (const Case& c : cases) EXPECT_EQ(WholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NextField, TakesFieldsOffTheFront) {
  String line = "100\t200\t\tname";
  EXPECT_EQ(nextFieldInt(line, '\t'), 100);
  EXPECT_EQ(nextFieldInt(line, '\t'), 200);
  EXPECT_EQ(nextFieldInt(line, '\t'), 0);  // two separators in a row
  EXPECT_EQ(nextField(line, '\t'), "name");
  EXPECT_EQ(line, "");
  EXPECT_EQ(nextFieldInt(line, '\t'), 0);  // an empty line stays empty
  EXPECT_EQ(line, "");

  String trailing = "7,";
  EXPECT_EQ(nextField(trailing, ','), "7");
  EXPECT_EQ(trailing, "");  // a separator at the very end leaves the line empty
}

TEST(LoadFailure, ShowsTheFileNameAndEndsTheProgram) {
  auto& backend = test_support::FreshGame();
  test_support::TempDir dir;
  EXPECT_TRUE(test_support::EndsProgram([&] { OpenMapFile("houses_2.csv", dir.Folder()); }));
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].first, "Kestrune");
  EXPECT_EQ(backend.messageBoxes[0].second, "Could not load houses_2.csv");
}

TEST(MapTransform, NegatesYAndShiftsByTheOrigin) {
  test_support::FreshGame();
  game.minX = 90;
  game.minY = -250;
  EXPECT_EQ(MapX(100), 10.0f);
  EXPECT_EQ(MapY(200), 50.0f);
  EXPECT_EQ(MapXInt(100), 10);
  EXPECT_EQ(MapYInt(200), 50);
  game.minX = INT_MIN;  // absurd data wraps instead of overflowing
  game.minY = 0;
  EXPECT_EQ(MapXInt(0), INT_MIN);
  EXPECT_EQ(MapYInt(INT_MIN), INT_MIN);
}
