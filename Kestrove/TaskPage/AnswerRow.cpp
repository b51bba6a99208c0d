#include "Kestrove/TaskPage/AnswerRow.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/TaskPage/AuthorLine.h"
#include "Kestrove/TaskPage/AuthorMark.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

AnswerRow::AnswerRow(AppModel& model, QuestionAnswer answer, QWidget* parent)
    : QWidget(parent), answer_(std::move(answer))
{
    setObjectName(QStringLiteral("answerRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(10);
    row->addWidget(new AuthorMark(answer_.answeredBy, answer_.agentName, 20, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 1, 0, 0);
    column->setSpacing(3);
    author_ = new AuthorLine(model, answer_.answeredBy, answer_.agentName, answer_.createdAt, false, this);
    column->addWidget(author_);
    auto* body = new ThemedLabel(qt(answer_.body), Tokens::Palette::text2, this);
    body->setObjectName(QStringLiteral("answerBody"));
    body->setFont(systemFont(13));
    body->setWordWrap(true);
    body->setTextFormat(Qt::PlainText);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(body);
    row->addLayout(column, 1);
}

} // namespace kestrove::app
