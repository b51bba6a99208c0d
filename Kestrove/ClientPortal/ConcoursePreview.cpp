/*
 * Draws a small fixed picture of a client's page: a header with logo, name and place, a sample
 * body, and a caption row that can hold a real link. Heights are computed from the width with the
 * same fonts, texts and gaps that paintEvent uses, so bodyHeight and paintEvent must change
 * together. The link is a child widget placed from those heights, while everything else is
 * painted. New inputs replace the colours, names and logo but not the sample texts.
 */
#include "Kestrove/ClientPortal/ConcoursePreview.h"

#include "Kestrove/ClientPortal/ConcoursePalette.h"
#include "Kestrove/ClientPortal/ConcoursePreviewModel.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/CapitalsText.h"
#include "KestroveKit/Copy/CopyConcoursePreview.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace kestrove::app {

namespace CP = ConcoursePalette;
namespace PV = Copy::Concourse::Preview;

namespace {

constexpr double headerHeight = 40;
constexpr double captionPad = 8;

// Takes the light value without asking the widget's appearance, so the picture stays the same in
// dark mode.
QColor fixed(const ThemedColor& colour)
{
    return toQColor(colour.light);
}

// The letter spacing is absolute and does not follow the size: -0.63 is -3% of 21. The two fonts
// below use -2% of 14 and 18% of 9, so a new size needs a new spacing.
QFont headlineFont()
{
    QFont font = systemFont(21, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.63);
    return font;
}

QFont brandNameFont()
{
    QFont font = systemFont(14, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.28);
    return font;
}

QFont labelFont()
{
    QFont font = systemFont(9, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.62);
    return font;
}

// Measures with the same word wrapping that the drawing uses. The height of 10000 just leaves room
// for any number of lines.
double wrappedHeight(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

double captionHeight()
{
    return captionPad * 2 + QFontMetricsF(systemFont(11)).height();
}

} // namespace

ConcoursePreview::ConcoursePreview(std::shared_ptr<Executor> executor, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("concoursePreview"));
    setAccessibleName(qt(PV::whatYourClientSees));
    // The drawing is named once; its link is reached on its own.
    AccessibleActions::on(*this).group();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth, and wrapped text would not get its
    // extra height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const auto ink = concoursePreviewColours(inputs_.colour).brandInk;
    link_ = new SeeInConcourseLink(11, QFont::DemiBold, ink, ink, this);
    executor_ = std::move(executor);
    link_->hide();
}

void ConcoursePreview::setInputs(ConcoursePreviewInputs inputs)
{
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    // The link is a widget of its own, so repainting the picture would not recolour it.
    link_->setInk(concoursePreviewColours(inputs_.colour).brandInk);
    updateGeometry();
    update();
}

void ConcoursePreview::setSeeIt(SeeInConcourseLink::Action seeIt)
{
    // Read before the action is moved into the link, since a moved-from function can no longer be
    // relied on to tell whether it was set.
    hasSeeIt_ = static_cast<bool>(seeIt);
    link_->setAction(executor_, std::move(seeIt));
    placeLink();
}

// Adds up the body from top to bottom. The fixed gaps, the card's padding and the button come to
// 112, and the three text heights are added to that. At width 300 the headline wraps at 268 and
// the card's text at 244; the floor of 40 keeps both widths positive in a very narrow widget.
double ConcoursePreview::bodyHeight(double width) const
{
    const double inner = std::max(40.0, width - 32);
    const double headline = wrappedHeight(qt(PV::sampleArrivals), headlineFont(), inner);
    const double item = wrappedHeight(qt(PV::sampleReadyToTry), systemFont(12, QFont::DemiBold), inner - 24);
    const double label = QFontMetricsF(labelFont()).height();
    const double card = 10 + label + 6 + item + 10;
    return 18 + headline + 12 + card + 12 + 28 + 16;
}

int ConcoursePreview::heightForWidth(int width) const
{
    // Rounded up, so a fraction of a pixel is not cut from the caption row.
    return static_cast<int>(std::ceil(headerHeight + bodyHeight(width) + captionHeight()));
}

QSize ConcoursePreview::sizeHint() const
{
    return {300, heightForWidth(300)};
}

QSize ConcoursePreview::minimumSizeHint() const
{
    return {200, heightForWidth(200)};
}

void ConcoursePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLink();
}

// Puts the link in the caption row with its right edge 16 from the side: at width 300, a link 90
// wide starts at 194. It runs after a resize and after a new action, because the position depends
// on the width and on the link's size.
void ConcoursePreview::placeLink()
{
    if (!hasSeeIt_) {
        link_->hide();
        return;
    }
    const QSize size = link_->sizeHint();
    const double top = headerHeight + bodyHeight(width()) + captionPad;
    link_->setGeometry(width() - 16 - size.width(), static_cast<int>(std::lround(top)), size.width(), size.height());
    link_->show();
}

void ConcoursePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = width();
    const ConcoursePreviewColours colours = concoursePreviewColours(inputs_.colour);
    painter.fillRect(rect(), fixed(CP::page));

    // Header bar.
    painter.fillRect(QRectF(0, 0, w, headerHeight), fixed(CP::surface));
    painter.fillRect(QRectF(0, headerHeight - 1, w, 1), fixed(CP::rule));
    double x = 14;
    const double mid = headerHeight / 2;
    if (inputs_.logo && !inputs_.logo->isNull()) {
        const double frameWidth = previewLogoWidth(inputs_.logo->width(), inputs_.logo->height());
        // The logo keeps its proportions inside a frame 16 high and is centred there. In a frame
        // 48 wide, a 200 by 50 logo would be drawn 48 by 12 with its top at 14. The text after it
        // starts from the frame's width, not the drawn width.
        const QSizeF fitted = QSizeF(inputs_.logo->size()).scaled(frameWidth, 16, Qt::KeepAspectRatio);
        painter.drawImage(QRectF(x + (frameWidth - fitted.width()) / 2, mid - fitted.height() / 2, fitted.width(),
                                 fitted.height()),
                          *inputs_.logo);
        x += frameWidth;
    } else {
        QPen dashed(fixed(CP::unbranded), 1);
        dashed.setDashPattern({3, 2});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(x + 0.5, mid - 7.5, 15, 15), 3.5, 3.5);
        x += 16;
    }
    x += 6;
    const double circleLeft = w - 14 - 18;
    // The name may run to 4 before the circle. At width 300 without a logo, the circle starts at
    // 268 and the name at 36, which leaves 228.
    const double textRoom = std::max(0.0, circleLeft - 4 - x);
    const QFont nameFont = brandNameFont();
    const QFontMetricsF nameMetrics(nameFont);
    const QString name = qt(inputs_.brandName);
    const double nameWidth = std::min(nameMetrics.horizontalAdvance(name), textRoom);
    painter.setFont(nameFont);
    painter.setPen(fixed(colours.brandInk));
    // drawText takes a baseline here, and half of ascent minus descent centres the line on mid.
    // With ascent 13 and descent 3 the baseline is 25, and the line covers 12 to 28 around 20.
    painter.drawText(QPointF(x, mid + (nameMetrics.ascent() - nameMetrics.descent()) / 2),
                     nameMetrics.elidedText(name, Qt::ElideRight, textRoom));
    x += nameWidth + 12;
    const double placeRoom = circleLeft - 4 - x;
    // The name is served first and the place gets what is left. In that 300-wide case a name of
    // 208 or more leaves 8 or less, and the place is left out.
    if (placeRoom > 8) {
        QFont placeFont = systemFont(11);
        const QString place = qt(inputs_.place);
        const double natural = QFontMetricsF(placeFont).horizontalAdvance(place);
        // Shrinks the place before cutting it. A text of 100 in a room of 95 gets 10 pixels; the
        // limit of 0.85 gives 9.35, so the size stops at 9 and the rest is elided.
        if (natural > placeRoom) placeFont.setPixelSize(std::max(1, static_cast<int>(std::floor(11 * std::max(0.85, placeRoom / natural)))));
        const QFontMetricsF placeMetrics(placeFont);
        painter.setFont(placeFont);
        painter.setPen(fixed(CP::inkMuted));
        painter.drawText(QPointF(x, mid + (placeMetrics.ascent() - placeMetrics.descent()) / 2),
                         placeMetrics.elidedText(place, Qt::ElideRight, placeRoom));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fixed(colours.headerCircle));
    painter.drawEllipse(QRectF(circleLeft, mid - 9, 18, 18));

    // Body.
    const double inner = std::max(40.0, w - 32);
    double y = headerHeight + 18;
    const QFont headline = headlineFont();
    const double headlineHeight = wrappedHeight(qt(PV::sampleArrivals), headline, inner);
    painter.setFont(headline);
    painter.setPen(fixed(CP::ink));
    painter.drawText(QRectF(16, y, inner, headlineHeight), Qt::TextWordWrap, qt(PV::sampleArrivals));
    y += headlineHeight + 12;

    const QFont label = labelFont();
    const QFontMetricsF labelMetrics(label);
    const QFont itemFont = systemFont(12, QFont::DemiBold);
    const double itemHeight = wrappedHeight(qt(PV::sampleReadyToTry), itemFont, inner - 24);
    // The same sum as the card in bodyHeight; a difference would shift the painted caption row
    // away from the link.
    const double cardHeight = 10 + labelMetrics.height() + 6 + itemHeight + 10;
    QPainterPath card;
    card.addRoundedRect(QRectF(16, y, inner, cardHeight), 8, 8);
    painter.fillPath(card, fixed(colours.card));
    const double labelMid = y + 10 + labelMetrics.height() / 2;
    painter.setBrush(fixed(colours.label));
    painter.drawEllipse(QRectF(28, labelMid - 3, 6, 6));
    painter.setFont(label);
    painter.setPen(fixed(colours.label));
    painter.drawText(QPointF(40, labelMid + (labelMetrics.ascent() - labelMetrics.descent()) / 2),
                     drawnInCapitals(PV::waitingOnYou));
    painter.setFont(itemFont);
    painter.setPen(fixed(CP::ink));
    painter.drawText(QRectF(28, y + 10 + labelMetrics.height() + 6, inner - 24, itemHeight), Qt::TextWordWrap,
                     qt(PV::sampleReadyToTry));
    y += cardHeight + 12;

    const QFontMetricsF buttonMetrics(itemFont);
    const QString ask = qt(PV::askForSomething);
    // The button fits its text with 12 on each side, but stays within the body's width.
    const double buttonWidth = std::min(inner, buttonMetrics.horizontalAdvance(ask) + 24);
    QPainterPath button;
    button.addRoundedRect(QRectF(16, y, buttonWidth, 28), 6, 6);
    painter.fillPath(button, fixed(colours.button));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(16, y, buttonWidth, 28), Qt::AlignCenter, ask);
    // y now equals the header plus bodyHeight(w), the height from which placeLink positions the
    // link.
    y += 28 + 16;

    // Caption row.
    painter.fillRect(QRectF(0, y, w, 1), fixed(CP::rule));
    const QFont captionFont = systemFont(11);
    const QFontMetricsF captionMetrics(captionFont);
    const QString caption = qt(PV::whatYourClientSees);
    // With a link, the caption is drawn only if both fit with 16 between them. At width 300 and a
    // link 90 wide, the caption may take up to 162. Otherwise the link stays and the caption is
    // dropped; the widget's accessible name still carries its words.
    const bool captionFits =
        !hasSeeIt_ || captionMetrics.horizontalAdvance(caption) + 16 + link_->sizeHint().width() <= w - 32;
    if (captionFits) {
        painter.setFont(captionFont);
        painter.setPen(fixed(CP::inkMuted));
        painter.drawText(QPointF(16, y + captionPad + captionMetrics.ascent()), caption);
    }
}

} // namespace kestrove::app
