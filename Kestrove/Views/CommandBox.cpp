#include "Kestrove/Views/CommandBox.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgentContext.h"
#include "KestroveKit/Design/Tokens.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr int boxPadding = 10;
constexpr double boxRadius = 8;
constexpr int buttonSide = 18;
constexpr int buttonGap = 8;

} // namespace

CommandBoxFace commandBoxFace(bool copied)
{
    namespace C = Copy::AgentContext;
    if (copied) return {"checkmark", true, std::string(C::copied)};
    return {"doc.on.doc", false, std::string(C::copyCommand)};
}

CommandBox::CommandBox(std::string text, bool copyable, std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), executor_(std::move(executor))
{
    setObjectName(QStringLiteral("commandBox"));
    // Shown as written: a command is never translated.
    auto* label = new ThemedLabel(qt(text_), P::text1, this);
    label->setObjectName(QStringLiteral("commandText"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(11, QFont::Normal, FontDesign::monospaced));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_ = label;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (!copyable) return;

    auto* button = new IconButton(IconButtonStyle{buttonSide}, this);
    button->setObjectName(QStringLiteral("commandCopy"));
    button->setToolTip(qt(Copy::AgentContext::copy));
    // While copied its name says so; "Copy" after it would be a second state.
    AccessibleActions::on(*button).helpUntoldWhile([this] { return copied_; });
    button->setGlyph([this](QPainter& painter, const QRectF& box, const QColor&) {
        const QRectF glyph(box.center().x() - 5.5, box.center().y() - 5.5, 11, 11);
        const auto drawFace = [&](bool copied, double opacity) {
            if (opacity <= 0) return;
            const CommandBoxFace face = commandBoxFace(copied);
            painter.save();
            painter.setOpacity(painter.opacity() * opacity);
            drawSymbol(painter, face.symbol, glyph, resolve(face.positive ? P::positive : P::text2, *this), 1.2);
            painter.restore();
        };
        // The symbol left fades out as the new one fades in, in the same place.
        drawFace(!copied_, 1 - faceShown_);
        drawFace(copied_, faceShown_);
    });
    connect(button, &QAbstractButton::clicked, this, [this] { copy(); });
    button_ = button;
    setCopied(false);
}

// Laid out by hand: a wrapping label measured by a layout asks for the height of a narrower one.
int CommandBox::textWidth(int width) const
{
    return std::max(1, width - 2 * boxPadding - (button_ ? buttonSide + buttonGap : 0));
}

bool CommandBox::hasHeightForWidth() const
{
    return true;
}

int CommandBox::heightForWidth(int width) const
{
    return 2 * boxPadding + std::max(label_->heightForWidth(textWidth(width)), button_ ? buttonSide : 0);
}

QSize CommandBox::sizeHint() const
{
    constexpr int idealWidth = 360;
    return {idealWidth, heightForWidth(idealWidth)};
}

QSize CommandBox::minimumSizeHint() const
{
    // One line: the height a width gives comes from heightForWidth.
    constexpr int narrowest = 120;
    return {narrowest, 2 * boxPadding + std::max(label_->fontMetrics().height(), button_ ? buttonSide : 0)};
}

void CommandBox::resizeEvent(QResizeEvent*)
{
    const int text = textWidth(width());
    label_->setGeometry(boxPadding, boxPadding, text, std::max(1, height() - 2 * boxPadding));
    if (button_) button_->setGeometry(width() - boxPadding - buttonSide, boxPadding, buttonSide, buttonSide);
}

void CommandBox::copy()
{
    Clipboard::copyPlainText(text_);
    setCopied(true);
    if (executor_) spawn(executor_, resetLater(QPointer<CommandBox>(this)));
}

Task<void> CommandBox::resetLater(QPointer<CommandBox> box)
{
    // A cancelled wait resets at once; a box that went meanwhile is left alone.
    co_await sleepIgnoringCancellation(std::chrono::milliseconds(1600));
    if (box) box->setCopied(false);
}

void CommandBox::setCopyName(std::string name)
{
    copyName_ = std::move(name);
    setCopied(copied_);
}

void CommandBox::setCopied(bool copied)
{
    const bool changed = copied != copied_;
    copied_ = copied;
    if (!button_) return;
    button_->setAccessibleName(qt(!copied_ && !copyName_.empty() ? copyName_ : commandBoxFace(copied_).accessibleName));
    if (!changed) return;
    // The symbol is replaced with a short cross-fade, on the copy's curve or the release's; one
    // that turns back mid-fade goes on from where it is drawn.
    const Animation& animation = motion(copied ? Animation::brisk() : Animation::quick(), reducesMotion());
    stopAnimations(*this);
    animate(this, animation, 0, 1 - faceShown_, 1, [this](double shown) {
        faceShown_ = shown;
        button_->update();
    });
}

void CommandBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath well;
    well.addRoundedRect(frame, boxRadius, boxRadius);
    painter.fillPath(well, resolve(P::sunken, *this));
    painter.setPen(QPen(resolve(P::line, *this), 1));
    painter.drawPath(well);
}

} // namespace kestrove::app
