#pragma once

// Pictures from outside (logos, Task images, request and question files) are decoded from their
// own bytes only: an SVG may name other files, which Qt's SVG reader would read from this computer.

#include <QByteArray>

#include <optional>

namespace kestrove::app {

// The bytes of a picture from outside as they may be handed to Qt's image readers or its SVG
// renderer. Anything that Qt could read as SVG is rewritten keeping only its elements, their text
// and the attributes that name nothing outside the picture: a reference (an href, a CSS url() or
// @import) stays only when it is a fragment ("#id") or a data: URL of a picture that is no SVG
// itself. Declarations, entities, processing instructions and comments go. A compressed SVG, or
// one that does not read as XML, is refused (nullopt). Other bytes are returned as they are.
std::optional<QByteArray> selfContainedPicture(const QByteArray& bytes);

} // namespace kestrove::app
