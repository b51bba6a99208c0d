#pragma once

// Small pieces the Knowledge page's columns share: the 1-point hairline, the small capitals of
// its headings, and a block under a hairline along its top edge.

#include "KestroveKit/Design/RGBA.h"

#include <string_view>

class QWidget;

namespace kestrove::app {

class ThemedLabel;

// A 1-point hairline across the width it is given.
QWidget* knowledgeHairline(QWidget* parent);
// The text in capitals, brand medium at 11 points spaced 2.42.
ThemedLabel* knowledgeCapitals(std::string_view text, ThemedColor colour, QWidget* parent);
// `content` under a hairline along its top edge, `padding` points below the line.
QWidget* underHairline(QWidget* content, int padding, QWidget* parent);

} // namespace kestrove::app
