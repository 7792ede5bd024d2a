#include "platform/sdl_gl/atlas.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl_gl {
namespace {

constexpr int kBorder = 1;

// The packed height of each run of columns: an entry goes where it rests
// lowest, leftmost on a tie.
class Skyline {
 public:
  explicit Skyline(int width) { spans_.push_back({0, 0, width}); }

  void Widen(int from, int to) { spans_.push_back({from, 0, to - from}); }

  // The top-left corner for width x height below `limit`; false when none.
  bool Find(int width, int height, int limit, int& outX, int& outY) const {
    bool found = false;
    const int right = spans_.back().x + spans_.back().width;
    for (std::size_t i = 0; i < spans_.size() && spans_[i].x + width <= right; ++i) {
      int top = 0;
      for (std::size_t j = i; j < spans_.size() && spans_[j].x < spans_[i].x + width; ++j)
        top = std::max(top, spans_[j].y);
      if (top + height > limit) continue;
      if (!found || top < outY) {
        found = true;
        outX = spans_[i].x;
        outY = top;
      }
    }
    return found;
  }

  void Take(int x, int width, int bottom) {
    std::vector<Span> next;
    next.reserve(spans_.size() + 2);
    for (const Span& s : spans_) {
      const int end = s.x + s.width;
      if (end <= x || s.x >= x + width) {
        next.push_back(s);
        continue;
      }
      if (s.x < x) next.push_back({s.x, s.y, x - s.x});
      if (s.x <= x) next.push_back({x, bottom, width});
      if (end > x + width) next.push_back({x + width, s.y, end - x - width});
    }
    // Neighbours of one height are one span.
    spans_.clear();
    for (const Span& s : next) {
      if (!spans_.empty() && spans_.back().y == s.y)
        spans_.back().width += s.width;
      else
        spans_.push_back(s);
    }
  }

 private:
  struct Span {
    int x, y, width;
  };
  std::vector<Span> spans_;
};

}  // namespace

class Atlas::Page {
 public:
  explicit Page(int side)
      : texture_(side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)),
        skyline_(side) {}

  Texture& texture() { return texture_; }

  // A corner for width x height, the page grown as far as it may; false when full.
  bool Reserve(int width, int height, int& x, int& y) {
    // The size is found first and the pixels grow once: each growth is a
    // new buffer to fill.
    int w = texture_.Width(), h = texture_.Height();
    bool found = false;
    for (;;) {
      found = skyline_.Find(width, height, h, x, y);
      if (found || (w >= kMaxPageSide && h >= kMaxPageSide)) break;
      // The narrower side doubles, or the one the entry does not fit.
      if ((w <= h || width > w) && w < kMaxPageSide) {
        skyline_.Widen(w, w * 2);
        w *= 2;
      } else {
        h *= 2;
      }
    }
    texture_.Grow(w, h);
    return found;
  }

  void Take(int x, int y, int width, int height) { skyline_.Take(x, width, y + height); }

 private:
  Texture texture_;
  Skyline skyline_;
};

Atlas::Atlas() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = Add(1, 1, white, Border::Repeat);
}

Atlas::~Atlas() = default;

bool Atlas::Fits(int width, int height) {
  return width > 0 && height > 0 && width + 2 * kBorder <= kMaxPageSide &&
         height + 2 * kBorder <= kMaxPageSide;
}

Atlas::Place Atlas::Add(int width, int height, const std::uint8_t* rgba, Border border) {
  if (!Fits(width, height)) return {};
  const int w = width + 2 * kBorder, h = height + 2 * kBorder;
  int x = 0, y = 0;
  Page* page = nullptr;
  for (const auto& candidate : pages_)
    if (candidate->Reserve(w, h, x, y)) {
      page = candidate.get();
      break;
    }
  if (!page) {
    pages_.push_back(std::make_unique<Page>(kFirstPageSide));
    page = pages_.back().get();
    if (!page->Reserve(w, h, x, y)) return {};
  }
  page->Take(x, y, w, h);

  Texture& texture = page->texture();
  std::vector<std::uint8_t>& pixels = texture.Pixels();
  const std::size_t stride = static_cast<std::size_t>(texture.Width()) * 4;
  const std::uint8_t clear[4] = {255, 255, 255, 0};
  for (int row = 0; row < h; ++row) {
    // The border rows and columns repeat the nearest edge texel, or are clear.
    const int from = std::clamp(row - kBorder, 0, height - 1);
    const std::uint8_t* source = rgba + static_cast<std::size_t>(from) * width * 4;
    std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y + row) * stride +
                        static_cast<std::size_t>(x) * 4;
    const bool edgeRow = row < kBorder || row >= h - kBorder;
    if (border == Border::Clear && edgeRow) {
      for (int column = 0; column < w; ++column) std::memcpy(out + column * 4, clear, 4);
      continue;
    }
    std::memcpy(out + kBorder * 4, source, static_cast<std::size_t>(width) * 4);
    for (int b = 0; b < kBorder; ++b) {
      const std::uint8_t* left = border == Border::Clear ? clear : source;
      const std::uint8_t* right =
          border == Border::Clear ? clear : source + static_cast<std::size_t>(width - 1) * 4;
      std::memcpy(out + b * 4, left, 4);
      std::memcpy(out + (static_cast<std::size_t>(w) - 1 - b) * 4, right, 4);
    }
  }
  texture.MarkChanged(x, y, w, h);
  return {&texture, x + kBorder, y + kBorder};
}

}  // namespace platform::sdl_gl
