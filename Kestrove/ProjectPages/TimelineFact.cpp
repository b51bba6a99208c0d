/*
 * Builds one fact row: a symbol at the left and wrapping rich text that takes the rest of the
 * width. timelineFactLook gives the fact's lead, its rest and whether it is a warning, which
 * selects the symbol and its colour. The text label keeps that look and writes its HTML from it
 * again on palette changes and on repaints, so its colours follow the appearance.
 */
#include "Kestrove/ProjectPages/TimelineFact.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/ProjectPages/TimelineEntryModel.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The fact's words: a semibold lead in the attention colour, then the rest in the secondary ink,
// written again in the colours of the appearance shown whenever that changes.
class TimelineFactText final : public QLabel {
public:
    TimelineFactText(TimelineFactLook look, QWidget* parent) : QLabel(parent), look_(std::move(look))
    {
        setFont(systemFont(14));
        setWordWrap(true);
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QSizePolicy wraps(QSizePolicy::Expanding, QSizePolicy::Minimum);
        wraps.setHeightForWidth(true);
        setSizePolicy(wraps);
        // Set apart from the label's text, which is HTML: a lead "Not tested" and a rest "on a
        // phone" are spoken as "Not tested on a phone", and an empty part adds no stray space.
        const std::string spoken = look_.lead.empty() ? look_.rest
                                   : look_.rest.empty() ? look_.lead
                                                        : look_.lead + " " + look_.rest;
        setAccessibleName(qt(spoken));
        refresh();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) refresh();
    }
    void paintEvent(QPaintEvent* event) override
    {
        // A forced appearance reaches the label only as a repaint.
        refresh();
        QLabel::paintEvent(event);
    }

private:
    void refresh()
    {
        const auto span = [this](const std::string& text, const ThemedColor& colour, int weight) {
            return QStringLiteral("<span style=\"color:%1;font-weight:%2\">%3</span>")
                .arg(resolve(colour, *this).name(QColor::HexArgb))
                .arg(weight)
                .arg(qt(text).toHtmlEscaped());
        };
        QString runs;
        if (!look_.lead.empty()) runs += span(look_.lead, P::attention, 600);
        if (!look_.lead.empty() && !look_.rest.empty()) runs += QStringLiteral(" ");
        if (!look_.rest.empty()) runs += span(look_.rest, P::text2, 400);
        // A font line spacing of 16.6 gives 21.6 with the added 5, rounded to 22 whole pixels.
        const long lineHeight = std::lround(QFontMetricsF(font()).lineSpacing() + TimelineFact::lineSpacing);
        const QString html =
            QStringLiteral("<p style=\"margin:0; line-height:%1px\">%2</p>").arg(lineHeight).arg(runs);
        // The colours are part of this string, so a new appearance makes it differ. The comparison
        // is needed because paintEvent comes here too: setting the text asks for another repaint,
        // which would then never end.
        if (text() != html) setText(html);
    }

    TimelineFactLook look_;
};

} // namespace

TimelineFact::TimelineFact(std::string fact, QWidget* parent) : QWidget(parent)
{
    auto look = timelineFactLook(fact);
    // Read here because look is moved into the text label below.
    warning_ = look.warning;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(spacing));
    // The symbol at the leading edge of a 20 × 22 frame, centred on the first line.
    auto* frame = new QWidget(this);
    frame->setFixedSize(20, 22);
    auto* frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    symbol_ = new SymbolView(warning_ ? "exclamationmark.circle" : "info.circle", 13, warning_ ? P::attention : P::text3,
                             frame);
    symbol_->setWeight(1.15);
    frameColumn->addWidget(symbol_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(frame, 0, Qt::AlignTop);
    text_ = new TimelineFactText(std::move(look), this);
    row->addWidget(text_, 1, Qt::AlignTop);
}

} // namespace kestrove::app
