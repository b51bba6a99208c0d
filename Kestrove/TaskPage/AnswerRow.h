#pragma once

// One answer under a question: who answered and when, then the answer's text.

#include "KestroveKit/Records/TaskQuestion.h"

#include <QWidget>

namespace kestrove::app {

class AppModel;
class AuthorLine;

class AnswerRow final : public QWidget {
public:
    AnswerRow(AppModel& model, QuestionAnswer answer, QWidget* parent = nullptr);
    const QuestionAnswer& answer() const noexcept { return answer_; }
    AuthorLine* authorLine() const noexcept { return author_; }

private:
    QuestionAnswer answer_;
    AuthorLine* author_;
};

} // namespace kestrove::app
