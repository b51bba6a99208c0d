/*
 * Lays out and paints the key bar: an optional note above four buttons, each an outlined key cap
 * followed by its title. A click on a button calls one run action with the AppModel. setContent
 * changes the note and the undo button in place, so the buttons live as long as the bar does.
 */
#include "Kestrove/ReviewRun/ReviewRunKeys.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace Palette = Tokens::Palette;

namespace {

QFont capFont() { return systemFont(11, QFont::Normal, FontDesign::monospaced); }
QFont titleFont() { return systemFont(12); }
constexpr double capPadding = 6, gap = 8, capHeight = 18;

} // namespace

// The painted cap and the key told to assistive tools both come from the one keys string, so they
// cannot drift apart.
KeyCapButton::KeyCapButton(std::string keys, std::string title, QWidget* parent)
    : QAbstractButton(parent), keys_(qt(platformKeyNames(keys)))
{
    setText(qt(title));
    setAccessibleName(qt(title));
    // The run window's key handling binds the key its cap paints.
    tellKey(*this, keySequenceOf(keys));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize KeyCapButton::sizeHint() const
{
    // Has to add up the same parts paintEvent lays out. The title starts there 1 point past the
    // cap and the gap, which the extra 1 below makes room for.
    const double width = QFontMetricsF(capFont()).horizontalAdvance(keys_) + 2 * capPadding + gap +
                         QFontMetricsF(titleFont()).horizontalAdvance(text());
    return {static_cast<int>(std::ceil(width)) + 1, 22};
}

void KeyCapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Holds for everything drawn after it, so the cap and the title dim together.
    if (!isEnabled()) painter.setOpacity(0.45);
    const QFontMetricsF caps(capFont());
    const double capWidth = caps.horizontalAdvance(keys_) + 2 * capPadding;
    // At the hinted height of 22 the cap runs from 2.5 to 19.5, and its 1-point outline fills
    // exactly 2 to 20, the 18 of capHeight.
    const QRectF cap(0.5, (height() - capHeight) / 2 + 0.5, capWidth, capHeight - 1);
    painter.setPen(QPen(resolve(Palette::lineStrong, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cap, 4, 4);
    painter.setFont(capFont());
    painter.setPen(resolve(Palette::text2, *this));
    painter.drawText(cap, Qt::AlignCenter, keys_);
    painter.setFont(titleFont());
    painter.setPen(resolve(isDown() ? Palette::text2 : Palette::text3, *this));
    painter.drawText(QRectF(capWidth + 1 + gap, 0, width() - capWidth - gap, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

ReviewRunKeys::ReviewRunKeys(AppModel& model, std::optional<std::string> note, bool canUndo, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reviewRunKeys"));
    setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(56, 14, 56, 20);
    auto* column = new QVBoxLayout();
    column->setSpacing(12);
    outer->addLayout(column, 1);
    outer->addStretch(0);
    note_ = new ThemedLabel(QString(), Palette::text3, this);
    note_->setFont(systemFont(12));
    note_->setWordWrap(true);
    // 688, which is 800 less the 56-point margin on either side.
    note_->setMaximumWidth(800 - 112);
    column->addWidget(note_);
    auto* row = new QHBoxLayout();
    row->setSpacing(24);
    column->addLayout(row);
    skip_ = new KeyCapButton("\u2192", std::string(Copy::ReviewRun::skipForNow), this);
    undo_ = new KeyCapButton("\u2318Z", std::string(Copy::ReviewRun::undoLast), this);
    open_ = new KeyCapButton("\u2318O", std::string(Copy::ReviewRun::openTask), this);
    leave_ = new KeyCapButton("Esc", std::string(Copy::ReviewRun::leaveRun), this);
    for (auto* button : {skip_, undo_, open_, leave_}) row->addWidget(button);
    row->addStretch(1);
    // Turns null when the model is destroyed, so a click that comes after that does nothing.
    QPointer<AppModel> owner(&model);
    // Wraps a plain action function as a slot that holds the guarded pointer by value, and so
    // outlives this constructor.
    const auto on = [owner](void (*action)(AppModel&)) {
        return [owner, action] {
            if (owner) action(*owner);
        };
    };
    connect(skip_, &QAbstractButton::clicked, this, on(&skipReviewRunStop));
    connect(undo_, &QAbstractButton::clicked, this, on(&takeBackReviewRunStop));
    connect(open_, &QAbstractButton::clicked, this, on(&openReviewRunTask));
    connect(leave_, &QAbstractButton::clicked, this, on(&leaveReviewRun));
    // Needs note_ and undo_, so it comes after both are made.
    setContent(std::move(note), canUndo);
}

// isHidden tells whether the label itself was hidden, not whether it is on screen, so a note is
// found even before the bar is shown.
ThemedLabel* ReviewRunKeys::note() const noexcept { return note_->isHidden() ? nullptr : note_; }

void ReviewRunKeys::setContent(std::optional<std::string> note, bool canUndo)
{
    note_->setText(note ? qt(*note) : QString());
    // Only a missing note hides the label, and the layout then closes its space; an empty string
    // still counts as a note.
    note_->setHidden(!note);
    // Undone back to the first, it stays under the keyboard that pressed it.
    setBusy(*undo_, false, canUndo);
}

void ReviewRunKeys::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Palette::canvas, *this));
    // The rule keeps to the layout's side margins. On a bar narrower than 112 its width stops at
    // 0: at 100 it would otherwise be -12.
    painter.fillRect(QRectF(56, 0, std::max(0, width() - 112), 1), resolve(Palette::line, *this));
}

} // namespace kestrove::app
