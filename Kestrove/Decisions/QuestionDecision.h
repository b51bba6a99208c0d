#pragma once

// A question someone asked the user on a Task, as the decision pane shows it: who asked and who
// else waits (in the header), and the question's files with the answer card (as its action).

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/TaskQuestion.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <string>
#include <string_view>

class QLabel;

namespace kestrove::app {

class AppModel;
class KestroveTextField;
class LayoutMotion;
class QuestionFiles;
class StyledButton;

// ---- Decisions

// The agent's name when an agent asked, else the person's.
std::string questionAskerName(const TaskQuestion& question);

struct QuestionAskedByLook {
    // The agent whose mark shows; none shows the asking person's avatar.
    std::optional<std::string> agentMark;
    Person asker;
    std::string detail;
    // The first of the others waiting (their avatar) and the line that names them; none when
    // nobody else waits.
    std::optional<Person> alsoWaitingAvatar;
    std::optional<std::string> alsoWaitingText;

    friend bool operator==(const QuestionAskedByLook&, const QuestionAskedByLook&) = default;
};
QuestionAskedByLook questionAskedByLook(const InboxItem& item, const TaskQuestion& question);

struct QuestionDecisionLook {
    // The files show for an item on a Task whose question carries any.
    bool showsFiles = false;
    std::string note;
    std::string buttonTitle;
    bool canAnswer = false;
    // "Open in <identifier>" for an item on a Task; none without one.
    std::optional<std::string> openTitle;

    friend bool operator==(const QuestionDecisionLook&, const QuestionDecisionLook&) = default;
};
QuestionDecisionLook questionDecisionLook(const InboxItem& item, const TaskQuestion& question, std::string_view text,
                                          bool working);

// The answer to send: trimmed of white space and line breaks; none when that leaves nothing.
std::optional<std::string> questionDecisionAnswer(std::string_view text);

// ---- Views

// Who asked, and who else waits on the answer.
class QuestionAskedBy final : public QWidget {
public:
    QuestionAskedBy(InboxItem item, TaskQuestion question, QWidget* parent = nullptr);

    const QuestionAskedByLook& look() const noexcept { return look_; }
    QLabel* detailLabel() const noexcept { return detail_; }
    // None while nobody else waits.
    QLabel* alsoWaitingLabel() const noexcept { return alsoWaiting_; }

private:
    QuestionAskedByLook look_;
    QLabel* detail_;
    QLabel* alsoWaiting_ = nullptr;
};

// The question's files, the answer card and the way to the Task's discussion.
class QuestionDecision final : public QWidget {
public:
    QuestionDecision(AppModel& model, InboxItem item, TaskQuestion question, QWidget* parent = nullptr);

    const QuestionDecisionLook& look() const noexcept { return look_; }
    bool working() const noexcept { return working_; }
    std::string text() const;
    void setText(const std::string& text);
    // A newer record of the item, in place: the answer being typed keeps its cursor and undo.
    void takeRecord(const InboxItem& item, const TaskQuestion& question);
    KestroveTextField* field() const noexcept { return field_; }
    StyledButton* answerButton() const noexcept { return answer_; }
    QLabel* note() const noexcept { return note_; }
    // None without a Task.
    QuestionFiles* files() const noexcept { return files_; }
    StyledButton* openButton() const noexcept { return open_; }

    // The answer button and Ctrl+Return.
    void send();
    // The send task's end, succeeded or not.
    void sendFinished();

private:
    void showFiles();
    void showOpenRow();
    void refresh();

    AppModel& model_;
    InboxItem item_;
    TaskQuestion question_;
    bool working_ = false;
    QuestionDecisionLook look_;
    QuestionFiles* files_ = nullptr;
    // The Task and question whose files it shows.
    std::pair<std::optional<std::int64_t>, std::int64_t> filesOf_;
    LayoutMotion* motion_ = nullptr;
    QWidget* openRow_ = nullptr;
    KestroveTextField* field_;
    QLabel* note_;
    StyledButton* answer_;
    StyledButton* open_ = nullptr;
};

// Sends the answer through the model's settling of the item; reloads the workspace when it did not
// go, then tells the view (when it is still there).
Task<void> sendQuestionDecision(QPointer<QuestionDecision> view, QPointer<AppModel> model, std::string key,
                                std::int64_t taskId, std::int64_t questionId, std::string answer,
                                std::string successMessage);

} // namespace kestrove::app
