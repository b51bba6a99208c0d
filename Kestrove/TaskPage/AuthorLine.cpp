/*
 * Lays out an author's name, the "on behalf of" words, the time and an "edited" label on one
 * baseline. The constructor, setInputs and a change of the time reference all end in refresh,
 * which derives the wording from the stored inputs and fills the labels. No timer runs here, so
 * the time's wording stands as of the last refresh. The model is held by reference and must
 * outlive the line.
 */
#include "Kestrove/TaskPage/AuthorLine.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

AuthorLine::AuthorLine(AppModel& model, Person person, std::optional<std::string> agentName, platform::Instant date,
                       bool edited, QWidget* parent)
    : QWidget(parent), model_(model), person_(std::move(person)), agentName_(std::move(agentName)), date_(date),
      edited_(edited)
{
    setObjectName(QStringLiteral("authorLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    name_ = new ThemedLabel(QString(), P::text1, this);
    name_->setObjectName(QStringLiteral("authorName"));
    name_->setFont(systemFont(13, QFont::DemiBold));
    behalf_ = new ThemedLabel(QString(), P::text2, this);
    behalf_->setObjectName(QStringLiteral("authorBehalf"));
    behalf_->setFont(systemFont(13));
    behalf_->setElided(true);
    row->addWidget(name_, 0, Qt::AlignBaseline);
    row->addWidget(behalf_, 0, Qt::AlignBaseline);
    // The stretch after this can shrink to nothing; these 12 points still keep the names apart
    // from the time.
    row->addSpacing(12);
    row->addStretch(1);
    time_ = new ThemedLabel(QString(), P::text2, this);
    time_->setObjectName(QStringLiteral("authorTime"));
    time_->setFont(systemFont(11, QFont::Normal, FontDesign::monospaced));
    editedLabel_ = new ThemedLabel(qt(Copy::Questions::edited), P::text2, this);
    editedLabel_->setObjectName(QStringLiteral("authorEdited"));
    editedLabel_->setFont(systemFont(11));
    row->addWidget(time_, 0, Qt::AlignBaseline);
    row->addSpacing(6);
    row->addWidget(editedLabel_, 0, Qt::AlignBaseline);
    // Today's clock or the day depends on the time reference.
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        // Other model changes leave the wording as it is. With this line as the connection's
        // context, Qt drops the connection when the line is destroyed.
        if (property == AppProperty::timeReference) refresh();
    });
    refresh();
}

void AuthorLine::setInputs(Person person, std::optional<std::string> agentName, platform::Instant date, bool edited)
{
    // Inputs are not compared with the old ones: even equal ones lead to a refresh, which reads
    // the clock again.
    person_ = std::move(person);
    agentName_ = std::move(agentName);
    date_ = date;
    edited_ = edited;
    refresh();
}

void AuthorLine::refresh()
{
    // The whole result is kept, so text() reports what the labels were last given.
    text_ = authorLineText(person_, agentName_, date_, edited_, model_.timeReference(), model_.wallClock()->now(),
                           platform::currentZoneIdentifier(), platform::userLocale());
    name_->setText(qt(text_.name));
    behalf_->setText(text_.onBehalfOf ? qt(std::string(Copy::Questions::onBehalfOf) + *text_.onBehalfOf) : QString());
    // Hiding the label, not just emptying it, takes it out of the row's layout.
    behalf_->setVisible(text_.onBehalfOf.has_value());
    time_->setText(qt(text_.time));
    time_->setToolTip(qt(text_.fullTime));
    editedLabel_->setVisible(text_.edited);
}

} // namespace kestrove::app
