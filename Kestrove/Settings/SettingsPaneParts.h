#pragma once

// What the General, Account and Agents panes share: the scrolled page they lay their sections on,
// a label of a title over a small wrapping note, and a pop-up picker of a few named choices.

#include "Kestrove/Controls/StyledButton.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace kestrove::app {

class ThemedLabel;

// A scroll area filling `pane`; returns the column to add the sections to.
QVBoxLayout* settingsPanePage(QWidget& pane, const char* name);
// The title in 13 points over the note in 11, secondary, 2 apart.
QWidget* settingsTitledLabel(const std::string& title, const std::string& note, QWidget* parent);
// Wrapping text in `points` and `colour`.
ThemedLabel* settingsPaneText(const std::string& text, double points, ThemedColor colour, QWidget* parent);

// A button that shows the chosen option and opens a menu of all of them over itself. Choosing
// reports the option's place; what it shows changes only through setCurrent.
class SettingsPicker final : public StyledButton {
    Q_OBJECT

public:
    SettingsPicker(std::vector<std::string> options, QWidget* parent = nullptr);

    void setCurrent(int index);
    int current() const noexcept { return current_; }
    const std::vector<std::string>& options() const noexcept { return options_; }
    void onChoose(std::function<void(int)> choose) { choose_ = std::move(choose); }
    // What the menu's item does: reports the choice.
    void choose(int index);

private:
    void openMenu();

    std::vector<std::string> options_;
    std::function<void(int)> choose_;
    int current_ = -1;
};

} // namespace kestrove::app
