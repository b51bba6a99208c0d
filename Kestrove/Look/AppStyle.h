#pragma once

class QStyle;

namespace kestrove::app {

// The desktop's own style, but for the overflow arrows of menu bars and toolbars: every one of
// them is made with its bar, and seldom drawn, and the first one read made Qt open every image
// format plugin it has (and the libraries beneath them) to ask which reads PNG. Here they are
// read the first time one is drawn, once for all the bars of a style. A label, and every other frame,
// keeps the margins it was given as it is first polished, where Qt would give it those of its frame
// again while they do not fit its size yet. Everything else is the desktop style's.
QStyle* makeAppStyle();

} // namespace kestrove::app
