// Placed objects and the picture index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/world/object.h"
#include "game/world/tile.h"
#include "tests/unit/test_support.h"

namespace {

using platform::headless::CallKind;
using platform::headless::FakePng;

// The fake PNG's bytes as a string, ready to be written into a temporary folder.
std::string PngBytes(int width, int height) {
  const auto png = FakePng(width, height);
  return std::string(png.begin(), png.end());
}

// Puts a fake PNG of the given size among the embedded resources under this name, and LoadImage
// reaches it through the incbin:: prefix.
void RegisterPicture(const std::string& name, int width, int height) {
  const auto png = FakePng(width, height);
  platform::RegisterEmbedded(name, png.data(), png.size());
}

// Each line holds file x, file y, slot and rotation. With minX 20 and minY -500, 120 and 340
// become (120 - 20, -340 + 500) = (100, 160). 12.7 and -3.9 read as 12 and -3, giving (-8, 503),
// and $10 reads as 16, giving 484.
TEST(ObjectLoading, LinesGivePositionSlotAndRotation) {
  struct Case {
    const char* line;
    bool made;
    float x = 0, y = 0;  // world position for minX 20, minY -500
    std::int32_t slot = 0, rotation = 0;
  } cases[] = {
      {"120\t340", true, 100, 160, 0, 0},
      {"120\t340\t5\t90\tnote\t7", true, 100, 160, 5, 90},
      {"120\t340\t\t45", true, 100, 160, 0, 45},
      {"12.7\t-3.9\t2", true, -8, 503, 2, 0},
      {" 120\t$10\t%11\t-30", true, 100, 484, 3, -30},
      {"0\t340\t1", false},
      {"120\t0\t1", false},
      {"120\t", false},
      {"120", false},
      {"", false},
      {"x\ty\tslot\trotation", false},
  };
  for (const Case& c : cases) {
    test_support::FreshGame();
    test_support::TempDir dir;
    // Each line ends in CRLF, so the carriage return must not disturb the last field.
    dir.Write("objects.txt", std::string(c.line) + "\r\n");
    game.minX = 20;
    game.minY = -500;
    TObject::LoadFromFile("objects.txt", dir.Folder());
    // A line whose x or y reads as 0 makes neither an object nor a tile.
    ASSERT_EQ(TObject::list.Size(), c.made ? 1u : 0u) << c.line;
    EXPECT_EQ(TTile::list.Size(), c.made ? 1u : 0u) << c.line;
    if (!c.made) continue;
    const auto& object = TObject::list.Items().front();
    ASSERT_TRUE(object->coord);
    EXPECT_EQ(object->coord->x, c.x) << c.line;
    EXPECT_EQ(object->coord->y, c.y) << c.line;
    EXPECT_EQ(object->coord->angle, 0.0f);
    EXPECT_EQ(object->status, c.slot) << c.line;
    EXPECT_EQ(object->objRotation, c.rotation) << c.line;
    // Objects loaded from a file start inactive, unlike those made by CreateObject.
    EXPECT_EQ(object->active, 0);
    // Every slot here has layer code 0: an ordinary object of its tile.
    EXPECT_EQ(TTile::list.Items().front()->objects, (std::vector{object})) << c.line;
  }
}

TEST(ObjectLoading, TheLayerCodeOfTheSlotPicksTheList) {
  test_support::FreshGame();
  test_support::TempDir dir;
  // Slot 37 is given layer code 1, slot 36 is given -1, and slot 35 is given 2.
  game.imageLayers[37] = 1;
  game.imageLayers[36] = -1;
  game.imageLayers[35] = 2;
  dir.Write("houses.csv",
            "100\t-100\t37\n200\t-200\t36\n300\t-300\t35\n400\t-400\t38\n500\t-500\t-1\n"
            "600\t-600\t0\n700\t-700\t37\n3100\t-3100\t1000\n");
  TObject::LoadFromFile("houses.csv", dir.Folder());
  // Every line makes an object, including those whose slot is 38, -1 or 1000.
  ASSERT_EQ(TObject::list.Size(), 8u);
  std::vector<std::shared_ptr<TObject>> all(TObject::list.begin(), TObject::list.end());
  auto tile = TTile::ReturnActiveTile(0, 0);
  ASSERT_TRUE(tile);
  // Code 1 files an object as a top object and code -1 as a tunnel object. Codes 0 and 2 both file
  // it as an ordinary object. Slots 38 and -1, outside the picture slots, are filed nowhere.
  EXPECT_EQ(tile->topObjects, (std::vector{all[0], all[6]}));  // in file order
  EXPECT_EQ(tile->tunnelObjects, (std::vector{all[1]}));
  EXPECT_EQ(tile->objects, (std::vector{all[2], all[5]}));
  // Slot 1000 is filed nowhere, but its tile is made.
  auto far = TTile::ReturnActiveTile(3, 3);
  ASSERT_TRUE(far);
  EXPECT_TRUE(far->objects.empty() && far->topObjects.empty() && far->tunnelObjects.empty());

  // The houses first, then the objects: both land in the same lists.
  dir.Write("objects.txt", "800\t-800\t37\n");
  TObject::LoadFromFile("objects.txt", dir.Folder());
  // The second file's object is appended to the same tile's top list after the two from the first
  // file.
  EXPECT_EQ(tile->topObjects.size(), 3u);
  EXPECT_EQ(tile->topObjects.back(), TObject::list.Items().back());
}

TEST(ObjectLoading, AMissingFileEndsTheProgramWithItsName) {
  auto& backend = test_support::FreshGame();
  test_support::TempDir dir;
  EXPECT_TRUE(test_support::EndsProgram([&] { TObject::LoadFromFile("houses_2.csv", dir.Folder()); }));
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0],
            (std::pair<std::string, std::string>{"Kestrune", "Could not load houses_2.csv"}));
}

TEST(ObjectDrawing, DrawsItsSlotPictureAndAlwaysSetsTheRotation) {
  auto& backend = test_support::FreshGame();
  platform::SetHandleCentring(true);
  RegisterPicture("object-test-house", 40, 20);
  game.images[37] = platform::LoadImage("incbin::object-test-house");
  game.images[1] = platform::LoadImage("incbin::object-test-house");
  ASSERT_TRUE(game.images[37]);
  // Handle centring puts the handle at half the picture's width, 40 / 2 = 20.
  EXPECT_EQ(game.images[37]->handleX, 20.0f);  // centred on its position
  game.cameraX = 100;
  game.cameraY = -50;
  struct Case {
    std::int32_t slot;
    bool drawn;
  } cases[] = {{37, true}, {1, true}, {2, false /* no picture in the slot */}, {0, false},
               {38, false}, {-1, false}};
  for (const Case& c : cases) {
    backend.ClearLog();
    // The rotation is set to 5 beforehand, so the 90 read back must have been set by Draw, even
    // when nothing is drawn.
    platform::SetRotation(5);
    TObject object;
    object.coord = TCoordinate::Create(130.5f, 10, 0);
    object.status = c.slot;
    object.objRotation = 90;
    object.Draw();
    EXPECT_EQ(platform::CurrentDrawState().rotation, 90.0f) << c.slot;
    ASSERT_EQ(backend.calls.size(), c.drawn ? 1u : 0u) << c.slot;
    if (!c.drawn) continue;
    const auto& call = backend.calls[0];
    EXPECT_EQ(call.kind, CallKind::Picture);
    EXPECT_EQ(call.picture, game.images[static_cast<std::size_t>(c.slot)].get());
    // The position is drawn against the camera: x is 130.5 - 100 = 30.5, and y is 10 - (-50) = 60.
    EXPECT_EQ(call.x, 30.5f);
    EXPECT_EQ(call.y, 60.0f);
    EXPECT_EQ(call.state.rotation, 90.0f);
  }
}

TEST(ObjectClass, CreateClearAndDrawItems) {
  auto& backend = test_support::FreshGame();
  TObject::ClearItems();  // nothing made yet: nothing to do
  EXPECT_TRUE(TObject::list.Empty());

  // Any picture in slot 3 is enough, since the checks look only at the draw calls, not at pixels.
  game.images[3] = std::make_shared<platform::headless::HeadlessPicture>();
  auto point = TCoordinate::Create(10, 20, 0);
  TObject::CreateObject(3, point);
  ASSERT_EQ(TObject::list.Size(), 1u);
  const auto& object = TObject::list.Items().front();
  EXPECT_EQ(object->status, 3);
  EXPECT_EQ(object->active, 1);
  EXPECT_EQ(object->coord, point);  // the very point: moving it moves the object
  EXPECT_TRUE(TTile::list.Empty());  // in no tile, so the layers never draw it

  TTile::DrawBottomLayer();
  EXPECT_TRUE(backend.calls.empty());
  point->setPosition(70, 80);
  // After the update, DrawItems draws straight from the object list, at the point's new x of 70.
  TObject::UpdateItems();
  TObject::DrawItems();
  ASSERT_EQ(backend.calls.size(), 1u);
  EXPECT_EQ(backend.calls[0].x, 70.0f);

  backend.ClearLog();
  TObject::ClearItems();
  EXPECT_TRUE(TObject::list.Empty());
  TObject::DrawItems();
  EXPECT_TRUE(backend.calls.empty());
}

TEST(PictureIndex, LineNFillsSlotN) {
  auto& backend = test_support::FreshGame();
  test_support::TempDir dir;
  const std::string pic = dir.Write("Images/pic.png", PngBytes(8, 6));
  const std::string wide = dir.Write("Images/wide.png", PngBytes(30, 6));
  game.imageLayers[6] = 9;
  game.imageLayers[7] = 9;
  std::string index;
  // Line n of the index fills picture slot n. Forty lines are written, but only slots up to 37
  // exist, so the lines after 37 fill nothing.
  for (int line = 1; line <= 40; ++line) {
    switch (line) {
      case 2: index += wide + "\t1"; break;
      case 3: break;  // empty: no picture, layer 0
      case 4: index += pic + "\t-1\tnote"; break;
      case 5: index += dir.Folder() + "Images/missing.png\t-1"; break;
      case 6: index += pic + "\t"; break;  // layer code left as it was
      case 7: index += pic; break;
      case 8: index += pic + "\t\t1"; break;
      case 9: index += pic + "\t$A"; break;
      default: index += pic;
    }
    // Odd lines end in CRLF and even lines in LF, so both endings are read on the same pass.
    index += line % 2 ? "\r\n" : "\n";
  }
  dir.Write("Images/imageIndex.txt", index);
  LoadPictureIndex("Images/imageIndex.txt", dir.Folder(), 0);

  EXPECT_EQ(game.images[0], nullptr);  // slot 0 is never filled
  EXPECT_EQ(game.images[2]->width, 30);
  EXPECT_EQ(game.images[3], nullptr);
  EXPECT_EQ(game.images[5], nullptr);  // failed silently; the index read on
  EXPECT_TRUE(backend.messageBoxes.empty());
  for (int slot : {1, 4, 6, 7, 8, 9, 37}) {
    ASSERT_TRUE(game.images[static_cast<std::size_t>(slot)]) << slot;
    EXPECT_EQ(game.images[static_cast<std::size_t>(slot)]->width, 8) << slot;
  }
  const std::vector<std::int32_t> layers = {0, 0, 1, 0, -1, -1, 9, 9, 0, 10};
  for (std::size_t slot = 0; slot < layers.size(); ++slot)
    EXPECT_EQ(game.imageLayers[slot], layers[slot]) << slot;
  EXPECT_EQ(game.images.size(), 38u);
}

TEST(PictureIndex, AShortIndexLeavesTheLaterSlotsEmpty) {
  test_support::FreshGame();
  test_support::TempDir dir;
  const std::string pic = dir.Write("pic.png", PngBytes(4, 4));
  // The index has no final newline and stops after two lines, so slots 3 to 37 keep no picture and
  // layer 0.
  dir.Write("index.txt", pic + "\t1\n" + pic + "\t-1");
  LoadPictureIndex("index.txt", dir.Folder(), 0);
  EXPECT_TRUE(game.images[1] && game.images[2]);
  EXPECT_EQ(game.imageLayers[2], -1);
  for (std::size_t slot = 3; slot < 38; ++slot) {
    EXPECT_EQ(game.images[slot], nullptr);
    EXPECT_EQ(game.imageLayers[slot], 0);
  }
}

TEST(PictureIndex, EmbeddedIndexReadsOneByteACharacter) {
  test_support::FreshGame();
  platform::SetHandleCentring(true);
  RegisterPicture("index-test-tree", 16, 12);
  // The blank second line leaves slot 2 empty, and the prefix is recognised whether it is written
  // in lower or upper case.
  const std::string index = "incbin::index-test-tree\t1\n\nINCBIN::index-test-tree\t-1\r\n";
  platform::RegisterEmbedded("index-test.txt", reinterpret_cast<const std::uint8_t*>(index.data()),
                             index.size());
  // Mode 1 reads the index from the embedded resources, so the folder argument plays no part.
  LoadPictureIndex("index-test.txt", "ignored/", 1);
  ASSERT_TRUE(game.images[1] && game.images[3]);
  EXPECT_EQ(game.images[2], nullptr);
  // The 16 by 12 picture is centred, so its handle is at (8, 6).
  EXPECT_EQ(game.images[1]->handleX, 8.0f);
  EXPECT_EQ(game.images[1]->handleY, 6.0f);
  EXPECT_EQ(game.imageLayers[1], 1);
  EXPECT_EQ(game.imageLayers[3], -1);
}

TEST(PictureIndex, FailuresEndTheProgramWithTheFileName) {
  struct Case {
    const char* name;
    std::int32_t mode;
  } cases[] = {
      {"Images/imageIndex.txt", 0},  // no such file
      {"no-such-embedded.txt", 1},
      {"Images/imageIndex.txt", 2},  // a bad mode fails before reading anything
      {"Images/imageIndex.txt", -1},
  };
  for (const Case& c : cases) {
    auto& backend = test_support::FreshGame();
    test_support::TempDir dir;
    // For every mode except 0 a valid index file is written, so the failure comes from the mode or
    // from the missing embedded name, not from a missing file.
    if (c.mode != 0) {
      const std::string pic = dir.Write("pic.png", PngBytes(4, 4));
      dir.Write(c.name, pic + "\t1\n");
    }
    EXPECT_TRUE(test_support::EndsProgram([&] { LoadPictureIndex(c.name, dir.Folder(), c.mode); }))
        << c.mode;
    ASSERT_EQ(backend.messageBoxes.size(), 1u) << c.mode;
    EXPECT_EQ(backend.messageBoxes[0].first, "Kestrune");
    EXPECT_EQ(backend.messageBoxes[0].second, std::string("Could not load ") + c.name);
    // The failure comes before any slot is filled, so slot 1 keeps no picture and layer 0.
    EXPECT_EQ(game.images[1], nullptr) << c.mode;
    EXPECT_EQ(game.imageLayers[1], 0) << c.mode;
  }
}

}  // namespace
