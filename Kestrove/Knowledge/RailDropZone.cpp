/*
 * Builds a button that looks like a dashed panel, with an icon and two centred lines of text as
 * child widgets, and runs the given callback on a click. The children let mouse events through, so
 * the whole panel acts as one button. paintEvent() draws only the body, the dashes and the focus
 * mark; the visible words belong to the labels. lookNow() picks the hover colours, and painting
 * reads them through fade().current().
 */
#include "Kestrove/Knowledge/RailDropZone.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/KnowledgeRailModel.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace K = Copy::Knowledge;

namespace {

// Wraps in a narrow rail instead of being cut. Being transparent for the mouse, the label leaves
// the click and the pointer's cursor to the panel beneath it.
ThemedLabel* centredLine(std::string_view text, ThemedColor colour, const QFont& font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

RailDropZone::RailDropZone(std::function<void()> add, QWidget* parent) : ControlButton(parent)
{
    setObjectName(QStringLiteral("railDropZone"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The button's own text is not painted by paintEvent(); the same words are shown by the
    // headline label below.
    setText(qt(K::dropFilesHere));
    setAccessibleName(qt(railDropZoneAccessibleName()));
    // Its name invites in other words than the visible "Drop files here", which it leaves out.
    namedInFull(*this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideInset, verticalInset, sideInset, verticalInset);
    column->setSpacing(spacing);
    auto* icon = new SymbolView("arrow.up.doc", 19, P::text2, this);
    icon->setWeight(0.8);
    // Without this a press on the icon would go to the icon first and not straight to the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    // A nested layout, so that the two lines stand 2 apart while the icon keeps the column's wider
    // spacing of 10 above them.
    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(textSpacing);
    auto* headline = centredLine(K::dropFilesHere, P::text1, systemFont(13, QFont::DemiBold), this);
    headline->setObjectName(QStringLiteral("dropFilesHere"));
    words->addWidget(headline);
    auto* examples = centredLine(K::sourceExamples, P::text3, systemFont(12), this);
    examples->setObjectName(QStringLiteral("sourceExamples"));
    words->addWidget(examples);
    column->addLayout(words);

    // An empty callback is accepted and makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [add = std::move(add)] {
        if (add) add();
    });
    followState();
}

// Only fill and border are chosen here, because the labels and the icon carry their own colours.
ControlLook RailDropZone::lookNow() const
{
    ControlLook look;
    look.fill = hovered() ? P::hover : P::surface;
    look.border = hovered() ? P::lineStrong : P::line;
    return look;
}

void RailDropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ControlLook& shown = fade().current();
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), radius, radius);
    // The fill covers the full rectangle and comes first, so the dashes lie on top of it and the
    // gaps between them show the fill.
    painter.fillPath(body, resolve(shown.fill, *this));

    // Stroked inside the edge; Qt counts dashes in line widths.
    QPen dashed(resolve(shown.border, *this), borderWidth, Qt::CustomDashLine);
    // Dividing by the pen's width keeps the dashes 5 long and the gaps 4 whatever borderWidth is:
    // at 1.5 the pattern is about 3.33 and 2.67 line widths.
    dashed.setDashPattern({dash / borderWidth, gap / borderWidth});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half its width would fall outside the widget and be
    // clipped. Moving the path in by 0.75 and cutting the radius from 10 to 9.25 puts the stroke's
    // outer edge on the body's edge.
    const double inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    paintShownFocusMark(painter);
}

} // namespace kestrove::app
