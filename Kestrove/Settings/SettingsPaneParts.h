#pragma once

// What the General, Account and Agents panes share: the scrolled page they lay their sections on
// and a label of a title over a small wrapping note.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/RGBA.h"

#include <QString>

#include <string>

class QVBoxLayout;
class QWidget;

namespace kestrove::app {

class ThemedLabel;

// A scroll area filling `pane`, heard as its tab's title; returns the column to add the sections to.
QVBoxLayout* settingsPanePage(QWidget& pane, const char* name, SettingsTab tab);
// The title in 13 points over the note in 11, secondary, 2 apart, beside `control`: heard once
// each, as the control's name and its description.
QWidget* settingsTitledLabel(const std::string& title, const std::string& note, QWidget& control);
// Wrapping text in `points` and `colour`.
ThemedLabel* settingsPaneText(const std::string& text, double points, ThemedColor colour, QWidget* parent);

} // namespace kestrove::app
