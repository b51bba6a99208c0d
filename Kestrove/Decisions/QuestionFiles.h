#pragma once

// The files of an asked question: their thumbnails, chips and names, and opening one.

#include <QImage>

#include <optional>
#include <string_view>

namespace kestrove::app {

// The picture in `bytes` made from the full image, turned upright, its largest side at most
// 420 pixels; nothing when the bytes are no picture. Keeps no state: safe on any thread.
std::optional<QImage> makeQuestionFileThumbnail(std::string_view bytes);

} // namespace kestrove::app
