// Sounds: decoding OGG Vorbis, and overlapping plays on the dummy driver.
#include <chrono>
#include <thread>

#include "tests/sdl/sdl_support.h"

namespace {

using platform::sdl_gl::ActiveVoices;
using platform::sdl_gl::SoundFrames;
using platform::sdl_gl::SoundRate;

using AudioTest = sdl_test::RealWindowTest;

// Each case encodes a sine tone with EncodeOgg, registers it as an embedded file and loads it
// through the platform, then checks that every encoded frame comes back at the encoded rate. The
// last case is a single frame at 8000 Hz, so even the smallest stream must keep its one frame.
TEST_F(AudioTest, DecodesEveryFrame) {
  struct Case {
    int channels, rate;
    long frames;
  } cases[] = {{1, 22050, 12345}, {2, 44100, 5000}, {1, 8000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.rate << " Hz");
    const platform::SoundRef sound =
        platform::LoadSound(sdl_test::Embed("tone.ogg", sdl_test::EncodeOgg(c.channels, c.rate, c.frames)));
    ASSERT_TRUE(sound);
    EXPECT_EQ(SoundFrames(*sound), static_cast<std::size_t>(c.frames));
    EXPECT_EQ(SoundRate(*sound), c.rate);
  }
}

// Two plays of one sound must count as two voices right after PlaySound returns. The loop then
// polls every 25 ms, at most 200 times (five seconds), until no voice is left, so voices must end
// by themselves.
TEST_F(AudioTest, PlaysOverlapAndEndWithoutBlocking) {
  const platform::SoundRef sound =
      platform::LoadSound(sdl_test::Embed("beep.ogg", sdl_test::EncodeOgg(1, 22050, 4410)));
  ASSERT_TRUE(sound);
  platform::Backend& backend = platform::CurrentBackend();
  platform::PlaySound(sound);
  platform::PlaySound(sound);
  EXPECT_EQ(ActiveVoices(backend), 2u) << "each play is a voice of its own";
  // A fifth of a second each: both are done well within the wait.
  for (int i = 0; i < 200 && ActiveVoices(backend) > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(ActiveVoices(backend), 0u);
}

// The junk opens like an Ogg page but does not decode, so LoadSound gives an empty ref. Playing
// that empty ref, and loading a path that does not exist, must leave no voice.
TEST_F(AudioTest, UndecodableSoundIsNoneAndPlaysNothing) {
  const std::vector<std::uint8_t> junk = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 9, 9, 9};
  const platform::SoundRef sound = platform::LoadSound(sdl_test::Embed("junk.ogg", junk));
  EXPECT_FALSE(sound);
  platform::PlaySound(sound);
  EXPECT_FALSE(platform::LoadSound("no/such/sound.ogg"));
  EXPECT_EQ(ActiveVoices(platform::CurrentBackend()), 0u);
}

class AudioWithoutWindowTest : public sdl_test::RealWindowTest {
 protected:
  // With openOnSetUp_ false, SetUp installs the backend but never calls OpenWindow, so the sound
  // is played before any window exists.
  AudioWithoutWindowTest() { openOnSetUp_ = false; }
};

TEST_F(AudioWithoutWindowTest, PlayingWithoutADeviceDoesNothing) {
  const platform::SoundRef sound =
      platform::LoadSound(sdl_test::Embed("early.ogg", sdl_test::EncodeOgg(1, 22050, 100)));
  ASSERT_TRUE(sound);
  platform::PlaySound(sound);
  EXPECT_EQ(ActiveVoices(platform::CurrentBackend()), 0u);
}

}  // namespace
