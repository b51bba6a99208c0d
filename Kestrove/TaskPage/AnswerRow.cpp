/*
 * Shows one answer as a mark beside a column holding the author line and the answer's text. The
 * constructor builds the parts from the stored answer; showAnswer compares a newer record with
 * that copy and touches the mark and the text just where their inputs differ.
 */
#include "Kestrove/TaskPage/AnswerRow.h"

#include "Kestrove/Controls/SwapPart.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/TaskPage/AuthorLine.h"
#include "Kestrove/TaskPage/AuthorMark.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

AnswerRow::AnswerRow(AppModel& model, QuestionAnswer answer, QWidget* parent)
    : QWidget(parent), answer_(std::move(answer))
{
    setObjectName(QStringLiteral("answerRow"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 6, 0, 0);
    row_->setSpacing(10);
    mark_ = new AuthorMark(answer_.answeredBy, answer_.agentName, 20, this);
    row_->addWidget(mark_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 1, 0, 0);
    column->setSpacing(3);
    author_ = new AuthorLine(model, answer_.answeredBy, answer_.agentName, answer_.createdAt, false, this);
    column->addWidget(author_);
    auto* body = new ThemedLabel(qt(answer_.body), Tokens::Palette::text2, this);
    body->setObjectName(QStringLiteral("answerBody"));
    body->setFont(systemFont(13));
    body->setWordWrap(true);
    // Answer text is shown literally: QLabel's default would render a body that looks like markup
    // as rich text.
    body->setTextFormat(Qt::PlainText);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body_ = body;
    column->addWidget(body_);
    row_->addLayout(column, 1);
}

void AnswerRow::showAnswer(QuestionAnswer answer)
{
    if (answer == answer_) return;
    const QuestionAnswer was = std::exchange(answer_, std::move(answer));
    // The mark takes its person and agent name at construction and has no setter, so a change of
    // either needs a new mark.
    if (!(was.answeredBy == answer_.answeredBy) || was.agentName != answer_.agentName) {
        swapPart(*row_, mark_, new AuthorMark(answer_.answeredBy, answer_.agentName, 20, this));
    }
    author_->setInputs(answer_.answeredBy, answer_.agentName, answer_.createdAt, false);
    // QLabel drops the selection on setText, so an unchanged body is left alone.
    if (was.body != answer_.body) body_->setText(qt(answer_.body));
}

} // namespace kestrove::app
