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

class QMenu;
class QToolButton;

namespace kestrove::app {

class FieldsCard;
class InlineValueField;
class ProjectSettingsSheet;
class StyledButton;
class ThemedLabel;

class FieldRow final : public QWidget {
public:
    FieldRow(FieldsCard& card, TaskField field, std::size_t index, std::size_t fieldCount,
             std::optional<std::int64_t> count, bool canEdit, QWidget* parent);

    const TaskField& field() const noexcept { return field_; }
    InlineValueField* nameField() const noexcept { return nameField_; }
    ThemedLabel* countText() const noexcept { return count_; }
    QMenu* rowMenu() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    FieldsCard& card_;
    TaskField field_;
    InlineValueField* nameField_ = nullptr;
    ThemedLabel* count_ = nullptr;
    QToolButton* menu_ = nullptr;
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
    const std::vector<FieldRow*>& rows() const noexcept { return rows_; }
    StyledButton* addButton() const noexcept { return addButton_; }
    QWidget* confirmation() const noexcept { return confirmation_; }
    ProjectSettingsSheet& sheet() const noexcept { return sheet_; }

private:
    void rebuild();

    ProjectSettingsSheet& sheet_;
    std::vector<TaskField> fields_;
    std::optional<std::map<std::int64_t, std::int64_t>> counts_;
    bool canEdit_ = false;
    bool shown_ = false;
    StyledButton* addButton_ = nullptr;
    QWidget* holder_ = nullptr;
    QWidget* box_ = nullptr;
    std::vector<FieldRow*> rows_;
    QPointer<QWidget> confirmation_;
};

} // namespace kestrove::app
