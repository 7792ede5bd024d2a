/*
 * Records one frame of the game's draws from the headless backend as plain data, and plays it back
 * through whatever backend is installed. Recording turns the backend's draw log on for a single
 * Cls, DrawGame and Flip, then replaces picture and font pointers with indexes into per-frame
 * tables in which each distinct one is kept once. PlatformReplay loads those tables again when it
 * is built, so the backend it replays on must be installed by then; Draw issues the calls in their
 * recorded order.
 */
#include "bench/recorded_frame.h"

#include "bench/failing.h"

#include <map>

#include "game/game_state.h"
#include "game/loop.h"

namespace bench_support {
namespace {

using platform::headless::CallKind;

// Puts back a drawing state; the font by the game's own fonts.
void Restore(const platform::DrawState& state) {
  platform::SetColor(state.red, state.green, state.blue);
  platform::SetAlpha(state.alpha);
  platform::SetRotation(state.rotation);
  platform::SetBlend(state.blend);
  // A font is matched only against the game's two fonts; any other, such as one loaded by a
  // replay, is put back as null, the built-in font.
  if (state.font && game.font16 && state.font == game.font16.get())
    platform::SetImageFont(game.font16);
  else if (state.font && game.font32 && state.font == game.font32.get())
    platform::SetImageFont(game.font32);
  else
    platform::SetImageFont(nullptr);
}

}  // namespace

RecordedFrame RecordGameFrame(platform::headless::HeadlessBackend& backend) {
  // The caller's flag is put back afterwards, but any earlier log entries are cleared, not kept.
  const bool recording = backend.recordDraws;
  backend.recordDraws = true;
  backend.ClearLog();
  platform::Cls();
  DrawGame();
  platform::Flip();
  backend.recordDraws = recording;

  RecordedFrame frame;
  std::map<const platform::Picture*, int> pictures;
  std::map<const platform::Font*, int> fonts;
  for (const platform::headless::DrawCall& call : backend.calls) {
    RecordedCall out;
    out.kind = call.kind;
    out.state = call.state;
    // The pointer means nothing in a replay; `font` carries the index instead.
    out.state.font = nullptr;
    out.x = call.x, out.y = call.y, out.x2 = call.x2, out.y2 = call.y2;
    out.endPixel = call.endPixel;
    out.points = call.points;
    out.text = call.text;
    if (call.picture) {
      // emplace returns the existing index for a picture seen before, so pictures drawn as A, B, A
      // get indexes 0, 1, 0 and A is stored once.
      auto [at, added] = pictures.emplace(call.picture, static_cast<int>(frame.pictures.size()));
      if (added) {
        const platform::Picture& p = *call.picture;
        // centred is taken from a nonzero handle, so a picture whose handle is at 0,0 is reloaded
        // uncentred.
        frame.pictures.push_back({p.source, p.handleX != 0.0f || p.handleY != 0.0f, p.width,
                                  p.height, p.handleX, p.handleY});
      }
      out.picture = at->second;
    }
    // Text drawn with a null font keeps font at -1, the built-in font.
    if (call.kind == CallKind::Text && call.state.font) {
      auto [at, added] = fonts.emplace(call.state.font, static_cast<int>(frame.fonts.size()));
      if (added) frame.fonts.push_back({call.state.font->source, call.state.font->pixelSize});
      out.font = at->second;
    }
    frame.calls.push_back(std::move(out));
  }
  // Cleared again so the backend does not keep a second copy of this frame's calls.
  backend.ClearLog();
  return frame;
}

PlatformReplay::PlatformReplay(const RecordedFrame& frame) : frame_(frame) {
  for (const RecordedPicture& picture : frame.pictures) {
    // Centring is set before each load so the reloaded picture gets the handle setting the
    // recorded one had.
    platform::SetHandleCentring(picture.centred);
    pictures_.push_back(platform::LoadImage(picture.source));
    // A picture left out would make the replay lighter than the game's frame.
    if (!pictures_.back()) Fail("the recorded frame's picture " + picture.source + " did not load");
  }
  platform::SetHandleCentring(true);  // as the game leaves it after start-up
  for (const RecordedFont& font : frame.fonts) {
    fonts_.push_back(platform::LoadImageFont(font.source, font.pixelSize));
    // An empty source is the built-in font, for which a null ref is allowed.
    if (!fonts_.back() && !font.source.empty())
      Fail("the recorded frame's font " + font.source + " did not load");
  }
}

void PlatformReplay::Draw(bool present) const {
  // Saved because every call below overwrites colour, alpha, rotation and blend.
  const platform::DrawState before = platform::CurrentDrawState();
  for (const RecordedCall& call : frame_.calls) {
    const platform::DrawState& s = call.state;
    platform::SetColor(s.red, s.green, s.blue);
    platform::SetAlpha(s.alpha);
    platform::SetRotation(s.rotation);
    platform::SetBlend(s.blend);
    switch (call.kind) {
      case CallKind::Clear: platform::Cls(); break;
      case CallKind::Present:
        // Without the Flip the frame stays in the back buffer to be read back.
        if (present) platform::Flip();
        break;
      case CallKind::Picture: platform::DrawImage(pictures_[call.picture], call.x, call.y); break;
      case CallKind::Tile: platform::TileImage(pictures_[call.picture], call.x, call.y); break;
      case CallKind::Line:
        platform::DrawLine(call.x, call.y, call.x2, call.y2, call.endPixel);
        break;
      case CallKind::Oval: platform::DrawOval(call.x, call.y, call.x2, call.y2); break;
      case CallKind::Polygon: platform::DrawPoly(call.points); break;
      case CallKind::Text:
        // -1 selects null, the built-in font, as RecordGameFrame recorded text drawn with no font.
        platform::SetImageFont(call.font >= 0 ? fonts_[call.font] : nullptr);
        platform::DrawText(call.text, call.x, call.y);
        break;
      case CallKind::StaticBegin:
      case CallKind::StaticEnd: break;  // bounds of a part, not draws
    }
  }
  Restore(before);
}

}  // namespace bench_support
