/*
 * Draws a button that looks like a search field and asks the model to present the command bar.
 * Mouse and keyboard meet in the clicked signal: keyPressEvent() turns a pressing key into
 * click(), and the one handler connected in the constructor does the rest. The icon, words and key
 * hint are child widgets that let the mouse through, while the frame and the focus mark are
 * painted by hand.
 */
#include "Kestrove/Navigation/SearchField.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Navigation/SidebarRow.h"
#include "KestroveKit/Copy/CopySidebar.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace kestrove::app {

SearchField::SearchField(AppModel& model, QWidget* parent) : QAbstractButton(parent), model_(model)
{
    namespace P = Tokens::Palette;
    setObjectName(QStringLiteral("searchField"));
    // Tab reaches it; a click opens the command bar, which takes the focus itself.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(qt(Copy::Sidebar::searchOrJumpTo));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 9, 0);
    row->setSpacing(7);
    auto* glass = new SymbolView("magnifyingglass", 11, P::text3, this);
    glass->setWeight(1.3);
    row->addWidget(glass);
    auto* words = new ThemedLabel(qt(Copy::Sidebar::searchOrJumpTo), P::text3, this);
    words->setFont(systemFont(12));
    words->setElided(true);
    row->addWidget(words, 1);
    auto* keys = new KeyHint(Copy::Sidebar::searchKeys, this);
    row->addWidget(keys);
    tellKeysOf(*keys, *this);
    // Runs after the children are made, since it reaches just those that exist. Without it a press
    // on the words or the icon would land on the child and not on the button.
    for (auto* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // With the bar already presented, a click sets nothing again.
        if (!model_.isCommandBarPresented()) model_.setIsCommandBarPresented(true);
    });
}

QSize SearchField::sizeHint() const
{
    // The width comes from the contents, the height from the fixed 28 set in the constructor.
    return {layout()->sizeHint().width(), 28};
}

void SearchField::paintEvent(QPaintEvent*)
{
    namespace P = Tokens::Palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(P::hover, *this));
    painter.drawRoundedRect(body, 7, 7);
    painter.setPen(QPen(resolve(P::lineSoft, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
    // Painted last, so that the body does not cover the mark.
    if (hasFocus()) paintFocusMark(painter, *this, body, 7);
}

bool SearchField::event(QEvent* event)
{
    // A press that is claimed here does not reach the button's own event handling.
    return claimsPress(*event) || QAbstractButton::event(event);
}

void SearchField::keyPressEvent(QKeyEvent* event)
{
    // Other keys keep the button's usual handling.
    if (!pressesControl(*event)) return QAbstractButton::keyPressEvent(event);
    click();
}

} // namespace kestrove::app
