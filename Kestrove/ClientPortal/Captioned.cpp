#include "Kestrove/ClientPortal/Captioned.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

ThemedColor captionedTitleColour(bool dimmed)
{
    return dimmed ? Tokens::Palette::text3 : Tokens::Palette::text2;
}

Captioned::Captioned(const std::string& title, std::optional<std::string> note, bool dimmed, QWidget* parent)
    : QWidget(parent)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(4, 0, 4, 0);
    heading->setSpacing(12);
    title_ = new ThemedLabel(qt(title), captionedTitleColour(dimmed), this);
    title_->setObjectName(QStringLiteral("captionedTitle"));
    title_->setFont(systemFont(13, QFont::DemiBold));
    // The title heads its section for a screen reader too, which moves from heading to heading.
    AccessibleActions::on(*title_).heading();
    // A title that takes other words takes their width on the curve of the change around it.
    LayoutMotion::setSizeFollows(*title_);
    note_ = new ThemedLabel(QString(), Tokens::Palette::text3, this);
    note_->setObjectName(QStringLiteral("captionedNote"));
    note_->setFont(systemFont(12));
    note_->setElided(true);
    note_->setAlignment(Qt::AlignRight | Qt::AlignBaseline);
    heading->addWidget(title_, 0, Qt::AlignBaseline);
    heading->addStretch(1);
    heading->addWidget(note_, 0, Qt::AlignBaseline);
    column_->addLayout(heading);
    setNote(note);
}

void Captioned::addContent(QWidget* content)
{
    column_->addWidget(content);
}

void Captioned::setTitle(const std::string& title, const Animation* animation)
{
    if (title_->text() == qt(title)) return;
    showText(*title_, qt(title), animation);
}

void Captioned::setNote(const std::optional<std::string>& note)
{
    // A note that goes keeps its words while it fades.
    if (note) note_->setText(qt(*note));
    note_->setVisible(note.has_value());
}

void Captioned::setDimmed(bool dimmed)
{
    title_->setColour(captionedTitleColour(dimmed));
}

} // namespace kestrove::app
