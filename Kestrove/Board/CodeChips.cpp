/*
 * Draws small rounded chips that act on a press: one copies a name and shows a confirmation for a
 * moment, the other opens an address. CodeChip owns the look through two levels between 0 and 1,
 * one for hover and one for the confirmation; they ease separately, and painting reads them to
 * blend colours and cross-fade two layers. Both subclasses pass it an empty action and connect
 * their own handler to the click. After a copy, a spawned wait ends the confirmation, and a
 * running count tells the latest wait from earlier ones.
 */
#include "Kestrove/Board/CodeChips.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <chrono>
#include <cmath>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;
} // namespace

std::string branchChipHelp(std::string_view name, bool copied)
{
    if (copied) return std::string(Copy::History::copied);
    return std::string(Copy::History::copyBranchName) + ": " + std::string(name);
}

std::string branchChipSpoken(std::string_view name)
{
    return std::string(Copy::History::copyBranchName) + ", " + std::string(name);
}

std::string pullRequestChipHelp(std::string_view address)
{
    return std::string(Copy::History::openOnGitHub) + ": " + std::string(address);
}

std::string pullRequestChipSpoken(std::string_view address)
{
    return Copy::History::pullRequestLabel(address) + ", " + std::string(Copy::History::openOnGitHub);
}

namespace {

QFont codeChipFont() { return systemFont(11, QFont::Normal, FontDesign::monospaced); }
constexpr double codeChipSymbolSize = 10;
constexpr double codeChipActionSize = 9;
constexpr double codeChipCheckSize = 9.5;

// Blends each channel, alpha included, in a straight line: level 0 gives `from`, level 1 gives
// `to`, and a channel going from 0.2 to 0.6 stands at 0.4 when the level is 0.5.
QColor codeChipMix(const QColor& from, const QColor& to, double level)
{
    const auto mix = [level](double a, double b) { return static_cast<float>(a + (b - a) * level); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace

// A chip built with a confirmation starts at level 1 and shows it at once, without a fade.
CodeChip::CodeChip(std::string symbol, std::string label, std::string actionSymbol,
                   std::optional<std::string> confirmation, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), label_(std::move(label)),
      actionSymbol_(std::move(actionSymbol)), confirmation_(std::move(confirmation)), action_(std::move(action)),
      confirmationLevel_(confirmation_ ? 1 : 0), drawnConfirmation_(confirmation_)
{
    new FocusMarkOver(*this, 6);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hoverMotion_ = new QObject(this);
    confirmationMotion_ = new QObject(this);
    // The action is read at the press, and an empty one is skipped, so a subclass that passes none
    // can still connect a handler of its own.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
    showWords();
}

void CodeChip::showWords()
{
    // A single '&' would mark a shortcut key.
    setText(qt(confirmation_.value_or(label_)).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

CodeChip::~CodeChip() = default;

// The words to draw are replaced only when a confirmation begins. When one ends they stay until
// the fade reaches 0, since painting still needs them on the way down.
void CodeChip::setConfirmation(std::optional<std::string> confirmation)
{
    if (confirmation == confirmation_) return;
    const bool shows = confirmation.has_value();
    confirmation_ = std::move(confirmation);
    if (shows) drawnConfirmation_ = confirmation_;
    showWords();
    QPointer<CodeChip> self(this);
    // The callback looks at the confirmation again when it runs: if a new one has been set by
    // then, its words must not be cleared.
    ease(*confirmationMotion_, &CodeChip::confirmationLevel_, shows ? 1 : 0, [self] {
        if (self && !self->confirmation_) self->drawnConfirmation_.reset();
    });
}

// Starts from the level's present value, so a hover that ends at 0.4 eases from 0.4 to 0 without a
// jump. Stopping goes by owner, which is why each level needs its own: with a shared one, a hover
// change would stop the confirmation's fade halfway.
void CodeChip::ease(QObject& owner, double CodeChip::*level, double to, std::function<void()> done)
{
    QPointer<CodeChip> self(this);
    stopAnimations(owner);
    animate(
        &owner, motion(Animation::gentle(), reducesMotion()), 0, this->*level, to,
        [self, level](double value) {
            if (!self) return;
            self->*level = value;
            self->update();
        },
        std::move(done));
}

// Rounded up to a whole point so that the text fits: an advance of 87.3 gives 88, while one of 300
// is held at 220.
double CodeChip::labelWidth() const
{
    return std::min(labelMaxWidth, std::ceil(QFontMetricsF(codeChipFont()).horizontalAdvance(qt(label_))));
}

QString CodeChip::shownLabel() const
{
    return QFontMetricsF(codeChipFont()).elidedText(qt(label_), Qt::ElideMiddle, labelWidth());
}

// Measured from the label alone, so the chip keeps its size while a confirmation shows. The fixed
// parts add up to 8 + 10 + 5 + 5 + 9 + 8 = 45, which makes a label of 100 a chip 145 wide and caps
// the chip at 265.
QSize CodeChip::sizeHint() const
{
    const double width = padding + codeChipSymbolSize + spacing + labelWidth() + spacing + codeChipActionSize + padding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(height)};
}

void CodeChip::setHovering(bool hovering)
{
    if (hovering == hovering_) return;
    hovering_ = hovering;
    ease(*hoverMotion_, &CodeChip::hoverLevel_, hovering ? 1 : 0);
}

void CodeChip::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void CodeChip::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

// Uses the same radius of 6 as the painted background, so a press in the cut-off corners does not
// count.
bool CodeChip::hitButton(const QPoint& position) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    return shape.contains(position);
}

void CodeChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double level = hoverLevel_;
    const QRectF frame(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(codeChipMix(resolve(P::lineSoft, *this), resolve(P::pressed, *this), level));
    painter.drawRoundedRect(frame, 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(codeChipMix(resolve(P::line, *this), resolve(P::lineStrong, *this), level), 1));
    // A pen 1 wide straddles its path. Moving the path in by half a point keeps the whole stroke
    // inside the widget, and the radius shrinks by the same half to stay parallel to the fill.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);

    const double mid = frame.height() / 2;
    // The label layer fades out exactly as the confirmation fades in: at level 0.25 they are drawn
    // at 0.75 and 0.25. The background and border above stay fully opaque.
    painter.setOpacity(1 - confirmationLevel_);
    double x = padding;
    drawSymbol(painter, symbol_, QRectF(x, mid - codeChipSymbolSize / 2, codeChipSymbolSize, codeChipSymbolSize),
               codeChipMix(resolve(P::text3, *this), resolve(P::text2, *this), level), 1.3);
    x += codeChipSymbolSize + spacing;
    painter.setFont(codeChipFont());
    painter.setPen(resolve(P::text1, *this));
    painter.drawText(QRectF(x, 0, labelWidth() + 1, frame.height()), Qt::AlignLeft | Qt::AlignVCenter, shownLabel());
    x += labelWidth() + spacing;
    drawSymbol(painter, actionSymbol_, QRectF(x, mid - codeChipActionSize / 2, codeChipActionSize, codeChipActionSize),
               codeChipMix(resolve(P::text2, *this), resolve(P::text1, *this), level), 1.3);

    // At level 0 the label layer is the whole picture, so nothing more is drawn.
    if (confirmationLevel_ <= 0 || !drawnConfirmation_) return;
    painter.setOpacity(confirmationLevel_);
    const QString text = qt(*drawnConfirmation_);
    const double textWidth = QFontMetricsF(codeChipFont()).horizontalAdvance(text);
    const double total = codeChipCheckSize + spacing + textWidth;
    // Check and words are centred as one group. In a chip 145 wide, words of 40 make a total of
    // 9.5 + 5 + 40 = 54.5, so the check starts at 45.25. These words are not shortened to fit.
    double start = (frame.width() - total) / 2;
    drawSymbol(painter, "checkmark", QRectF(start, mid - codeChipCheckSize / 2, codeChipCheckSize, codeChipCheckSize),
               resolve(toneColor(Tone::positive), *this), 1.6);
    start += codeChipCheckSize + spacing;
    painter.setPen(resolve(P::text1, *this));
    painter.drawText(QRectF(start, 0, textWidth + 1, frame.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// ---- Branch chip

namespace {

// Runs to its end even when cancelled: the chip never stays "Copied".
Task<void> branchChipResetAfter(QPointer<BranchButton> chip, Duration wait, std::function<void()> reset)
{
    co_await sleepIgnoringCancellation(wait);
    // The chip may have been destroyed during the wait; the guarded pointer is null then and the
    // reset is dropped.
    if (chip) reset();
}

} // namespace

// The base copies the name before the member moves it away. Bases are initialised before members,
// so the label never sees a moved-from string.
BranchButton::BranchButton(std::string name, QWidget* parent)
    : CodeChip("arrow.triangle.branch", name, "doc.on.doc", std::nullopt, {}, parent), name_(std::move(name))
{
    connect(this, &QAbstractButton::clicked, this, [this] { copy(); });
    setToolTip(qt(branchChipHelp(name_, false)));
    setAccessibleName(qt(branchChipSpoken(name_)));
}

// Keeps flag, confirmation and tooltip in step, so change the copied state only through here. The
// accessible name is left alone.
void BranchButton::setCopied(bool copied)
{
    copied_ = copied;
    setConfirmation(copied ? std::optional(std::string(Copy::History::copied)) : std::nullopt);
    setToolTip(qt(branchChipHelp(name_, copied)));
}

void BranchButton::copy()
{
    Clipboard::copyPlainText(name_);
    setCopied(true);
    // The chip's name stays what a press does; the confirmation it shows is heard as it comes.
    announce(this, qt(Copy::History::copied));
    QPointer<BranchButton> self(this);
    const auto wait = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(confirmationSeconds));
    // A later copy starts its own wait; an earlier wait must not clear the newer confirmation.
    const auto copy = ++copies_;
    // With presses at 0 s and 1 s, the first wait ends at 1.6 s holding count 1 while the chip is
    // at 2, so it does nothing; the second ends at 2.6 s and clears the confirmation.
    reset_ = spawn(motionExecutor(*this), branchChipResetAfter(self, wait, [self, copy] {
                       if (self && self->copies_ == copy) self->setCopied(false);
                   }));
}

// ---- Pull-request chip

PullRequestButton::PullRequestButton(std::string address, QWidget* parent)
    : CodeChip("arrow.triangle.pull", Copy::History::pullRequestLabel(address), "arrow.up.right", std::nullopt,
               {}, parent),
      address_(std::move(address))
{
    // Exactly the address given, and only through the safe opener: anything but an http or https
    // address with a host leaves the click without effect.
    connect(this, &QAbstractButton::clicked, this, [this] { openLink(address_); });
    setToolTip(qt(pullRequestChipHelp(address_)));
    setAccessibleName(qt(pullRequestChipSpoken(address_)));
    readAsLink(*this);
}

} // namespace kestrove::app
