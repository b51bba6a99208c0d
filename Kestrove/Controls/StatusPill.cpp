/*
 * Draws two labels at their own fixed size, a status pill and a key cap. Each measures its text in
 * sizeHint and paints it in paintEvent with the same font and spacing, so the two must change
 * together. A pill's sizes and themed colours are settled once, in its constructor, and the
 * colours are resolved against the widget on each paint. The free functions join a cap to its
 * words or to the control it runs, because the cap itself is hidden from accessibility.
 */
#include "Kestrove/Controls/StatusPill.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/Tones.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

// Counted in sizeHint and again in paintEvent: a change in only one would cut the label or leave
// it off centre.
constexpr double spacing = 4;

QFont pillLabelFont(const StatusPillLook& look) { return systemFont(look.labelSize, QFont::Medium); }

QFont keyFont() { return systemFont(10.5, QFont::Medium, FontDesign::rounded); }

} // namespace

StatusPillLook statusPillLook(Tone tone, bool plain, bool compact)
{
    StatusPillLook look;
    look.height = compact ? 18 : 22;
    // A plain pill has no capsule to keep clear of, so its content starts at the widget's left
    // edge.
    look.horizontalPadding = plain ? 0 : compact ? 6 : 8;
    look.symbolSize = compact ? 9.5 : 10.5;
    look.labelSize = compact ? 11 : 11.5;
    look.symbolColour = toneColor(tone);
    // A plain pill shows its tone in the symbol alone.
    look.labelColour = plain ? P::text2 : toneColor(tone);
    if (!plain) look.fill = toneFill(tone);
    return look;
}

StatusPill::StatusPill(std::string label, std::optional<std::string> symbol, Tone tone, bool plain, bool compact,
                       QWidget* parent)
    : QWidget(parent), label_(std::move(label)), symbol_(std::move(symbol)), look_(statusPillLook(tone, plain, compact))
{
    // Neither stretches nor truncates: always its ideal size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reads the member: the parameter `label` was already moved from in the initializer list.
    setAccessibleName(QString::fromStdString(label_));
}

QSize StatusPill::sizeHint() const
{
    const QFontMetricsF metrics(pillLabelFont(look_));
    // A regular pill with a symbol and a label 40.2 wide needs 40.2 + 10.5 + 4 + 2 * 8 = 70.7,
    // rounded up to 71 so the last letter is not cut.
    double width = metrics.horizontalAdvance(QString::fromStdString(label_));
    if (symbol_) width += look_.symbolSize + spacing;
    return {static_cast<int>(std::ceil(width + 2 * look_.horizontalPadding)), static_cast<int>(look_.height)};
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    if (look_.fill) {
        // Half the height turns the ends into semicircles: 11 for a pill 22 high.
        const double radius = bounds.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(*look_.fill, *this));
        painter.drawRoundedRect(bounds, radius, radius);
    }
    double x = look_.horizontalPadding;
    if (symbol_) {
        const QRectF box(x, (bounds.height() - look_.symbolSize) / 2, look_.symbolSize, look_.symbolSize);
        drawSymbol(painter, *symbol_, box, resolve(look_.symbolColour, *this), 1.3);
        x += look_.symbolSize + spacing;
    }
    painter.setFont(pillLabelFont(look_));
    painter.setPen(resolve(look_.labelColour, *this));
    painter.drawText(QRectF(x, 0, bounds.width() - x, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(label_));
}

KeyHint::KeyHint(std::string_view keys, QWidget* parent) : QWidget(parent), keys_(platformKeyNames(keys))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The words beside the key say what it does.
    AccessibleActions::on(*this).hidden();
}

QWidget* keyLegendItem(std::string_view keys, QLabel& words, int spacing, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    auto* hint = new KeyHint(keys, item);
    row->addWidget(hint, 0, Qt::AlignVCenter);
    // The item now owns the caller's label and deletes it with itself.
    words.setParent(item);
    row->addWidget(&words, 0, Qt::AlignVCenter);
    // Composed once from the text `words` holds now, so the label needs its text before this call;
    // a later change does not reach the name.
    item->setAccessibleName(QString::fromStdString(spokenKeyNames(hint->keys())) + QStringLiteral(": ") + words.text());
    AccessibleActions::on(*item).oneElement(QAccessible::ListItem);
    return item;
}

void readAsKeyLegend(QWidget& legend) { AccessibleActions::on(legend).readAs(QAccessible::List); }

void tellKeysOf(const KeyHint& hint, QWidget& control) { tellKey(control, keySequenceOf(hint.keys())); }

QSize KeyHint::sizeHint() const
{
    const QFontMetricsF metrics(keyFont());
    // The 10 leaves 5 points on each side, as paintEvent centres the text.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromStdString(keys_)) + 10)), 17};
}

void KeyHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point stroke sits inside the cap.
    const QRectF cap = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(resolve(P::lineSoft, *this), 1));
    painter.setBrush(resolve(P::hover, *this));
    painter.drawRoundedRect(cap, 4, 4);
    painter.setFont(keyFont());
    painter.setPen(resolve(P::text3, *this));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, QString::fromStdString(keys_));
}

} // namespace kestrove::app
