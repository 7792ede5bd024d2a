// The reading rules every map file shares: fields, whole numbers, the load failure.
#include <gtest/gtest.h>

#include <climits>
#include <string_view>
#include <vector>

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
  std::string_view line = "100\t200\t\tname";
  EXPECT_EQ(nextFieldInt(line, '\t'), 100);
  EXPECT_EQ(nextFieldInt(line, '\t'), 200);
  EXPECT_EQ(nextFieldInt(line, '\t'), 0);  // two separators in a row
  EXPECT_EQ(nextField(line, '\t'), "name");
  EXPECT_EQ(line, "");
  EXPECT_EQ(nextFieldInt(line, '\t'), 0);  // an empty line stays empty
  EXPECT_EQ(line, "");
}

namespace {

// A line taken apart as the loaders do: a field at a time until nothing is
// left, at least one field even from an empty line.
template <class Take>
auto SplitAll(std::string_view line, Take take) {
  std::vector<decltype(take(line))> out;
  do {
    out.push_back(take(line));
  } while (!line.empty());
  return out;
}

}  // namespace

TEST(NextField, SplitsWholeLinesFieldByField) {
  struct Case {
    const char* line;
    char separator;
    std::vector<std::string_view> fields;
  } cases[] = {
      {"", ',', {""}},
      {"a", ',', {"a"}},
      {"a,", ',', {"a"}},  // a separator at the very end adds no field
      {",", ',', {""}},
      {",a", ',', {"", "a"}},
      {"a,,b", ',', {"a", "", "b"}},
      {",,", ',', {"", ""}},
      {"a,b,,", ',', {"a", "b", ""}},
      {"100 200,110 230", ',', {"100 200", "110 230"}},
      {"100 200 7", ' ', {"100", "200", "7"}},
      {"  ", ' ', {"", ""}},
      {"\t\t\t", '\t', {"", "", ""}},
      {"x\ty\t", ',', {"x\ty\t"}},  // another separator is only text
  };
  for (const Case& c : cases) {
    const auto fields =
        SplitAll(c.line, [&](std::string_view& line) { return nextField(line, c.separator); });
    EXPECT_EQ(fields, c.fields) << '"' << c.line << '"';
  }
}

// A field's number ends with the field: the digits after its separator
// belong to the next one.
TEST(NextField, NumbersStopAtTheEndOfTheirField) {
  struct Case {
    const char* line;
    char separator;
    std::vector<std::int32_t> values;
  } cases[] = {
      {"12,34", ',', {12, 34}},
      {"1 2", ' ', {1, 2}},
      {"-,7", ',', {0, 7}},
      {"$,1F", ',', {0, 1}},
      {"$1F,%101,-$10", ',', {31, 5, -16}},
      {" 7 , 8", ',', {7, 8}},
      {"1e3,9.5,-3.9", ',', {1, 9, -3}},
      {"word,,5,", ',', {0, 0, 5}},
      {"2147483647\t-2147483648\t4294967297", '\t', {INT_MAX, INT_MIN, 1}},
  };
  for (const Case& c : cases) {
    const auto values =
        SplitAll(c.line, [&](std::string_view& line) { return nextFieldInt(line, c.separator); });
    EXPECT_EQ(values, c.values) << '"' << c.line << '"';
  }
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
  // -2147483648 negates onto itself in both forms, as the rail line negates it.
  game.minY = INT_MIN;
  EXPECT_EQ(MapY(INT_MIN), 0.0f);
  EXPECT_EQ(MapYInt(INT_MIN), 0);
}
