// What tests and benchmarks may ask of the real backend beyond the contract.
// Each takes the installed backend; on another backend they return nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/chunk_cache.h"

namespace platform::sdl_gl {

// The frame drawn so far as RGBA, top row first (pending draws are flushed);
// empty without a window.
std::vector<std::uint8_t> ReadPixels(Backend& backend);
// glDraw* calls of the last frame shown.
std::size_t DrawCallsLastFrame(Backend& backend);
// Texture uploads (whole or sub-image) since the backend was made, and their bytes.
std::size_t TextureUploads(Backend& backend);
std::size_t TextureBytesUploaded(Backend& backend);
// Drops draws wholly outside the window before they are batched (on by
// default), and how many it dropped since the backend was made.
void SetCulling(Backend& backend, bool on);
std::size_t DrawsCulled(Backend& backend);
// Lines drawn by GL_LINES itself instead of as triangles of the same pixels.
void DrawLinesAsGlLines(Backend& backend, bool on);
// The kept static part of the driving screen: on by default; off, every
// frame draws it directly. Switching keeps the chunks already rendered.
void UseChunkCache(Backend& backend, bool on);
ChunkStats ChunkCacheStats(Backend& backend);
// The clock Millisecs reads from now on; an empty one is the real clock.
void SetClock(Backend& backend, std::function<std::int32_t()> clock);
// What a message box does from now on, instead of opening and waiting for
// its OK (a measured run has nobody to click it); an empty one opens it.
void SetMessageBox(Backend& backend,
                   std::function<void(const String& caption, const String& text)> box);
// Holds a key (by the game's virtual-key code) down in the window's key
// state until let go, whatever the keyboard does: a measured run drives
// the game's own tick with it.
void HoldKey(Backend& backend, int virtualKey, bool down);
// Voices still playing.
std::size_t ActiveVoices(Backend& backend);
// Decoded length of a sound in frames (samples per channel), and its rate.
std::size_t SoundFrames(const Sound& sound);
int SoundRate(const Sound& sound);

}  // namespace platform::sdl_gl
