#include "Kestrove/ProjectPages/TimelineHowToTry.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Decisions/DecisionCard.h"
#include "Kestrove/ProjectPages/TimelineEntryModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

TimelineHowToTry::TimelineHowToTry(TimelineShare share, std::function<void()> edit, QWidget* parent)
    : QWidget(parent)
{
    const HowToTryLook look = howToTryLook(share);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    QFont headingFont = systemFont(11, QFont::DemiBold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.88);
    auto* title = new ThemedLabel(QString(), P::text3, this);
    title->setFont(headingFont);
    setCapitalsText(*title, Copy::Concourse::Share::howToTryIt);
    AccessibleActions::on(*title).heading();
    heading->addWidget(title, 0, Qt::AlignVCenter);
    heading->addStretch(1);
    auto* note = new ThemedLabel(qt(look.note), P::text3, this);
    note->setFont(systemFont(12));
    note->setAccessibleName(qt(look.spokenNote));
    note_ = note;
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(4);
    noteRow->addWidget(note, 0, Qt::AlignVCenter);
    edit_ = new TimelineLink(std::string(Copy::Concourse::Share::edit), std::nullopt, P::text3, 12, this);
    connect(edit_, &QAbstractButton::clicked, this, [edit = std::move(edit)] {
        if (edit) edit();
    });
    noteRow->addWidget(edit_, 0, Qt::AlignVCenter);
    heading->addLayout(noteRow);
    column->addLayout(heading);

    auto* steps = new QGridLayout;
    steps->setHorizontalSpacing(6);
    steps->setVerticalSpacing(4);
    const QFont stepFont = systemFont(13);
    for (std::size_t i = 0; i < look.steps.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* number = new ThemedLabel(QString(), P::text1, this);
        number->setFont(stepFont);
        // Spaced as the step, so both sit on one baseline.
        setLineSpacedText(*number, look.numbers[i], 4);
        number->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Its step says it: each step is heard once, with its number, not as a figure of its own.
        AccessibleActions::on(*number).hidden();
        steps->addWidget(number, row, 0, Qt::AlignLeft | Qt::AlignTop);
        numbers_.push_back(number);
        auto* step = new ThemedLabel(QString(), P::text1, this);
        step->setFont(stepFont);
        setLineSpacedText(*step, look.steps[i], 4);
        step->setWordWrap(true);
        step->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        step->setTextInteractionFlags(Qt::TextSelectableByMouse);
        step->setAccessibleName(qt(look.numbers[i] + " " + look.steps[i]));
        steps->addWidget(step, row, 1, Qt::AlignTop);
        steps_.push_back(step);
    }
    steps->setColumnStretch(1, 1);
    column->addLayout(steps);

    if (look.address) {
        auto* address = new ThemedLabel(qt(*look.address), P::text2, this);
        address->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
        address->setTextFormat(Qt::PlainText);
        address->setTextInteractionFlags(Qt::TextSelectableByMouse);
        address->setWordWrap(true);
        address_ = address;
        column->addWidget(address);
    }
}

void TimelineHowToTry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(P::surface, *this));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace kestrove::app
