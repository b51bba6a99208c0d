#pragma once

// One question of a Task's discussion: who asked and when, the body with its mentions set off,
// the answers, the status line with Edit, Withdraw and Answer, and the answer field.

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/TaskPage/TaskDiscussionModel.h"
#include "KestroveKit/Async/TaskHandle.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class AnswerRow;
class AppModel;
class AuthorLine;
class KeyedRows;
class KestroveTextField;
class LayoutMotion;
class StyledButton;
class SymbolView;
class ThemedLabel;

class QuestionRow final : public QWidget {
public:
    QuestionRow(AppModel& model, TaskDetail task, TaskQuestion question, QWidget* parent = nullptr);
    ~QuestionRow() override;

    // Equal inputs change nothing; the row's state stays.
    void setInputs(TaskDetail task, TaskQuestion question);

    const TaskQuestion& question() const noexcept { return question_; }
    const QuestionRowState& state() const noexcept { return *state_; }
    const QuestionRowLook& look() const noexcept { return look_; }
    // Whether the Edit button shows after the last look at the clock.
    bool editVisible() const noexcept { return editVisible_; }

    QAbstractButton* editButton() const noexcept;
    QAbstractButton* withdrawButton() const noexcept;
    QAbstractButton* answerButton() const noexcept;
    QAbstractButton* cancelButton() const noexcept;
    QAbstractButton* sendButton() const noexcept;
    KestroveTextField* answerField() const noexcept { return field_; }
    QWidget* answerBox() const noexcept { return answerBox_; }
    QLabel* body() const noexcept;
    QLabel* statusText() const noexcept;
    QLabel* answerNote() const noexcept;
    // The answers shown, in order; answers leaving are not among them.
    std::vector<AnswerRow*> answerRows() const;
    // Where the question composer stands while the question is edited; empty until that view exists.
    QWidget* composerSlot() const noexcept { return composerSlot_; }
    // Where the question's files stand; empty until that view exists.
    QWidget* filesSlot() const noexcept { return filesSlot_; }

    // The send button's action; also Ctrl+Return while typing in the field.
    void send();
    void withdraw();
    // Looks at the clock for the Edit button (every 30 seconds while the row lives).
    void evaluateEdit();

protected:
    void changeEvent(QEvent* event) override;

private:
    friend Task<void> sendQuestionAnswer(QPointer<QuestionRow> row, QPointer<AppModel> model, std::int64_t taskId,
                                         TaskQuestion question, std::string text);

    void refresh();
    // Shows the parts as the look has them.
    void showLook();
    bool editWouldShow() const;
    void refreshBody();
    void placeAnswers();
    void startAnswering();
    void cancelAnswer();
    void closeAnswer();
    void refreshForUser();
    void startEditing();
    void finishEditing();
    void sendFinished(bool sent);

    AppModel& model_;
    TaskDetail task_;
    TaskQuestion question_;
    // Shared with the field's focus callback, which may run while the row is taken down.
    std::shared_ptr<QuestionRowState> state_;
    QuestionRowLook look_;
    QuestionStatusLook status_;
    // The curve the status words cross-fade on while the row's motion carries a change of them.
    std::optional<Animation> wordsFade_;
    bool editVisible_ = false;
    TaskHandle<void> editClock_;
    QGraphicsOpacityEffect* opacity_;
    // Plays the comings and goings of the body, the editing composer and the answer field.
    LayoutMotion* motion_ = nullptr;
    // The last change of the parts showed or hid the answer field as the question's record asked.
    bool fieldFollowsRecord_ = false;
    // The change being made is the user's: Answer, Cancel or a sent answer.
    bool usersAct_ = false;
    // A newer record of the question brings other words or marks with it.
    bool wordsChange_ = false;
    // The opacity the row is drawn at, or on its way to.
    double opacityTarget_ = 1;
    AuthorLine* author_;
    ThemedLabel* body_;
    QWidget* composerSlot_;
    QWidget* composer_ = nullptr;
    QWidget* filesSlot_;
    QWidget* answers_;
    QVBoxLayout* answersColumn_;
    KeyedRows* answerRows_ = nullptr;
    SymbolView* statusSymbol_ = nullptr;
    std::optional<ThemedColor> statusSymbolColour_;
    bool built_ = false;
    QWidget* statusSymbolBox_;
    // The height of the actions, which the status words and symbol are centred on.
    int statusCentre_ = 0;
    ThemedLabel* statusText_;
    StyledButton* edit_;
    StyledButton* withdraw_;
    StyledButton* answer_;
    QWidget* answerBox_;
    KestroveTextField* field_;
    ThemedLabel* note_;
    StyledButton* cancel_;
    StyledButton* send_;
};

Task<void> sendQuestionAnswer(QPointer<QuestionRow> row, QPointer<AppModel> model, std::int64_t taskId,
                              TaskQuestion question, std::string text);
// Withdraws and, on success, shows the notice with "Undo" when the question may be restored.
Task<void> withdrawTaskQuestion(QPointer<AppModel> model, std::int64_t taskId, TaskQuestion question);

} // namespace kestrove::app
