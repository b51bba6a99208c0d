#pragma once

// The building blocks the settings cards and the Project settings sections are made of: a group
// (title, accessory, content, footnote), its box of rows, a row, the notes that stand in for empty
// content, the add button and a menu picker that shows a stored value. They draw what they are
// given and keep nothing.

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class GroupedFormSection;

class SettingsFootnote final : public ThemedLabel {
public:
    explicit SettingsFootnote(const std::string& text, QWidget* parent = nullptr);
};

// A column of an optional header (the title, and the accessory at the trailing edge), the content
// and an optional footnote. The header shows when there is a title or an accessory, even an empty
// title; the group takes the accessory and the content.
class SettingsGroup final : public QWidget {
public:
    SettingsGroup(std::optional<std::string> title, std::optional<std::string> footnote, QWidget* accessory,
                  QWidget* content, QWidget* parent = nullptr);

    QWidget* header() const noexcept { return header_; }
    ThemedLabel* title() const noexcept { return title_; }
    SettingsFootnote* footnote() const noexcept { return footnote_; }

private:
    QWidget* header_ = nullptr;
    ThemedLabel* title_ = nullptr;
    SettingsFootnote* footnote_ = nullptr;
};


// A settings group of a title and a footnote that are absent when empty.
QWidget* settingsGroup(const std::string& title, QWidget* accessory, QWidget* content, const std::string& footnote,
                       QWidget* parent = nullptr);

// The rounded grey box of rows, a hairline over each.
GroupedFormSection* settingsBox(QWidget* parent);
// A row: `label` leading (muted when `quiet`) over the optional `detail`, `trailing` at the
// trailing end.
QWidget* settingsRow(const std::string& label, const std::optional<std::string>& detail, QWidget* trailing,
                     bool quiet, QWidget* parent);
QWidget* settingsRow(const std::string& label, QWidget* trailing, bool quiet, QWidget* parent);
// Muted wrapping text in a dashed outline, where content is still to come; it grows with its text.
QWidget* settingsEmptyNote(const std::string& text, QWidget* parent);
// A muted line in a dashed outline, in place of a box that would hold no rows: exactly `height`
// high, its text `inset` from either side.
QWidget* settingsEmptyRow(const std::string& text, QWidget* parent, int height = 36, int inset = 14);
ThemedLabel* settingsFootnote(const std::string& text, QWidget* parent);
// A small ghost button with a leading plus.
StyledButton* settingsAddButton(const std::string& title, QWidget* parent);
// A row's trailing side for more than one control: a widget laid out as a line, `spacing` apart.
QWidget* settingsTrailing(int spacing, QWidget* parent);
// A small secondary-text line, as for a category name beside a stage.
ThemedLabel* settingsTrailingText(const std::string& text, QWidget* parent);

// A menu of choices drawn as a small button showing the chosen one. Picking only reports the
// index; the owner sets what it shows from the record.
class SettingsMenuPicker final : public StyledButton {
public:
    SettingsMenuPicker(const std::string& accessibleName, std::vector<std::string> choices, QWidget* parent = nullptr);

    void setChosen(int index);
    int chosen() const noexcept { return chosen_; }
    const std::vector<std::string>& choices() const noexcept { return choices_; }
    void setOnPick(std::function<void(int)> onPick) { onPick_ = std::move(onPick); }
    // What choosing an item of the menu does.
    void pick(int index);

private:
    void openMenu();

    std::vector<std::string> choices_;
    int chosen_ = 0;
    std::function<void(int)> onPick_;
};

} // namespace kestrove::app
