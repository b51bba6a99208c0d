/*
 * Paints a rounded card in two layers: the surface beneath the content, and an overlay above it
 * that covers the square corners and draws the edge. The overlay is a child widget outside the
 * layout, so the card sizes it by hand and raises it again whenever a child is added or the size
 * changes.
 */
#include "Kestrove/ClientPortal/ConcourseCard.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {
constexpr double cardRadius = 10;
}

// Drawn over the card's content: the page's colour outside the rounded corners (the clip) and
// the outline.
class ConcourseCard::Outline final : public QWidget {
public:
    explicit Outline(QWidget* parent) : QWidget(parent)
    {
        // The overlay covers the whole card, so clicks must pass through it to the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cardRadius, cardRadius);
        // Fills only what lies between the rectangle and the rounded shape, which hides content
        // reaching into the corners.
        painter.fillPath(outside.subtracted(shape), resolve(P::canvas, *this));
        painter.setPen(QPen(resolve(P::line, *this), 1));
        // Inset by half the pen's width, so the 1-point line covers 0 to 1 inside the edge; the
        // radius becomes 9.5 to match.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius - 0.5, cardRadius - 0.5);
    }
};

ConcourseCard::ConcourseCard(QWidget* parent) : QWidget(parent)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    outline_ = new Outline(this);
    outline_->raise();
}

void ConcourseCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cardRadius, cardRadius);
    painter.fillPath(shape, resolve(P::surface, *this));
}

void ConcourseCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    outline_->setGeometry(rect());
    outline_->raise();
}

void ConcourseCard::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // outline_ is still null while the column and the overlay itself are being added.
    if (event->added() && outline_) outline_->raise();
}

} // namespace kestrove::app
