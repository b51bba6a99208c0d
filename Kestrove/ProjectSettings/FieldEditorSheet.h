#pragma once

// The sheet in which a lead adds a custom field (name, kind and, for a select field, options) or
// changes the options of a select field, renames kept so that Tasks keep their option.

#include "Kestrove/ProjectSettings/FieldsCardModel.h"

#include <QDialog>
#include <QPointer>

#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace kestrove::app {

class GroupedFormSection;
class KeyedRows;
class KestroveTextField;
class ProjectSettingsSheet;
class SegmentedControl;
class SheetHeight;
class StyledButton;
class SymbolView;
class ThemedLabel;

class FieldEditorSheet final : public QDialog {
public:
    // `existing`: the select field whose options are edited; none to add a field.
    FieldEditorSheet(ProjectSettingsSheet& sheet, std::optional<TaskField> existing, QWidget* parent = nullptr);

    void save();
    void addOption();
    void submitOption(std::int64_t rowId);
    void chooseKind(TaskFieldKind kind);
    void renameOption(std::int64_t rowId, const QString& text);
    void moveOption(std::int64_t rowId, std::int64_t offset);
    void removeOption(std::int64_t rowId);

    const FieldEditorInput& input() const noexcept { return input_; }
    FieldEditorFace face() const { return fieldEditorFace(input_); }
    KestroveTextField* nameField() const noexcept { return name_; }
    SegmentedControl* kindPicker() const noexcept { return kind_; }
    QWidget* optionsSection() const noexcept { return optionsSection_; }
    ThemedLabel* kindCaption() const noexcept { return kindCaption_; }
    const std::vector<QLineEdit*>& optionFields() const noexcept { return optionFields_; }
    StyledButton* addOptionButton() const noexcept { return addOption_; }
    ThemedLabel* problemText() const noexcept { return problem_; }
    ThemedLabel* losingText() const noexcept { return losing_; }
    SymbolView* losingSymbol() const noexcept { return losingSymbol_; }
    StyledButton* primaryButton() const noexcept { return primary_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Every change of what the sheet shows plays through its height.
    void refresh();
    // `wordsFade`: the caption's words cross-fade.
    void showFace(bool wordsFade = false);
    void rebuildOptions();
    // Fades the warning in once "Add option" no longer glides across its room; `ended`: the
    // sheet's motion is over, it fades in all the same.
    void warnOnceClear(bool ended);
    void listOptions();
    void finishSave(bool ok);

    QPointer<ProjectSettingsSheet> sheet_;
    FieldEditorInput input_;
    KestroveTextField* name_ = nullptr;
    SegmentedControl* kind_ = nullptr;
    ThemedLabel* kindCaption_ = nullptr;
    QWidget* optionsSection_ = nullptr;
    bool optionsShown_ = true;
    GroupedFormSection* optionBox_ = nullptr;
    KeyedRows* optionRows_ = nullptr;
    QVBoxLayout* optionHolder_ = nullptr;
    std::vector<QLineEdit*> optionFields_;
    std::vector<ThemedLabel*> wasTexts_;
    StyledButton* addOption_ = nullptr;
    ThemedLabel* problem_ = nullptr;
    QWidget* losingLine_ = nullptr;
    SymbolView* losingSymbol_ = nullptr;
    ThemedLabel* losing_ = nullptr;
    StyledButton* primary_ = nullptr;
    SheetHeight* height_ = nullptr;
    // Watches, frame by frame, the line of "Add option" leave the warning's room.
    QObject* warningWatch_ = new QObject(this);
    bool warningWaits_ = false;
};

} // namespace kestrove::app
