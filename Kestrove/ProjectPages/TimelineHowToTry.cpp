/*
 * Lays out a card with a heading, a note and an edit link, then numbered steps, then an address
 * when the share has one. The constructor and setShare both turn the share into a look and pass
 * its steps to showSteps, which updates the rows through KeyedRows and then collects their labels
 * again. Later shares are taken in place as long as the address line neither appears nor goes
 * away.
 */
#include "Kestrove/ProjectPages/TimelineHowToTry.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Decisions/DecisionCard.h"
#include "Kestrove/ProjectPages/TimelineEntryModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
    // The callback given at construction stays for the card's life; setShare does not replace it.
    // An empty one makes the click do nothing.
    connect(edit_, &QAbstractButton::clicked, this, [edit = std::move(edit)] {
        if (edit) edit();
    });
    noteRow->addWidget(edit_, 0, Qt::AlignVCenter);
    heading->addLayout(noteRow);
    column->addLayout(heading);

    auto* steps = new QWidget(this);
    auto* stepsColumn = new QVBoxLayout(steps);
    stepsColumn->setContentsMargins(0, 0, 0, 0);
    stepsColumn->setSpacing(4);
    stepsBox_ = steps;
    stepRows_ = new KeyedRows(*stepsColumn);
    column->addWidget(steps);
    // The first steps are shown without animation; later changes through setShare ask for it.
    showSteps(look.numbers, look.steps, false);

    // The address label is made only here, so address_ stays null for a card that began without an
    // address, and setShare relies on that.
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

namespace {

// Shared by the measuring and the labels in showSteps: a figure set in another font could outgrow
// the width worked out for it.
const QFont& stepFont()
{
    static const QFont font = systemFont(13);
    return font;
}

} // namespace

void TimelineHowToTry::showSteps(const std::vector<std::string>& numbers, const std::vector<std::string>& steps,
                                 bool animated)
{
    // The figures take one width, the widest's, so that every step starts at one edge.
    const QFontMetricsF metrics(stepFont());
    double figures = 0;
    for (const std::string& number : numbers) figures = std::max(figures, metrics.horizontalAdvance(qt(number)));
    // Rounded up so the widest figure is not cut: widths of 9.3 and 16.2 give 17 for every row.
    const int figureWidth = static_cast<int>(std::ceil(figures));
    std::vector<RowKey> keys;
    // Rows are keyed by the words of their steps, not by position. Numbers must hold an entry for
    // each step, since both lists are read with the row's index.
    for (const std::string& step : steps) keys.emplace_back(step);
    const auto number = [](QWidget& row) { return row.findChild<QLabel*>(QStringLiteral("stepNumber")); };
    const auto words = [](QWidget& row) { return row.findChild<QLabel*>(QStringLiteral("stepWords")); };
    QWidget* box = stepsBox_;
    stepRows_->setRows(
        distinctRowKeys(keys),
        [&](const RowKey&, std::size_t index) -> QWidget* {
            auto* row = new QWidget(box);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            auto* figure = new ThemedLabel(QString(), P::text1, row);
            // The lookups above find the labels by these object names, so a name changed here must
            // change there too.
            figure->setObjectName(QStringLiteral("stepNumber"));
            figure->setFont(stepFont());
            // Spaced as the step, so both sit on one baseline.
            setLineSpacedText(*figure, numbers[index], 4);
            figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
            figure->setFixedWidth(figureWidth);
            // Its step says it: each step is heard once, with its number, not as a figure of its own.
            AccessibleActions::on(*figure).hidden();
            line->addWidget(figure, 0, Qt::AlignLeft | Qt::AlignTop);
            auto* step = new ThemedLabel(QString(), P::text1, row);
            step->setObjectName(QStringLiteral("stepWords"));
            step->setFont(stepFont());
            setLineSpacedText(*step, steps[index], 4);
            step->setWordWrap(true);
            step->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            step->setTextInteractionFlags(Qt::TextSelectableByMouse);
            step->setAccessibleName(qt(numbers[index] + " " + steps[index]));
            line->addWidget(step, 1, Qt::AlignTop);
            return row;
        },
        [&](const RowKey&, QWidget& row, std::size_t index) {
            // A kept row may stand at a new place: a step that moves from second to third needs a
            // new figure and spoken name, and the common width may have changed. Its words are
            // left alone, as the key was made from them.
            QLabel* figure = number(row);
            setLineSpacedText(*figure, numbers[index], 4);
            figure->setFixedWidth(figureWidth);
            words(row)->setAccessibleName(qt(numbers[index] + " " + steps[index]));
            return true;
        },
        animated);
    // Rows may have been added, dropped or moved, so the label lists are read anew from the rows
    // as they now stand.
    numbers_.clear();
    steps_.clear();
    for (QWidget* row : stepRows_->rows()) {
        numbers_.push_back(number(*row));
        steps_.push_back(words(*row));
    }
}

bool TimelineHowToTry::setShare(const TimelineShare& share)
{
    const HowToTryLook look = howToTryLook(share);
    // Gives up before touching anything when the address line would have to appear or go; false
    // tells the caller that this card still shows the old share.
    if (look.address.has_value() != (address_ != nullptr)) return false;
    note_->setText(qt(look.note));
    note_->setAccessibleName(qt(look.spokenNote));
    if (address_) address_->setText(qt(*look.address));
    showSteps(look.numbers, look.steps, true);
    return true;
}

void TimelineHowToTry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Resolved at each paint, so the card's fill follows the appearance in force.
    painter.setBrush(resolve(P::surface, *this));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace kestrove::app
