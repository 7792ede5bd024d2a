// Only a regular file is a file that can be opened. A folder, a device that
// never ends or a pipe that never comes is a file that cannot be opened,
// whoever reads it: the map files, the picture index, pictures, fonts, sounds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/world/map_file.h"
#include "game/world/object.h"
#include "tests/unit/test_support.h"

namespace {

std::string Bytes(const std::vector<std::uint8_t>& data) { return std::string(data.begin(), data.end()); }

// Each test starts from a fresh game with a temporary folder holding an 8 by 6 picture, an empty
// file, a FIFO and a symbolic link to the picture; mkfifo and symlink return 0 on success.
class RawFileTest : public testing::Test {
 protected:
  RawFileTest() : backend_(test_support::FreshGame()) {
    picture_ = dir_.Write("house.png", Bytes(platform::headless::FakePng(8, 6)));
    empty_ = dir_.Write("empty.txt", "");
    pipe_ = (dir_.Path() / "pipe").string();
    link_ = (dir_.Path() / "link.png").string();
    EXPECT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
    EXPECT_EQ(::symlink(picture_.c_str(), link_.c_str()), 0);
  }

  // Declared before dir_, so it is bound first, as members are initialised in declaration order.
  platform::headless::HeadlessBackend& backend_;
  test_support::TempDir dir_;
  std::string picture_, empty_, pipe_, link_;
};

TEST_F(RawFileTest, OnlyRegularFilesOpen) {
  struct Case {
    std::string path;
    bool opens;
  } cases[] = {
      {picture_, true},         {link_, true},           {empty_, true},
      {"/dev/zero", false},     {"/dev/null", false},    {pipe_, false},
      {dir_.Folder(), false},   {dir_.Folder() + "missing.png", false},
  };
  // A symbolic link opens because it leads to a regular file, and an empty file opens with no
  // bytes; /dev/zero never ends and a FIFO with no writer blocks on open, so both must be refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_EQ(platform::ReadAllBytes(c.path, bytes), c.opens);
    EXPECT_EQ(platform::OpenStream(c.path) != nullptr, c.opens);
    EXPECT_EQ(platform::OpenStream("utf8::" + c.path) != nullptr, c.opens);
  }
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(platform::ReadAllBytes(link_, bytes));
  EXPECT_EQ(bytes, platform::headless::FakePng(8, 6));
}

TEST_F(RawFileTest, DevicesAndPipesLoadNothing) {
  for (const std::string& path : {std::string("/dev/zero"), pipe_}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(platform::LoadImage(path), nullptr);
    EXPECT_EQ(platform::LoadImageFont(path, 16), nullptr);
    EXPECT_EQ(platform::LoadSound(path), nullptr);
  }
}

// The failure message names the file without its folder; each failure shows one message box before
// the program ends.
TEST_F(RawFileTest, AMapFileThatIsADeviceIsALoadFailure) {
  EXPECT_TRUE(test_support::EndsProgram([] { OpenMapFile("zero", "/dev/"); }));
  EXPECT_TRUE(test_support::EndsProgram([&] { OpenMapFile("pipe", dir_.Folder()); }));
  ASSERT_EQ(backend_.messageBoxes.size(), 2u);
  EXPECT_EQ(backend_.messageBoxes[0].second, "Could not load zero");
  EXPECT_EQ(backend_.messageBoxes[1].second, "Could not load pipe");
}

// Index lines read as path, tab, layer and fill slots 1, 2, 3 in turn: a device or pipe leaves its
// slot empty, the /dev/zero line's layer 1 is still kept, and no message box is shown.
TEST_F(RawFileTest, APictureIndexLineNamingADeviceLeavesItsSlotEmpty) {
  dir_.Write("index.txt", "/dev/zero\t1\n" + pipe_ + "\n" + picture_ + "\t-1\n");
  LoadPictureIndex("index.txt", dir_.Folder(), 0);
  EXPECT_EQ(game.images[1], nullptr);
  EXPECT_EQ(game.imageLayers[1], 1);
  EXPECT_EQ(game.images[2], nullptr);
  ASSERT_TRUE(game.images[3]);
  EXPECT_EQ(game.images[3]->width, 8);
  EXPECT_TRUE(backend_.messageBoxes.empty());
}

}  // namespace
