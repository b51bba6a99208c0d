#pragma once

// The sheet in which a Task's title, description and Acceptance Criteria are rewritten. It only
// collects text: Save hands one draft to its save action and Cancel calls its cancel action, and
// the sheet closes itself after either. The Task page owns everything around it.

#include "Kestrove/TaskPage/TaskPageModel.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

namespace kestrove::app {

class KestroveTextField;
class SheetHeight;
class StyledButton;
class ThemedLabel;

// What the sheet shows for its Task and its three texts, decided without drawing.
struct TaskEditorLook {
    std::string header;
    bool showsCriteria = false;
    // Saving asks for reassessment of an approved readiness.
    bool showsReassessment = false;
    bool saveEnabled = false;

    static TaskEditorLook of(const TaskDetail& task, const std::string& title, const std::string& description,
                             const std::string& criteria);
    friend bool operator==(const TaskEditorLook&, const TaskEditorLook&) = default;
};

// The texts the sheet starts from: the draft's when one is given, else the Task's.
TaskEditorDraft startingTexts(const TaskDetail& task, const std::optional<TaskEditorDraft>& draft);
// The description or the criteria differ from the Task's, exactly as typed.
bool requirementsChanged(const TaskDetail& task, const std::string& description, const std::string& criteria);

class TaskEditor final : public QDialog {
    Q_OBJECT

public:
    using Draft = TaskEditorDraft;
    static constexpr int sheetWidth = 560;

    TaskEditor(TaskDetail task, std::optional<Draft> draft, std::function<void(Draft)> save,
               std::function<void()> cancel, QWidget* parent = nullptr);
    ~TaskEditor() override;

    // The page's current record of the Task: the notice is judged against it.
    void setTask(TaskDetail task);
    const TaskEditorLook& look() const noexcept { return look_; }
    // What Save would hand over now.
    Draft draft() const;

    KestroveTextField* titleField() const noexcept { return title_; }
    KestroveTextField* descriptionField() const noexcept { return description_; }
    KestroveTextField* criteriaField() const noexcept { return criteria_; }
    QWidget* reassessmentNotice() const noexcept { return notice_; }
    StyledButton* saveButton() const noexcept { return save_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    TaskDetail task_;
    Draft texts_;
    std::function<void(Draft)> save_action_;
    std::function<void()> cancel_action_;
    bool answered_ = false;
    TaskEditorLook look_;

    KestroveTextField* title_ = nullptr;
    KestroveTextField* description_ = nullptr;
    KestroveTextField* criteria_ = nullptr;
    QWidget* notice_ = nullptr;
    // The sheet keeps its width; its height follows what the fields and the notice need.
    SheetHeight* height_ = nullptr;
    StyledButton* save_ = nullptr;
    StyledButton* cancel_ = nullptr;
};

} // namespace kestrove::app
