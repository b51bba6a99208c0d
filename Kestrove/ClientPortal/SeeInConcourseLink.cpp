/*
 * Two controls, a text link and a rounded button, that run an asynchronous action and stay busy
 * until it and a one-second wait have ended. A click goes to press, which sets the running flag,
 * marks the control busy and spawns runConcourseControl; that coroutine comes back through
 * finishRunning. The link can swap its own flag for a ConcourseRunning shared with other links,
 * and then follows that flag's signal. Without an executor the press ends at once and the action
 * is not run.
 */
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/ClientPortal/AfreshMotion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"

#include <QPainter>
#include <QPointer>

#include <chrono>

namespace kestrove::app {

namespace {

// Awaits the action and one second more, then ends the running state of whichever control is
// still there.
template <class Control>
Task<void> runConcourseControl(QPointer<Control> control, SeeInConcourseLink::Action action)
{
    // The action is a parameter held in the coroutine's frame, so what it captures outlives the
    // control that started it. If the action throws, the extra second is skipped too, and control
    // still reaches finishRunning below.
    try {
        if (action) co_await action();
        co_await sleepFor(std::chrono::seconds(1));
    } catch (...) {
        // A cancelled wait still ends the running state.
    }
    if (control) control->finishRunning();
}

} // namespace

SeeInConcourseLink::SeeInConcourseLink(double size, QFont::Weight weight, ThemedColor ink, ThemedColor hoverInk,
                                       QWidget* parent)
    : QAbstractButton(parent), ink_(ink), hoverInk_(hoverInk)
{
    // Its words fill it, from edge to edge.
    (new FocusMarkOver(*this, 4))->keepClearOf([this] { return oneLineOfWords(*this, font(), text()); });
    setText(qt(Copy::Concourse::SeeIt::seeInConcourseLink));
    // The arrow only draws that it leaves the app: it is not read.
    setAccessibleName(qt(Copy::Concourse::SeeIt::seeInConcourse));
    setFont(systemFont(size, weight));
    setCursor(Qt::PointingHandCursor);
    readAsLink(*this);
    connect(this, &QAbstractButton::clicked, this, [this] { press(); });
}

void ConcourseRunning::setRunning(bool running)
{
    // Signals real changes only, so the links that listen are not told twice of the same state.
    if (running == running_) return;
    running_ = running;
    emit runningChanged();
}

// After this, running() reads the shared flag. When one link is pressed, runningChanged marks the
// other links on that flag busy as well, and their own press returns early until it clears.
void SeeInConcourseLink::setSharedRunning(std::shared_ptr<ConcourseRunning> shared)
{
    shared_ = std::move(shared);
    if (!shared_) return;
    connect(shared_.get(), &ConcourseRunning::runningChanged, this, [this] { setBusy(*this, running()); });
    // The flag may already be set when this link joins, and no signal would come for that.
    setBusy(*this, running());
}

void SeeInConcourseLink::press()
{
    if (running()) return;
    // The flag is set before the task is spawned, so a second click that arrives meanwhile stops
    // at the test above.
    if (shared_)
        shared_->setRunning(true);
    else
        running_ = true;
    setBusy(*this, true);
    if (!executor_) return finishRunning();
    spawn<void>(executor_, runConcourseControl(QPointer<SeeInConcourseLink>(this), action_));
}

void SeeInConcourseLink::finishRunning()
{
    if (shared_)
        shared_->setRunning(false);
    else
        running_ = false;
    setBusy(*this, false);
}

QSize SeeInConcourseLink::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
}

void SeeInConcourseLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Busy under the keyboard while its sheet sends, it is as unavailable as when disabled.
    if (!looksEnabled(*this)) painter.setOpacity(0.45);
    painter.setFont(font());
    painter.setPen(resolve(mix(ink_, hoverInk_, hoverLevel_), *this));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void SeeInConcourseLink::setHovering(bool hovering)
{
    if (hovering_ == hovering) return;
    hovering_ = hovering;
    QPointer<SeeInConcourseLink> guarded(this);
    // The motion is given the present level as its start. A pointer that leaves at 0.4 asks for
    // 0.4 to 0, so the ink does not jump to the full hover colour first.
    animateAfresh(hoverMotion_, *this, Animation::quick(), hoverLevel_, hovering ? 1 : 0, [guarded](double level) {
        if (!guarded) return;
        guarded->hoverLevel_ = level;
        guarded->update();
    });
}

void SeeInConcourseLink::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void SeeInConcourseLink::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

SeeInConcourseButton::SeeInConcourseButton(QWidget* parent) : QAbstractButton(parent)
{
    new FocusMarkOver(*this, 7);
    setText(qt(Copy::Concourse::SeeIt::seeInConcourse));
    setAccessibleName(text());
    setFont(systemFont(13, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { press(); });
}

void SeeInConcourseButton::press()
{
    if (running_) return;
    running_ = true;
    setBusy(*this, true);
    if (!executor_) return finishRunning();
    spawn<void>(executor_, runConcourseControl(QPointer<SeeInConcourseButton>(this), action_));
}

void SeeInConcourseButton::finishRunning()
{
    running_ = false;
    setBusy(*this, false);
}

QSize SeeInConcourseButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Left margin 12, arch 14, gap 7, words, right margin 12. Words 100 wide give 145; paintEvent
    // starts them at 33 and has 112 for them, which leaves the right margin of 12. Change these
    // numbers here and in paintEvent together.
    return {12 + 14 + 7 + metrics.horizontalAdvance(text()) + 12, 28};
}

void SeeInConcourseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(Tokens::Palette::raised, *this));
    painter.drawRoundedRect(QRectF(rect()), 7, 7);
    const QColor ink = resolve(Tokens::Palette::text1, *this);
    // The arch is centred by height: at the hinted 28 it stands 7 from the top.
    drawSymbol(painter, "ConcourseArch", QRectF(12, (height() - 14) / 2.0, 14, 14), ink);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRectF(12 + 14 + 7, 0, width() - 33, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace kestrove::app
