#include "Kestrove/ProjectScreen/ChipButton.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace kestrove::app {

namespace {

QFont chipLabelFont()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

QFont chipCountFont()
{
    return systemFont(10.5, QFont::Medium, FontDesign::monospaced);
}

constexpr double chipSymbolSize = 10;

} // namespace

ThemedColor chipFill(bool on, bool pressed, bool hovered)
{
    if (!on) return pressed || hovered ? Tokens::Palette::pressed : Tokens::Palette::hover;
    if (pressed) return Tokens::Palette::accentPressed;
    return hovered ? Tokens::Palette::accentHover : Tokens::Palette::accent;
}

ThemedColor chipInk(bool on)
{
    return on ? Tokens::Palette::onAccent : Tokens::Palette::text2;
}

std::string chipSymbol(const ChipToggleStyle& style, bool on)
{
    return on ? std::string("checkmark") : style.symbol;
}

std::vector<ChipSymbolLook> chipSymbolLooks(const std::string& leaving, const std::string& coming, double progress,
                                            bool reduceMotion)
{
    if (leaving.empty() || progress >= 1) return {{coming, 1, 1}};
    const double shrink = reduceMotion ? 0 : 0.5;
    return {{leaving, 1 - progress, 1 - shrink * progress}, {coming, progress, 1 - shrink * (1 - progress)}};
}

ChipButton::ChipButton(ChipToggleStyle style, QString label, std::optional<std::int64_t> count, QWidget* parent)
    : ControlButton<QAbstractButton>(parent), style_(std::move(style)), count_(count)
{
    setCheckable(true);
    readAsSelectable(*this, [this] { return isChecked(); }, AccessibleActions::Choice::onOff);
    setLiteralText(*this, label);
    setFont(chipLabelFont());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    symbol_ = chipSymbol(style_, isChecked());
    followState();
}

std::vector<ChipSymbolLook> ChipButton::symbolLooks() const
{
    return chipSymbolLooks(leavingSymbol_, symbol_, swap_, swapReduced_);
}

void ChipButton::setCount(std::optional<std::int64_t> count)
{
    if (count == count_) return;
    count_ = count;
    updateGeometry();
    update();
}

QSize ChipButton::sizeHint() const
{
    double width = padding * 2 + chipSymbolSize + spacing + textAdvance(font(), text());
    if (count_) width += spacing + textAdvance(chipCountFont(), QString::number(*count_));
    return {static_cast<int>(std::ceil(width)), static_cast<int>(height)};
}

ControlLook ChipButton::lookNow() const
{
    ControlLook look;
    look.fill = chipFill(isChecked(), isDown(), hovered());
    look.ink = chipInk(isChecked());
    return look;
}

double ChipButton::cornerRadius() const
{
    return height / 2;
}

void ChipButton::paintEvent(QPaintEvent*)
{
    const auto& look = fade().current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    paintRoundedBody(painter, bounds, bounds.height() / 2, *this, look.fill, ControlPalette::clear, 0);
    const QColor ink = resolve(look.ink, *this);
    double x = padding;
    const QRectF symbolBox(x, (bounds.height() - chipSymbolSize) / 2, chipSymbolSize, chipSymbolSize);
    for (const ChipSymbolLook& look : symbolLooks()) {
        painter.save();
        painter.setOpacity(look.opacity);
        const QSizeF size = symbolBox.size() * look.scale;
        drawSymbol(painter, look.symbol, QRectF(symbolBox.center() - QPointF(size.width(), size.height()) / 2, size),
                   ink, 1.3);
        painter.restore();
    }
    x += chipSymbolSize + spacing;
    painter.setFont(font());
    painter.setPen(ink);
    const double labelWidth = textAdvance(font(), text());
    drawKeptText(painter, QRectF(x, 0, labelWidth + 1, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (count_) {
        x += labelWidth + spacing;
        QColor faded = ink;
        faded.setAlphaF(faded.alphaF() * 0.7);
        painter.setPen(faded);
        painter.setFont(chipCountFont());
        painter.drawText(QRectF(x, 0, bounds.width() - x, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::number(*count_));
    }
    paintShownFocusMark(painter);
}

void ChipButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) refresh(ControlChange::enabled);
}

void ChipButton::checkStateSet()
{
    QAbstractButton::checkStateSet();
    // A change of the value eases over the toggle curve, under Reduce Motion too: it only turns
    // colours, and there the symbols only cross-fade.
    const bool reduce = reducesMotion();
    const auto& animation = Animation::brisk();
    fade().moveTo(lookNow(), ControlTransition{animation.duration, animation.curve});
    // Its symbol swaps on the same curve: the last one shrinks away as the new one grows in.
    const std::string symbol = chipSymbol(style_, isChecked());
    if (symbol == symbol_) return;
    delete swapMotion_;
    swapMotion_ = nullptr;
    leavingSymbol_ = isVisible() ? std::exchange(symbol_, symbol) : std::string();
    symbol_ = symbol;
    swap_ = leavingSymbol_.empty() ? 1 : 0;
    swapReduced_ = reduce;
    if (leavingSymbol_.empty()) return;
    swapMotion_ = new QObject(this);
    animate(swapMotion_, animation, 0, 0, 1, [this](double progress) {
        swap_ = progress;
        update();
    });
}

void ChipButton::nextCheckState()
{
    QAbstractButton::nextCheckState();
    checkStateSet();
}

} // namespace kestrove::app
