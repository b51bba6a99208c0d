#pragma once

// Deleting a Task from the board asks first. The screen keeps the Task that waits for an answer
// (its `deleting` state); while that holds a Task the question shows, and confirming deletes the
// Task through the model. Confirming, cancelling and closing all clear the screen's state.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kestrove::app {

class AppModel;
class MessageSheet;

// The Task awaiting confirmation.
struct TaskToDelete {
    std::int64_t id = 0;
    std::string identifier;
    std::string title;

    friend bool operator==(const TaskToDelete&, const TaskToDelete&) = default;
};

// The question's words.
struct DeleteTaskQuestion {
    std::string title;
    std::string message;
    std::string confirm;

    static DeleteTaskQuestion of(const TaskToDelete& task);

    friend bool operator==(const DeleteTaskQuestion&, const DeleteTaskQuestion&) = default;
};

class DeleteTaskConfirmation final : public QObject {
    Q_OBJECT

public:
    // `clear` sets the screen's state to none. A child of `host`, over which the sheet opens.
    DeleteTaskConfirmation(QWidget& host, AppModel& model, std::function<void()> clear);

    // After every change of the screen's state: the question shows exactly while it holds a Task.
    // Another Task replaces the question without answering the first.
    void present(const std::optional<TaskToDelete>& task);

    MessageSheet* sheet() const noexcept;
    const std::optional<TaskToDelete>& shown() const noexcept { return shown_; }

private:
    void close();

    QWidget& host_;
    QPointer<AppModel> model_;
    std::function<void()> clear_;
    QPointer<MessageSheet> sheet_;
    std::optional<TaskToDelete> shown_;
};

} // namespace kestrove::app
