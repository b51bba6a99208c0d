#pragma once

// One step of the Checklist: its check mark, its title (struck through when done), who completed
// it, and while the pointer or the keyboard is on it a button that removes it.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;

namespace kestrove::app {

class CheckMark;
class IconButton;
class LayoutMotion;
class ThemedLabel;

struct ChecklistRowModel {
    std::int64_t id = 0;
    std::string title;
    bool done = false;
    bool editable = false;
    // The check button's accessibility label.
    std::string checkLabel;
    ThemedColor titleColour;
    bool struck = false;
    // Only for a done step with a completer.
    std::optional<std::string> initials;
    std::optional<std::string> initialsHelp;

    friend bool operator==(const ChecklistRowModel&, const ChecklistRowModel&) = default;
};

// The remove button shows only on an editable row under the pointer or holding the keyboard: Tab
// from the check mark reaches it.
bool checklistRowShowsRemove(bool editable, bool reached);

class ChecklistRow final : public QWidget {
public:
    ChecklistRow(ChecklistRowModel row, std::function<void(bool)> toggle, std::function<void()> remove,
                 QWidget* parent = nullptr);

    void setRow(ChecklistRowModel row);
    const ChecklistRowModel& row() const noexcept { return row_; }
    bool hovered() const noexcept { return hovered_; }

    QAbstractButton* checkButton() const noexcept { return check_; }
    CheckMark* checkMark() const noexcept { return mark_; }
    IconButton* removeButton() const noexcept { return remove_; }
    ThemedLabel* titleLabel() const noexcept { return title_; }
    // Null while the step shows no initials.
    ThemedLabel* initialsLabel() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void showRemove(bool animated);

    ChecklistRowModel row_;
    std::function<void(bool)> toggle_;
    std::function<void()> removeAction_;
    bool hovered_ = false;
    LayoutMotion* motion_ = nullptr;
    QAbstractButton* check_ = nullptr;
    CheckMark* mark_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* initials_ = nullptr;
    IconButton* remove_ = nullptr;
};

} // namespace kestrove::app
