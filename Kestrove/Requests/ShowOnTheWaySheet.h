#pragma once

// The sheet that puts a Task on its client's "On the way" list under a title the client reads,
// or changes that title while the Task is shown. It stays open while the change is on its way and
// after a failure, with what was typed; a refused title shows the server's reason under the field.

#include "KestroveKit/Records/TaskDetail.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class KestroveTextField;
class RefusalLine;
class ThemedLabel;

// The title the sheet sends: trimmed; none while that leaves nothing.
std::optional<std::string> onTheWayTitle(std::string_view typed);
// The title the field starts with: the one the client reads when the Task has one (even an empty
// one), else the Task's own.
std::string onTheWayStartTitle(const TaskDetail& task);
bool onTheWayCanConfirm(std::string_view typed, bool sending);

class ShowOnTheWaySheet final : public QDialog {
public:
    ShowOnTheWaySheet(AppModel& model, TaskDetail task, std::string companyName, QWidget* parent = nullptr);

    KestroveTextField* titleField() const noexcept { return title_; }
    QAbstractButton* showButton() const noexcept { return show_; }
    QAbstractButton* cancelButton() const noexcept { return cancel_; }
    RefusalLine* refusalLine() const noexcept { return refusal_; }
    bool sending() const noexcept { return sending_; }
    // Sends the trimmed title; once at a time. The send finishes even when the sheet has gone.
    void showIt();

    // The send's ends (the send task calls them).
    void sent();
    void refused(std::string message);
    void failed();

    // Cancel and Escape; not while a send is on its way.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<AppModel> model_;
    TaskDetail task_;
    KestroveTextField* title_ = nullptr;
    QAbstractButton* show_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    ThemedLabel* note_ = nullptr;
    RefusalLine* refusal_ = nullptr;
    bool sending_ = false;
};

} // namespace kestrove::app
