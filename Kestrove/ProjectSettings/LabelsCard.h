#pragma once

// The Project settings card that lists a Project's Task labels and, for its leads and admins,
// adds, renames, recolours, moves, makes default and deletes them. Nothing is shown ahead of the
// server: the rows follow the store's record of the Project.

#include "KestroveKit/Records/TaskLabel.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;

namespace kestrove::app {

class GroupedFormSection;
class InlineValueField;
class KeyedRows;
class LayoutMotion;
class MessageSheet;
class ProjectSettingsSheet;
class StyledButton;
class ThemedLabel;

class LabelsCard;

// One label of the card. It is kept for its label across the card's changes, so a move is the same
// row going to another place.
class LabelRow final : public QWidget {
public:
    static constexpr int rowHeight = 38;

    LabelRow(LabelsCard& card, TaskLabel label, std::size_t index, std::size_t labelCount, bool canEdit,
             QWidget* parent);

    // The label as stored now, at `index` of `labelCount`.
    void setLabel(TaskLabel label, std::size_t index, std::size_t labelCount);
    // Who may edit changed: the row takes its controls, or its plain name, in place.
    void setCanEdit(bool canEdit);

    const TaskLabel& label() const noexcept { return label_; }
    InlineValueField* nameField() const noexcept { return nameField_; }
    // How many of the Project's Tasks carry the label.
    ThemedLabel* countLabel() const noexcept { return count_; }
    QToolButton* colourButton() const noexcept { return colour_; }
    QToolButton* menuButton() const noexcept { return menu_; }
    QMenu* colourMenu() const;
    QMenu* rowMenu() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void makeControls();
    void makePlain();

    LabelsCard& card_;
    TaskLabel label_;
    std::size_t index_ = 0;
    std::size_t labelCount_ = 0;
    // Plays a change of who may edit inside the row.
    LayoutMotion* parts_ = nullptr;
    InlineValueField* nameField_ = nullptr;
    QToolButton* colour_ = nullptr;
    QToolButton* menu_ = nullptr;
    // Read-only rows: the dot and the name as text.
    QWidget* dot_ = nullptr;
    ThemedLabel* plainName_ = nullptr;
    ThemedLabel* forPeople_ = nullptr;
    ThemedLabel* forAgents_ = nullptr;
    ThemedLabel* count_ = nullptr;
    QAction* moveUp_ = nullptr;
    QAction* moveDown_ = nullptr;
    QAction* useForNew_ = nullptr;
    QAction* useForAgents_ = nullptr;
    QAction* delete_ = nullptr;
};

class LabelsCard final : public QWidget {
public:
    LabelsCard(ProjectSettingsSheet& sheet, QWidget* parent = nullptr);

    // The Project's labels as stored, the Task counts by label id, and whether the user may edit.
    void setLabels(const std::vector<TaskLabel>& labels, std::map<std::int64_t, std::int64_t> counts, bool canEdit);

    void startAdding();
    void cancelAdding();
    void add();
    void askToDelete(const TaskLabel& label);
    void deleteLabel(const TaskLabel& label);
    void send(const TaskLabel& label, TaskLabelChanges changes);

    bool adding() const noexcept { return adding_; }
    const std::vector<TaskLabel>& labels() const noexcept { return labels_; }
    // The Tasks that carry the label; 0 for one the counts do not list.
    std::int64_t taskCount(std::int64_t labelId) const;
    StyledButton* addButton() const noexcept { return addButton_; }
    // The new-label row, kept while it closes; hidden once closed.
    QWidget* newLabelRow() const noexcept { return newRow_; }
    QLineEdit* newNameField() const noexcept { return newName_; }
    StyledButton* confirmAddButton() const noexcept { return confirmAdd_; }
    const std::vector<LabelRow*>& rows() const noexcept { return rows_; }
    QWidget* confirmation() const noexcept { return confirmation_; }
    ProjectSettingsSheet& sheet() const noexcept { return sheet_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void placeRows();
    // The new-label row for who may edit now: made, closed, or gone.
    void placeNewRow();
    void listRows();
    void refreshAddButton();
    QWidget* addRow(QWidget* parent);
    void openNewRow(bool open);

    ProjectSettingsSheet& sheet_;
    std::vector<TaskLabel> labels_;
    std::map<std::int64_t, std::int64_t> counts_;
    bool canEdit_ = false;
    bool shown_ = false;
    bool adding_ = false;
    StyledButton* addButton_ = nullptr;
    GroupedFormSection* box_ = nullptr;
    QWidget* boxHolder_ = nullptr;
    KeyedRows* keyed_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    std::vector<LabelRow*> rows_;
    QWidget* newRow_ = nullptr;
    QLineEdit* newName_ = nullptr;
    StyledButton* confirmAdd_ = nullptr;
    QPointer<QWidget> confirmation_;
};

} // namespace kestrove::app
