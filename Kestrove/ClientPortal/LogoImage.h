#pragma once

// A received logo file made an image: an SVG drawn by Qt SVG, any other file decoded as a raster
// image within an allocation limit. Bytes that make no image give none, never a crash.

#include <QImage>

#include <optional>
#include <string>

namespace kestrove::app {

// The longest side a decoded logo keeps; it is only ever shown small.
inline constexpr int logoImageSide = 512;

bool looksLikeSvg(const std::string& bytes);
std::optional<QImage> decodeLogo(const std::string& bytes);

} // namespace kestrove::app
