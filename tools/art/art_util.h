// Drawing helpers shared by the picture families: roofs seen from above,
// soft shadows, textures.
#pragma once

#include <cstdint>

#include "tools/common/image.h"

namespace art {

using gen::Color;
using gen::Image;

// A copy of `picture` with a soft shadow cast down and to the right, as if
// lit from the top left.
Image WithShadow(const Image& picture, double dx, double dy, double opacity);

// A pitched roof over the rectangle, its ridge along x (or along y when
// `ridgeAlongY`), lit from the top left, with tile courses.
void GableRoof(Image& im, double x0, double y0, double x1, double y1, const Color& roof, bool ridgeAlongY = false);
// A hipped roof: four faces meeting on a short ridge along the longer side.
void HipRoof(Image& im, double x0, double y0, double x1, double y1, const Color& roof);
// A flat roof with a parapet, gravel texture and a few roof-top details.
void FlatRoof(Image& im, double x0, double y0, double x1, double y1, const Color& roof, std::uint64_t seed);
void Chimney(Image& im, double x, double y);

// Adds fine noise to every opaque pixel, for texture.
void Grain(Image& im, double amount, std::uint64_t seed);

}  // namespace art
