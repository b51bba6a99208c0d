#pragma once

// A screen reader's press leaves the keyboard where it was: a sheet that press opens does not find
// the control pressed under the keyboard, and gives the keyboard to it itself as it closes.

class QWidget;

namespace kestrove::app {

// The control a screen reader is pressing now, or whose menu its press showed and it chooses from;
// none outside such a press.
QWidget* controlScreenReaderPresses();

} // namespace kestrove::app
