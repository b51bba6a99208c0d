#include "Kestrove/Knowledge/RailDropZone.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/KnowledgeRailModel.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace K = Copy::Knowledge;

namespace {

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

RailDropZone::RailDropZone(std::function<void()> add, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("railDropZone"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setText(qt(K::dropFilesHere));
    setAccessibleName(qt(railDropZoneAccessibleName()));
    fade_ = new HoverFade(this, [this] { update(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideInset, verticalInset, sideInset, verticalInset);
    column->setSpacing(spacing);
    auto* icon = new SymbolView("arrow.up.doc", 19, P::text2, this);
    icon->setWeight(0.8);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(icon, 0, Qt::AlignHCenter);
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

    connect(this, &QAbstractButton::clicked, this, [add = std::move(add)] {
        if (add) add();
    });
}

double RailDropZone::hoverLevel() const noexcept { return fade_->level(); }

void RailDropZone::setHovered(bool hovered)
{
    if (hovered == hovered_) return;
    hovered_ = hovered;
    fade_->setOn(hovered);
    update();
}

void RailDropZone::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void RailDropZone::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

bool RailDropZone::hitButton(const QPoint& pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    return shape.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void RailDropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double level = fade_->level();
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(body, resolve(mix(P::sunken, P::hover, level), *this));

    // Stroked inside the edge; Qt counts dashes in line widths.
    QPen dashed(resolve(mix(P::line, P::lineStrong, level), *this), borderWidth, Qt::CustomDashLine);
    dashed.setDashPattern({dash / borderWidth, gap / borderWidth});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    const double inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
}

} // namespace kestrove::app
