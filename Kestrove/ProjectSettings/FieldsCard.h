#pragma once

// The Project settings card of a Project's custom Task fields: each with its kind, how many Tasks
// carry a value, and for leads and admins a name edited in place, moves, the options of a select
// field and deletion after a confirmation. The list follows the store's record of the Project.

#include "KestroveKit/Records/TaskField.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace kestrove::app {

class FieldsCard;
class InlineValueField;
class KeyedRows;
class LayoutMotion;
class ProjectSettingsSheet;
class StyledButton;
class ThemedLabel;

class FieldRow final : public QWidget {
public:
    FieldRow(FieldsCard& card, TaskField field, bool canEdit, QWidget* parent);

    // The row shows `field` at `index` of `fieldCount`, with its count when the counts are known;
    // a name being typed stays as typed.
    void setField(TaskField field, std::size_t index, std::size_t fieldCount, std::optional<std::int64_t> count);
    // Who may edit changed: the row takes its name field and menu, or its plain name, in place;
    // `setField` then shows the field in them.
    void setCanEdit(bool canEdit);

    const TaskField& field() const noexcept { return field_; }
    InlineValueField* nameField() const noexcept { return nameField_; }
    ThemedLabel* countText() const noexcept { return count_; }
    QMenu* rowMenu() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void makeParts(bool canEdit);

    FieldsCard& card_;
    TaskField field_;
    std::size_t index_ = 0;
    // The column of the name and the options.
    QVBoxLayout* names_ = nullptr;
    InlineValueField* nameField_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* options_ = nullptr;
    ThemedLabel* summary_ = nullptr;
    ThemedLabel* count_ = nullptr;
    QToolButton* menu_ = nullptr;
    QAction* up_ = nullptr;
    QAction* down_ = nullptr;
    LayoutMotion* parts_ = nullptr;
};

class FieldsCard final : public QWidget {
public:
    FieldsCard(ProjectSettingsSheet& sheet, QWidget* parent = nullptr);

    // The stored fields, the value counts (absent until the Project's Tasks are loaded) and
    // whether the user may edit.
    void setFields(const std::vector<TaskField>& fields, std::optional<std::map<std::int64_t, std::int64_t>> counts,
                   bool canEdit);

    // Opens the field editor: for a new field, or for the options of `field`.
    void edit(std::optional<TaskField> field);
    void askToDelete(const TaskField& field);
    void deleteField(const TaskField& field);
    void send(const TaskField& field, TaskFieldChanges changes);

    const std::vector<TaskField>& fields() const noexcept { return fields_; }
    std::vector<FieldRow*> rows() const;
    StyledButton* addButton() const noexcept { return addButton_; }
    QWidget* confirmation() const noexcept { return confirmation_; }
    ProjectSettingsSheet& sheet() const noexcept { return sheet_; }

private:
    void rebuild();
    void placeRows();
    void listRows();
    std::optional<std::int64_t> countOf(std::int64_t fieldId) const;

    ProjectSettingsSheet& sheet_;
    std::vector<TaskField> fields_;
    std::optional<std::map<std::int64_t, std::int64_t>> counts_;
    bool canEdit_ = false;
    bool shown_ = false;
    StyledButton* addButton_ = nullptr;
    QWidget* holder_ = nullptr;
    QWidget* box_ = nullptr;
    KeyedRows* rows_ = nullptr;
    LayoutMotion* boxMotion_ = nullptr;
    // Plays the swap between the empty row and the box of rows.
    LayoutMotion* holderMotion_ = nullptr;
    QPointer<QWidget> confirmation_;
};

} // namespace kestrove::app
