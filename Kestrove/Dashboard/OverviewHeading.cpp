#include "Kestrove/Dashboard/OverviewHeading.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

OverviewHeading::OverviewHeading(std::string text, std::optional<std::string> note, QWidget* action, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), note_(std::move(note))
{
    setObjectName(QStringLiteral("overviewHeading"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // The rule is painted under the row, in the layout's bottom margin.
    column->setContentsMargins(0, 0, 0, 1);
    column->setSpacing(0);

    auto* rowWidget = new QWidget(this);
    rowWidget->setFixedHeight(rowHeight);
    row_ = new QHBoxLayout(rowWidget);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(spacing);

    titleGroup_ = new QWidget(rowWidget);
    titleGroup_->setObjectName(QStringLiteral("overviewHeadingTitle"));
    auto* group = new QHBoxLayout(titleGroup_);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(spacing);
    title_ = new ThemedLabel({}, P::text1, titleGroup_);
    title_->setObjectName(QStringLiteral("overviewHeadingText"));
    QFont titleFont = brandFont("HaasGrotTextTrial-65Medium", 11);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.42);
    title_->setFont(titleFont);
    group->addWidget(title_, 0, Qt::AlignBaseline);
    noteLabel_ = new ThemedLabel({}, P::text3, titleGroup_);
    noteLabel_->setObjectName(QStringLiteral("overviewHeadingNote"));
    QFont noteFont = systemFont(11, QFont::Medium, FontDesign::monospaced);
    noteFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    noteLabel_->setFont(noteFont);
    group->addWidget(noteLabel_, 0, Qt::AlignBaseline);
    for (QWidget* child : titleGroup_->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read as one heading by its spoken label, not as the capitals drawn.
    AccessibleActions::on(*titleGroup_).oneElement(QAccessible::Heading);

    row_->addWidget(titleGroup_, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    column->addWidget(rowWidget);
    apply();
    // The note fades out or in where it stands while the title group takes its new width on the
    // same curve; under Reduce Motion it only fades.
    noteMotion_ = new LayoutMotion(*titleGroup_, {.depth = 1, .ownFrame = true});
    // Its words cross-fading, it takes their width on the curve of whatever change it joins.
    LayoutMotion::setSizeFollows(*noteLabel_);
    setAction(action);
}

OverviewHeading::~OverviewHeading() = default;

void OverviewHeading::setText(std::string text)
{
    text_ = std::move(text);
    apply();
}

void OverviewHeading::setNote(std::optional<std::string> note, const Animation* words)
{
    note_ = std::move(note);
    apply(words);
}

void OverviewHeading::setAction(QWidget* action)
{
    if (action_ == action) return;
    if (action_) {
        row_->removeWidget(action_);
        action_->hide();
        action_->deleteLater();
    }
    action_ = action;
    if (action_) {
        action_->setParent(row_->parentWidget());
        row_->addWidget(action_, 0, Qt::AlignVCenter);
        action_->show();
    }
}

std::string OverviewHeading::spokenLabel(const std::string& text, const std::optional<std::string>& note)
{
    return note ? text + ", " + *note : text;
}

void OverviewHeading::apply(const Animation* words)
{
    const auto change = [this] {
        setCapitalsText(*title_, text_);
        noteLabel_->setVisible(note_.has_value());
        // A note that goes keeps its words while it fades.
        if (note_) setCapitalsText(*noteLabel_, *note_);
    };
    // The clock changes only the note's words, at once and while the heading paints.
    if (noteMotion_ && noteLabel_->isHidden() == note_.has_value()) {
        noteMotion_->play(Animation::standard(), change);
    } else if (noteMotion_ && words && note_ && noteLabel_->text() != drawnInCapitals(*note_)) {
        const Animation fade = motion(*words, reducesMotion());
        noteMotion_->play(*words, [&] { crossFadeWords(*noteLabel_, change, fade); });
    } else {
        change();
    }
    titleGroup_->setAccessibleName(qt(spokenLabel(text_, note_)));
}

void OverviewHeading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), resolve(P::line, *this));
}

void OverviewHeading::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) update();
}

} // namespace kestrove::app
