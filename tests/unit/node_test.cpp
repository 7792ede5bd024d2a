// The rail line: reading tavisk_up.txt into nodes, headings, look-ups.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/world/node.h"
#include "tests/unit/test_support.h"

using test_support::FreshGame;
using test_support::TempDir;

namespace {

// Loads `text` as a rail-line file and returns the nodes' (x, y) in order.
std::vector<std::pair<float, float>> Load(const TempDir& dir, const std::string& text) {
  dir.Write("line.txt", text);
  // Both lists are emptied first, so repeated loads within one test don't pile up nodes or special
  // nodes.
  TNode::ClearItems();
  TNode::specialNodes.Clear();
  TNode::LoadFromFile("line.txt", dir.Folder());
  std::vector<std::pair<float, float>> points;
  for (const auto& node : TNode::list) points.emplace_back(node->coord->x, node->coord->y);
  return points;
}

using Points = std::vector<std::pair<float, float>>;

}  // namespace

TEST(RailLine, ShiftsToTheOriginOfItsOwnNodes) {
  FreshGame();
  TempDir dir;
  // minX is the smallest file x, 90, and minY is the negated largest file y, -250. Node (100, 200)
  // becomes (100 - 90, -200 + 250) = (10, 50).
  EXPECT_EQ(Load(dir, "100\t200\n150\t250\n90\t180\n"), (Points{{10, 50}, {60, 0}, {0, 70}}));
  EXPECT_EQ(game.minX, 90);
  EXPECT_EQ(game.minY, -250);
  EXPECT_TRUE(TNode::specialNodes.Empty());

  EXPECT_EQ(Load(dir, "-5\t-7\n"), (Points{{0, 0}}));
  EXPECT_EQ(game.minX, -5);
  EXPECT_EQ(game.minY, 7);

  // The ends of the 32-bit range: a single line stands at the origin too.
  for (const char* line : {"100\t-2147483648\n", "100\t2147483647\n", "-2147483648\t100\n"})
    EXPECT_EQ(Load(dir, line), (Points{{0, 0}})) << line;
  // After the last of these lines, with y 100, minY is -100. An x of -2147483648 minus a minX of
  // the same value still gives 0.
  EXPECT_EQ(game.minY, -100);
}

TEST(RailLine, SkipsLinesWithoutAPosition) {
  FreshGame();
  TempDir dir;
  // Every line whose x or y reads as 0 is skipped: the column titles, an empty line, a missing y,
  // a y of 0 and a y that is not a number. Only (300, 400) is kept.
  const std::string skipped =
      "x\ty\tcode\tname\n"  // column titles: x reads 0
      "\n100\n100\t\n0\t200\n100\t0\n100\tabc\n";
  EXPECT_EQ(Load(dir, skipped + "300\t400\n"), (Points{{0, 0}}));
  EXPECT_EQ(TNode::list.Size(), 1u);
}

TEST(RailLine, CodesAndNames) {
  FreshGame();
  TempDir dir;
  Load(dir,
       "100\t200\t2\ta name\ta note\n"
       "100\t200\t\ta name\n"
       "100\t200\t4\t\n"
       "100\t200\t2.5\n"
       "100\t200\t-1\n"
       "100\t200\t9\n"
       " 100.9\t200.9\n");
  struct Expect {
    std::int32_t special;
    const char* name;
  } expected[] = {{2, "a name"}, {0, "a name"}, {4, ""}, {2, ""}, {-1, ""}, {9, ""}, {0, ""}};
  ASSERT_EQ(TNode::list.Size(), std::size(expected));
  std::size_t i = 0;
  for (const auto& node : TNode::list) {
    EXPECT_EQ(node->special, expected[i].special) << i;
    EXPECT_EQ(node->stnName, expected[i].name) << i;
    ++i;
  }
  // Only codes above 0 join the special nodes, in file order.
  std::vector<std::int32_t> specials;
  for (const auto& node : TNode::specialNodes) specials.push_back(node->special);
  EXPECT_EQ(specials, (std::vector<std::int32_t>{2, 4, 2, 9}));
  // 100.9 and 200.9 read as 100 and 200: every node stands at the origin.
  EXPECT_EQ(TNode::GetNode(7)->coord->x, 0.0f);
}

TEST(RailLine, LineEndsAndByteOrderMark) {
  FreshGame();
  // CRLF line ends and a missing final newline give the same three nodes as plain LF lines do.
  for (const char* name : {"rail/crlf.txt", "rail/no_final_lf.txt"}) {
    TNode::ClearItems();
    TNode::LoadFromFile(test_support::Fixture(name), "");
    ASSERT_EQ(TNode::list.Size(), 3u) << name;
    EXPECT_EQ(TNode::GetNode(2)->special, 1) << name;
    EXPECT_EQ(TNode::GetNode(3)->coord->y, 70.0f) << name;
  }
  // The mark makes the first line's x read 0, so that line is lost.
  TNode::ClearItems();
  TNode::LoadFromFile(test_support::Fixture("rail/bom.txt"), "");
  EXPECT_EQ(TNode::list.Size(), 2u);
}

TEST(RailLine, ReadOnlyFileLoads) {
  FreshGame();
  TempDir dir;
  const std::string path = dir.Write("line.txt", "100\t200\n");
  // The file only has to be readable, since loading opens it for reading alone.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  TNode::LoadFromFile("line.txt", dir.Folder());
  EXPECT_EQ(TNode::list.Size(), 1u);
}

TEST(RailLine, MissingFileEndsTheProgramWithItsName) {
  auto& backend = FreshGame();
  TempDir dir;
  EXPECT_TRUE(test_support::EndsProgram([&] { TNode::LoadFromFile("tavisk_up.txt", dir.Folder()); }));
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0],
            (std::pair<std::string, std::string>{"Kestrune", "Could not load tavisk_up.txt"}));
  // The failed load adds no nodes before the program ends.
  EXPECT_TRUE(TNode::list.Empty());
}

TEST(RailLine, LookUpsByPositionAndStationNames) {
  FreshGame();
  TempDir dir;
  std::string text;
  for (int i = 1; i <= 10; ++i) {
    text += std::to_string(100 + i) + "\t200";
    if (i == 3) text += "\t0\tThree";
    if (i == 8) text += "\t2\tEight";
    text += "\n";
  }
  Load(dir, text);
  const auto node = [](int i) { return TNode::GetNode(i); };
  EXPECT_EQ(node(0), nullptr);
  EXPECT_EQ(node(11), nullptr);
  EXPECT_EQ(node(1), TNode::list.Items().front());
  EXPECT_EQ(node(10), TNode::list.Items().back());
  for (int i = 1; i <= 10; ++i) {
    // A node's station name is the first non-empty name among the nodes after it. Nodes 1 and 2
    // give Three, nodes 3 to 7 give Eight (node 3 does not give its own name), and nodes 8 to 10
    // find none.
    const char* expected = i <= 2 ? "Three" : i <= 7 ? "Eight" : "";
    EXPECT_EQ(TNode::GetStationName(node(i).get()), expected) << i;
  }
  EXPECT_EQ(TNode::GetStationName(nullptr), "");
  EXPECT_EQ(TNode::GetNextNode(node(4).get()), node(5));
  EXPECT_EQ(TNode::GetNextNode(node(10).get()), nullptr);
  const TNode stranger;
  // A node that is not in the list has no next node and no station name.
  EXPECT_EQ(TNode::GetNextNode(&stranger), nullptr);
  EXPECT_EQ(TNode::GetStationName(&stranger), "");
}

TEST(RailLine, AnglesTowardTheNextNode) {
  FreshGame();
  TempDir dir;
  // File y is negated: (0,0), (10,0), (10,10) on screen.
  Load(dir, "1000\t-1000\n1010\t-1000\n1010\t-1010\n");
  // Each node gets the heading toward the next node, with screen y growing downward: (0,0) to
  // (10,0) is 0 and (10,0) to (10,10) is 90. The last node reads 0.
  TNode::AssignAngles();
  std::vector<float> angles;
  for (const auto& node : TNode::list) angles.push_back(node->coord->angle);
  EXPECT_EQ(angles, (std::vector<float>{0, 90, 0}));

  Load(dir, "1000\t-1000\n1000\t-990\n");  // straight up on screen
  TNode::AssignAngles();
  // File y values -1000 and -990 become screen y 1000 and 990, so the line goes up the screen and
  // the heading is 270.
  EXPECT_EQ(TNode::GetNode(1)->coord->angle, 270.0f);
}

TEST(RailLine, TrackSegmentsShareTheNodesPoints) {
  FreshGame();
  TempDir dir;
  Load(dir, "100\t200\n110\t200\n120\t200\n");
  // One segment is made for each pair of neighbouring nodes, and its two ends are the nodes' own
  // coordinate objects rather than copies.
  TNode::CreateSegments();
  ASSERT_EQ(TTrackSegment::list.Size(), 2u);
  const auto& first = TTrackSegment::list.Items().front();
  EXPECT_EQ(first->coord1, TNode::GetNode(1)->coord);
  EXPECT_EQ(first->coord2, TNode::GetNode(2)->coord);
  EXPECT_EQ(first->status, 0);

  // Segments add up over calls, so the list is cleared by hand before checking that a one-node
  // line makes none.
  TTrackSegment::list.Clear();
  Load(dir, "100\t200\n");
  TNode::CreateSegments();
  EXPECT_TRUE(TTrackSegment::list.Empty());
}

TEST(RailLine, ClearItemsEmptiesTheLineWhileWalkingIt) {
  FreshGame();
  TempDir dir;
  Load(dir, "100\t200\t1\n110\t200\n");
  auto held = TNode::GetNode(1);
  TNode::ClearItems();
  EXPECT_TRUE(TNode::list.Empty());
  EXPECT_EQ(TNode::specialNodes.Size(), 1u);  // the journey empties this one itself
  // The list gives up its own references, but the shared pointer held here keeps node 1 and its
  // special code alive.
  EXPECT_EQ(held->special, 1);                // a node a car still holds stays alive
}
