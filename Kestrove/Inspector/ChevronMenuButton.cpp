/*
 * Lays caller-supplied content and a chevron out as one button and opens a freshly built menu
 * beneath it on each click. The stored menu pointer doubles as the open flag: it is set before the
 * menu shows and cleared as it hides. Hover and press only change the wash painted behind the
 * children.
 */
#include "Kestrove/Inspector/ChevronMenuButton.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace kestrove::app {

ChevronMenuButton::ChevronMenuButton(QWidget* content, BuildMenu build, QWidget* parent)
    : QAbstractButton(parent), build_(std::move(build))
{
    new FocusMarkOver(*this, 5);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 1, 4, 1);
    row->setSpacing(6);
    content->setParent(this);
    // Clicks on the content fall through to the button, which would otherwise miss them.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(content, 0, Qt::AlignVCenter);
    auto* chevron = new SymbolView("chevron.up.chevron.down", 9, Tokens::Palette::text3, this);
    chevron->setWeight(1.3);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this] { popUp(); });
    // Its name says what the face shows; the face and the chevron are not read again. It is heard
    // as the menu it opens.
    AccessibleActions::on(*this).oneElement(QAccessible::ButtonMenu);
}

void ChevronMenuButton::popUp()
{
    // A second call while a menu is open does nothing, and a builder may return null to show none.
    if (menu_ || !build_) return;
    QMenu* menu = build_(this);
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A menu is a window of its own: it takes the appearance of the control that opened it.
    menu->setPalette(appPalette(appearanceOf(*this)));
    menu_ = menu;
    QPointer<ChevronMenuButton> self(this);
    // Cleared on hiding, since the menu deletes itself on closing and the pointer would otherwise
    // dangle and block the next opening.
    connect(menu, &QMenu::aboutToHide, this, [self] {
        if (self) self->menu_ = nullptr;
    });
    // Opens with its corner at the button's bottom left; popup returns at once, so the reset above
    // has to come from the signal.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

QSize ChevronMenuButton::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

void ChevronMenuButton::paintEvent(QPaintEvent*)
{
    // At rest nothing is drawn; when both hovered and down, the pressed colour wins.
    if (!hovered_ && !isDown()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(isDown() ? Tokens::Palette::pressed : Tokens::Palette::hover, *this));
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
}

void ChevronMenuButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChevronMenuButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kestrove::app
