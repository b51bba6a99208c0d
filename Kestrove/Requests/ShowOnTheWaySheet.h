#pragma once

// The sheet that puts a Task on its client's "On the way" list under a title the client reads,
// or changes that title while the Task is shown. It stays open while the change is on its way and
// after a failure, with what was typed; a refused title shows the server's reason under the field.

#include "Kestrove/Requests/RequestSheetFrame.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QPointer>

#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;
class QLineEdit;

namespace kestrove::app {

class AppModel;
class FieldFrame;
class RefusalLine;
class ThemedLabel;

// The title the sheet sends: trimmed; none while that leaves nothing.
std::optional<std::string> onTheWayTitle(std::string_view typed);
// The title the field starts with: the one the client reads when the Task has one (even an empty
// one), else the Task's own.
std::string onTheWayStartTitle(const TaskDetail& task);
bool onTheWayCanConfirm(std::string_view typed, bool sending);

class ShowOnTheWaySheet final : public RequestSheetFrame {
public:
    ShowOnTheWaySheet(AppModel& model, TaskDetail task, std::string companyName, QWidget* parent = nullptr);

    QLineEdit* titleField() const noexcept { return title_; }
    QAbstractButton* showButton() const;
    RefusalLine* refusalLine() const noexcept { return refusal_; }
    // Sends the trimmed title; once at a time. The send finishes even when the sheet has gone.
    void showIt();

    // The send's ends (the send task calls them).
    void sent();
    void refused(std::string message);
    void failed();
    using RequestSheetFrame::failed;

private:
    void refresh();

    QPointer<AppModel> model_;
    TaskDetail task_;
    QLineEdit* title_ = nullptr;
    FieldFrame* titleFrame_ = nullptr;
    ThemedLabel* note_ = nullptr;
    RefusalLine* refusal_ = nullptr;
};

} // namespace kestrove::app
