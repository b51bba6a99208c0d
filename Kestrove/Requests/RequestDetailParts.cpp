/*
 * Builds the quiet section heading and the buttons that look like a row of text. A link button
 * paints nothing itself: its constructor installs a horizontal layout, and the widgets appended to
 * it are what shows, while clicks land on the button around them. Order matters to callers, since
 * an added widget goes to the trailing end of the row.
 */
#include "Kestrove/Requests/RequestDetailParts.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Views/AccessibleElement.h"

#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>

namespace kestrove::app {

RequestSectionLabel::RequestSectionLabel(const std::string& text, QWidget* parent)
    : ThemedLabel(QString(), Tokens::Palette::text3, parent)
{
    setObjectName(QStringLiteral("requestSectionLabel"));
    QFont font = systemFont(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.88);
    setFont(font);
    setCapitalsText(*this, text);
    readAsHeading(*this);
}

RequestLinkButton::RequestLinkButton(QWidget* parent) : QAbstractButton(parent)
{
    new FocusMarkOver(*this, 4);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padX, padY, padX, padY);
    row->setSpacing(6);
    hoverHighlight(*this, 5, false);
    readAsLink(*this);
}

void RequestLinkButton::addToRow(QWidget* widget)
{
    // Without this the child would be the widget under the pointer, and a press on it would not
    // start a click of the button.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    static_cast<QHBoxLayout*>(layout())->addWidget(widget, 0, Qt::AlignVCenter);
}

void RequestLinkButton::addStretchToRow() { static_cast<QHBoxLayout*>(layout())->addStretch(1); }

QSize RequestLinkButton::sizeHint() const { return layout()->sizeHint(); }

QSize RequestLinkButton::minimumSizeHint() const { return layout()->minimumSize(); }

// QAbstractButton leaves painting pure virtual, so the class needs this body, even empty, to be
// created at all.
void RequestLinkButton::paintEvent(QPaintEvent*) {}

QWidget* pulledBack(RequestLinkButton* link, QWidget* parent)
{
    // A child cannot draw past its holder's edge: the text starts at the edge instead, and the
    // highlight reaches past it on the trailing side only.
    link->layout()->setContentsMargins(0, RequestLinkButton::padY, RequestLinkButton::padX, RequestLinkButton::padY);
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The holder owns the link from here on, so callers place the holder in their layout.
    link->setParent(holder);
    row->addWidget(link);
    row->addStretch(1);
    return holder;
}

TaskLinkButton::TaskLinkButton(QWidget* parent) : RequestLinkButton(parent)
{
    setObjectName(QStringLiteral("taskLinkButton"));
}

// Call once, after the last addToRow: a further call would append another arrow.
void TaskLinkButton::finish()
{
    auto* arrow = new SymbolView("arrow.right", 11, Tokens::Palette::text3, this);
    arrow->setWeight(1.15);
    addToRow(arrow);
}

} // namespace kestrove::app
