#pragma once

// One answer under a question: who answered and when, then the answer's text.

#include "KestroveKit/Records/TaskQuestion.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace kestrove::app {

class AppModel;
class AuthorLine;

class AnswerRow final : public QWidget {
public:
    AnswerRow(AppModel& model, QuestionAnswer answer, QWidget* parent = nullptr);
    // A newer record of the answer in the same row: a selection in its text stays while the text does.
    void showAnswer(QuestionAnswer answer);
    const QuestionAnswer& answer() const noexcept { return answer_; }
    AuthorLine* authorLine() const noexcept { return author_; }
    QLabel* body() const noexcept { return body_; }

private:
    QuestionAnswer answer_;
    QHBoxLayout* row_;
    QWidget* mark_;
    AuthorLine* author_;
    QLabel* body_;
};

} // namespace kestrove::app
