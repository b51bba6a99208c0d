#pragma once

// The sheet in which a person records one knowledge item of a Project: a decision, requirement,
// constraint, assumption or open question, with an optional rationale and a scope. It is a
// proposal unless the person may record it as agreed and chooses to. One request through the
// store; the sheet closes when it succeeds and keeps everything typed when it fails.

#include "Kestrove/Knowledge/RecordItemSheetModel.h"
#include "KestroveKit/Async/Task.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QBoxLayout;

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;
class KestroveSwitch;
class KestroveTextField;
class SheetHeight;
class SegmentedControl;
class StyledButton;
class SymbolView;
class ThemedLabel;

class RecordItemSheet final : public QDialog {
    Q_OBJECT

public:
    // `taskId`: a Task chosen as the scope from the start.
    RecordItemSheet(AppModel& model, const ProjectDetail& project, std::optional<std::int64_t> taskId,
                    QWidget* parent = nullptr);
    ~RecordItemSheet() override;

    const RecordItemFields& fields() const noexcept { return fields_; }
    RecordItemContext context() const;
    RecordItemFace face() const;

    void setKind(KnowledgeItemKind kind);
    void setScope(std::optional<std::int64_t> taskId);
    void setAgreed(bool agreed);
    // As the action button: sends the item unless the button is disabled.
    void record();

    SegmentedControl* kindPicker() const noexcept { return kindPicker_; }
    KestroveTextField* statementField() const noexcept { return statement_; }
    KestroveTextField* rationaleField() const noexcept { return rationale_; }
    StyledButton* scopePicker() const noexcept { return scopePicker_; }
    KestroveSwitch* agreedSwitch() const noexcept { return agreedSwitch_; }
    QWidget* agreedRow() const noexcept { return agreedRow_; }
    ThemedLabel* consequence() const noexcept { return consequence_; }
    // The consequence line's symbol now shown.
    std::string consequenceSymbol() const;
    StyledButton* actionButton() const noexcept { return action_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }

    static constexpr int sheetWidth = 580;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Flows;

    // Shows the face of the fields as they are; `wordsFade`: changed words cross-fade.
    void refresh(bool wordsFade = false);
    // Plays a change of the choices the face depends on.
    void change();
    void showScopeMenu();

    AppModel& model_;
    std::int64_t projectId_;
    std::string projectName_;
    bool leadOrAdmin_ = false;
    RecordItemFields fields_;

    QBoxLayout* column_ = nullptr;
    SegmentedControl* kindPicker_ = nullptr;
    KestroveTextField* statement_ = nullptr;
    KestroveTextField* rationale_ = nullptr;
    StyledButton* scopePicker_ = nullptr;
    QWidget* agreedRow_ = nullptr;
    KestroveSwitch* agreedSwitch_ = nullptr;
    SymbolView* consequenceMark_ = nullptr;
    ThemedLabel* consequence_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* action_ = nullptr;
    SheetHeight* height_ = nullptr;
};

// Shows the sheet window-modal over `host` and asks the store for the Project's complete Tasks
// too, so that a finished one can be chosen as the scope; the task ends once the sheet is closed.
Task<int> presentRecordItemSheet(AppModel& model, const ProjectDetail& project, std::optional<std::int64_t> taskId,
                                 QWidget* host);

} // namespace kestrove::app
