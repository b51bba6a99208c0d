/*
 * Sizes, colours and paints the app's push buttons, and cross-fades their labels. A body gives
 * size, width policy and colours; sizeHint and paintEvent both build on controlMetrics of its
 * size, so what is measured matches what is drawn. A label fade lives in a child object of the
 * button that holds the old row and its progress, and paintEvent draws that row and the new one
 * over each other while it lasts. A leading view is likewise a child, found by name, whose room is
 * measured with the label and whose place is set during painting.
 */
#include "Kestrove/Controls/StyledButton.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QDialog>
#include <QEnterEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace kestrove::app {
namespace {

namespace P = Tokens::Palette;
namespace CPal = ControlPalette;

constexpr double iconSpacing = 6;
constexpr double disabledOpacity = 0.45;

// Rounds up, so a fractional width never leaves the label short of room.
int whole(double points)
{
    return static_cast<int>(std::ceil(points));
}

// Kept on the button while its label cross-fades.
class LabelFadeState final : public QObject {
public:
    // As the button's child, the state is found through its children and dies with it.
    explicit LabelFadeState(StyledButton& button) : QObject(&button) { setObjectName(QStringLiteral("labelFade")); }

    static LabelFadeState* of(const StyledButton& button)
    {
        for (auto* child : button.children())
            if (auto* state = dynamic_cast<LabelFadeState*>(child)) return state;
        return nullptr;
    }

    LabelFade fade;
};

} // namespace

void crossFadeLabel(StyledButton& button, const QString& text, const Animation& animation)
{
    if (button.text() == text) return;
    crossFadeFace(button, [&button, &text] { button.setText(text); }, animation);
}

void crossFadeFace(StyledButton& button, const std::function<void()>& change, const Animation& animation)
{
    // Taken before `change` runs, which overwrites the text, symbols and widths the old row needs
    // to be drawn as it stood.
    const LabelFade was{button.text(), leadingRoomOf(button), 0, button.leadingSymbol(), button.trailingSymbol(),
                        button.labelRoom(), double(button.width())};
    change();
    // Nothing drawn in the row differs, so no fade starts, and one already running carries on.
    if (button.text() == was.from && button.leadingSymbol() == was.fromLeadingSymbol &&
        button.trailingSymbol() == was.fromTrailingSymbol)
        return;
    // A fade still running is cut short: its animation ends with its state.
    delete LabelFadeState::of(button);
    auto* state = new LabelFadeState(button);
    state->fade = was;
    QPointer<LabelFadeState> guarded(state);
    // The guard is checked before `button` is touched: the state is the button's child, so it
    // cannot outlive the button this lambda holds by reference.
    animate(state, animation, 0, 0, 1, [guarded, &button](double progress) {
        if (!guarded) return;
        guarded->fade.progress = progress;
        // Deletion waits for the event loop, since this runs inside the animation bound to the
        // state. Until then labelFadeOf reports no fade at progress 1, so the button already
        // paints at rest.
        if (progress >= 1) guarded->deleteLater();
        button.update();
    });
}

namespace {

constexpr const char* leadingViewName = "styledButtonLeading";

QWidget* leadingViewOf(const StyledButton& button)
{
    return button.findChild<QWidget*>(QLatin1String(leadingViewName), Qt::FindDirectChildrenOnly);
}

} // namespace

void setLeadingView(StyledButton& button, QWidget& view)
{
    view.setObjectName(QLatin1String(leadingViewName));
    view.setParent(&button);
    button.updateGeometry();
    button.update();
}

double leadingRoomOf(const StyledButton& button)
{
    const QWidget* view = leadingViewOf(button);
    // isHidden asks about the view's own state, so its room still counts while the whole button is
    // off screen. A view 16 wide takes 16 + 6 = 22.
    return view && !view->isHidden() ? view->width() + iconSpacing : 0;
}

std::optional<LabelFade> labelFadeOf(const StyledButton& button)
{
    const auto* state = LabelFadeState::of(button);
    if (!state || state->fade.progress >= 1) return std::nullopt;
    return state->fade;
}

ControlMetrics controlMetrics(ControlSize size)
{
    switch (size) {
    case ControlSize::small: return {12, QFont::Medium, 9, 24, 7};
    case ControlSize::regular: return {13, QFont::Medium, 12, 30, 7};
    case ControlSize::large: return {14, QFont::DemiBold, 16, 38, 7};
    }
    // Reached only by a value outside the enum.
    return {};
}

QFont controlFont(ControlSize size)
{
    const auto metrics = controlMetrics(size);
    QFont font;
    font.setPixelSize(static_cast<int>(metrics.fontSize));
    font.setWeight(metrics.weight);
    return font;
}

ButtonColors PrimaryButtonStyle::colors(bool pressed, bool hovered)
{
    return {pressed ? P::accentPressed : hovered ? P::accentHover : P::accent, P::onAccent, CPal::clear};
}

ButtonColors SecondaryButtonStyle::colors(bool pressed, bool hovered)
{
    return {pressed ? CPal::pressWash : hovered ? CPal::hoverWash : P::raised, P::text1, CPal::border};
}

ButtonColors InkButtonStyle::colors(bool pressed, bool hovered)
{
    return {pressed ? withOpacity(P::text1, 0.78) : hovered ? withOpacity(P::text1, 0.9) : P::text1, P::canvas, CPal::clear};
}

ButtonColors GhostButtonStyle::colors(bool pressed, bool hovered)
{
    return {pressed ? CPal::pressWash : hovered ? CPal::hoverWash : CPal::clear, P::text2, CPal::clear};
}

ButtonColors DestructiveButtonStyle::colors(bool pressed, bool hovered)
{
    return {pressed ? withOpacity(CPal::errorWash, 1.6) : hovered ? withOpacity(CPal::errorWash, 1.3) : CPal::errorWash, P::error,
            withOpacity(P::error, 0.4)};
}

ControlLook styledButtonLook(const StyledButtonBody& body, bool pressed, bool hovered, bool enabled)
{
    // A disabled button ignores the pointer; its fill, ink and border are dimmed together by the
    // opacity below.
    const auto colours = body.colors(pressed, hovered && enabled);
    ControlLook look;
    look.fill = colours.fill;
    look.ink = colours.ink;
    look.border = colours.border;
    look.opacity = enabled ? 1 : disabledOpacity;
    return look;
}

StyledButton::StyledButton(const StyledButtonBody& body, QWidget* parent)
    : ControlButton<QPushButton>(parent)
    , body_(body)
{
    setCursor(Qt::PointingHandCursor);
    // Qt makes push buttons in a dialog auto-default, which would let Return press whichever has
    // the focus.
    setAutoDefault(false);
    followState();
    // `body_` is already set, but this call also derives the font, size policy and look from it.
    setBody(body);
}

void StyledButton::setBody(const StyledButtonBody& body)
{
    body_ = body;
    setFont(controlFont(body_.size));
    setSizePolicy(body_.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    fade().moveTo(lookNow(), std::nullopt);
    updateGeometry();
}

QSize StyledButton::sizeHint() const
{
    const auto metrics = controlMetrics(body_.size);
    const QString label = shownText();
    double width = textAdvance(font(), label);
    if (!icon().isNull()) width += iconSize().width() + (label.isEmpty() ? 0 : iconSpacing);
    if (!leadingSymbol_.empty()) width += leadingSide() + (label.isEmpty() ? 0 : iconSpacing);
    if (!trailingSymbol_.empty()) width += trailingGap_ + trailingSide_;
    // Already includes the gap after the view, and is 0 without one. A regular button with a
    // leading symbol and a label 50.3 wide comes to 50.3 + 11 + 6 + 2 * 12 = 91.3, so 92 by 30.
    width += leadingRoomOf(*this);
    return QSize(whole(width + 2 * metrics.padding), whole(metrics.height));
}

void StyledButton::setLeadingSymbol(std::string symbol)
{
    if (symbol == leadingSymbol_) return;
    leadingSymbol_ = std::move(symbol);
    updateGeometry();
    update();
}

double StyledButton::leadingSide() const
{
    // Rounded to a whole side: a 13-pixel font gives 11.05, so 11, and a 14-pixel font 11.9, so
    // 12.
    return std::round(controlMetrics(body_.size).fontSize * 0.85);
}

void StyledButton::setTrailingSymbol(std::string symbol)
{
    if (symbol == trailingSymbol_) return;
    trailingSymbol_ = std::move(symbol);
    updateGeometry();
    update();
}

void StyledButton::setTrailingSymbolLook(double spacing, double opacity, double side)
{
    // The gap and side count towards the width only while a trailing symbol is set; the opacity
    // matters to painting alone.
    trailingGap_ = spacing;
    trailingOpacity_ = opacity;
    trailingSide_ = side;
    updateGeometry();
    update();
}

// The room for the whole row, not the words alone: paintEvent takes the leading view, icon and
// symbols out of it before eliding the label.
double StyledButton::labelRoom() const
{
    // Cut to the width the button ends at: one that glides wider shows its new words whole on the
    // way, never cut anew on each frame.
    return LayoutMotion::endSizeOf(*this).width() - 2 * controlMetrics(body_.size).padding;
}

QSize StyledButton::minimumSizeHint() const
{
    return sizeHint();
}

void StyledButton::paintEvent(QPaintEvent*)
{
    const auto metrics = controlMetrics(body_.size);
    const auto& look = fade().current();
    QPainter painter(this);
    painter.setOpacity(look.opacity);
    const QRectF bounds(rect());
    paintRoundedBody(painter, bounds, metrics.radius, *this, look.fill, look.border, 1);

    const QRectF inner = bounds.adjusted(metrics.padding, 0, -metrics.padding, 0);
    const QColor ink = resolve(look.ink, *this);
    // Each label is laid out on its own, with its own symbols and in its own room, so one fading
    // out stays as it stood. A leading view stands first in the row, in the room `leading` leaves
    // for it.
    const auto drawRow = [&](const QString& full, const std::string& leadingSymbol, const std::string& trailingSymbol,
                             double opacity, double leading, double room, double drawnWidth) {
        // Each row sets its own opacity, font and pen; restoring them keeps one row's fade from
        // dimming the next row or the focus mark.
        painter.save();
        const bool hasIcon = !icon().isNull() || !leadingSymbol.empty();
        const double iconWidth = !icon().isNull() ? iconSize().width() : leadingSymbol.empty() ? 0 : leadingSide();
        const double trailing = trailingSymbol.empty() ? 0 : trailingGap_ + trailingSide_;
        const double gap = hasIcon && !full.isEmpty() ? iconSpacing : 0;
        // Symbols and gaps may need more than the room there is; the label then gets 0, not a
        // negative width.
        const QString label =
            elidedText(font(), full, Qt::ElideRight, std::max(0.0, room - leading - iconWidth - gap - trailing));
        const double labelWidth = textAdvance(font(), label);
        const double contentWidth = leading + iconWidth + gap + labelWidth + trailing;
        // A row fading out of a button that narrows past it would be cut at the button's sides: it
        // has faded by the time the button is as narrow as the row.
        double seen = opacity;
        // With a row 80 wide from a button 120 wide, a button now at 100 gives (100 - 80) / (120 -
        // 80) = 0.5, and at 80 gives 0. A row that filled its old button has no slack and vanishes
        // at once. The current row passes 0 as `drawnWidth` and skips this.
        if (drawnWidth > bounds.width()) {
            const double slack = drawnWidth - contentWidth;
            seen *= slack > 0 ? std::clamp((bounds.width() - contentWidth) / slack, 0.0, 1.0) : 0.0;
        }
        // setOpacity replaces the painter's opacity rather than multiplying it, so the button's
        // own, such as 0.45 when disabled, is put in again.
        painter.setOpacity(look.opacity * seen);
        const double start = inner.center().x() - contentWidth / 2;
        double x = start + leading;
        if (hasIcon) {
            if (!icon().isNull()) {
                const QRectF iconBox(x, bounds.center().y() - iconSize().height() / 2.0, iconWidth, iconSize().height());
                icon().paint(&painter, iconBox.toAlignedRect());
            } else {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                drawSymbol(painter, leadingSymbol, QRectF(x, bounds.center().y() - iconWidth / 2, iconWidth, iconWidth), ink, 1.3);
                painter.restore();
            }
            x += iconWidth + gap;
        }
        painter.setFont(font());
        painter.setPen(ink);
        // The box runs on to the button's right edge: the label is already elided to its room, and
        // a tighter box could cut it by a rounding error.
        drawKeptText(painter, QRectF(x, bounds.top(), bounds.right() - x, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
        if (!trailingSymbol.empty()) {
            const double after = x + labelWidth + trailingGap_;
            painter.setRenderHint(QPainter::Antialiasing);
            drawSymbol(painter, trailingSymbol, QRectF(after, bounds.center().y() - trailingSide_ / 2, trailingSide_, trailingSide_),
                       withOpacity(ink, trailingOpacity_), 1.3);
        }
        painter.restore();
        // The caller places the leading view here, as the row's start moves with the label's
        // width.
        return start;
    };
    // The old row goes beneath at 1 - progress and the new one over it at progress, so at 0.25
    // they show at 0.75 and 0.25.
    const auto fading = labelFadeOf(*this);
    if (fading)
        drawRow(fading->from, fading->fromLeadingSymbol, fading->fromTrailingSymbol, 1 - fading->progress, fading->fromLeading,
                fading->fromRoom, fading->fromWidth);
    const double leading = leadingRoomOf(*this);
    const double start =
        drawRow(shownText(), leadingSymbol_, trailingSymbol_, fading ? fading->progress : 1, leading, labelRoom(), 0);
    // The leading view stands where the row drawn now leaves its room.
    if (QWidget* view = leading > 0 ? leadingViewOf(*this) : nullptr) {
        const QPoint at(static_cast<int>(std::round(start)), static_cast<int>(std::round((height() - view->height()) / 2.0)));
        // Moving a child asks for a repaint, so a move on every paint could keep the button
        // painting without end.
        if (view->pos() != at) view->move(at);
    }
    if (focusMarkShown()) paintFocusMark(painter, *this, bounds, metrics.radius, look.fill);
}

ControlLook StyledButton::lookNow() const
{
    return styledButtonLook(body_, isDown(), hovered(), looksEnabled(*this));
}

double StyledButton::cornerRadius() const
{
    return controlMetrics(body_.size).radius;
}

void StyledButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) refresh(ControlChange::enabled);
    // sizeHint measures with the button's font, so the layout has to ask again.
    if (event->type() == QEvent::FontChange) updateGeometry();
}

StyledButton* sheetCancelButton(QDialog& sheet, const StyledButtonBody& body, const QString& text)
{
    auto* cancel = new StyledButton(body, &sheet);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setText(text);
    cancel->setAutoDefault(false);
    // Cancel ends the sheet through reject, so the sheet reports the same result as any other
    // rejection.
    QObject::connect(cancel, &QAbstractButton::clicked, &sheet, &QDialog::reject);
    answerEscape(*cancel);
    return cancel;
}

StyledButton* sheetActionButton(QDialog& sheet, const char* name)
{
    auto* action = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, &sheet);
    action->setObjectName(QLatin1String(name));
    action->setAutoDefault(false);
    // Return presses this button as the sheet's default, while auto-default stays off.
    action->setDefault(true);
    return action;
}

void keepWidestWordsWidth(StyledButton& button, std::initializer_list<std::string_view> words)
{
    int widest = 0;
    for (const std::string_view said : words) {
        // A throwaway button with the same body, font and symbols is measured through sizeHint
        // itself, so the result follows any change made there and the real button's text is never
        // touched.
        StyledButton measured(button.body(), nullptr);
        measured.setFont(button.font());
        measured.setLeadingSymbol(button.leadingSymbol());
        measured.setTrailingSymbol(button.trailingSymbol());
        measured.setText(QString::fromUtf8(said.data(), static_cast<qsizetype>(said.size())));
        widest = std::max(widest, measured.sizeHint().width());
    }
    // Words needing 74 and 91 give 91, so the button holds its width as its text switches between
    // them. An empty list sets 0, which lifts any earlier minimum.
    button.setMinimumWidth(widest);
}

} // namespace kestrove::app
