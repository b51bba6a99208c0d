#include "Kestrove/Controls/SheetHeight.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

SheetHeight::SheetHeight(QWidget& sheet, int width, LayoutMotionOptions options)
    : QObject(&sheet), sheet_(sheet), width_(width), motion_(new LayoutMotion(sheet, std::move(options)))
{
    sheet.installEventFilter(this);
    // The sheet's layout waits while its height moves, and once told of a change hears no more of
    // its parts: it is measured again as the height rests, and on the way once it has gone deaf.
    connect(motion_, &LayoutMotion::resized, this, [this] {
        if (!motion_->playing() || deaf_) measureLater();
    });
}

void SheetHeight::change(const std::function<void()>& change, const Animation& curve)
{
    if (changing_) {
        change();
        return;
    }
    changing_ = true;
    motion_->play(curve, [&] {
        change();
        fit();
    });
    changing_ = false;
}

void SheetHeight::fit()
{
    QLayout* layout = sheet_.layout();
    if (fitting_ || !layout) return;
    fitting_ = true;
    // Parts that changed tell their layouts on a later turn; that news is delivered before measuring.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    settleInside();
    layout->activate();
    if (width_ > 0) sheet_.setFixedWidth(width_);
    deaf_ = false;
    fitted_ = wanted(*layout);
    sheet_.setFixedHeight(fitted_);
    fitting_ = false;
}

int SheetHeight::wanted(const QLayout& layout) const
{
    const int width = width_ > 0 ? width_ : sheet_.width();
    const int height = layout.hasHeightForWidth() ? layout.totalHeightForWidth(width) : layout.totalSizeHint().height();
    return std::max(height, layout.totalMinimumSize().height());
}

bool SheetHeight::movesInside() const
{
    const auto inside = sheet_.findChildren<QWidget*>();
    if (std::any_of(inside.begin(), inside.end(),
                    [](const QWidget* widget) { return motionLookOf(*widget) != MotionLook{}; }))
        return true;
    const auto motions = sheet_.findChildren<LayoutMotion*>();
    return std::any_of(motions.begin(), motions.end(),
                       [this](const LayoutMotion* motion) { return motion != motion_ && motion->playing(); });
}

bool SheetHeight::changesHeight()
{
    QLayout* layout = sheet_.layout();
    if (!layout) return false;
    if (wanted(*layout) != sheet_.height()) return true;
    // A part that changed may tell its layouts only after the sheet hears of it. Its own layout
    // stays as it was drawn.
    settleInside();
    return wanted(*layout) != sheet_.height();
}

void SheetHeight::settleInside()
{
    // A layout that changes tells the one above it only as it is laid out, a level a turn (news
    // posted while posted news is delivered waits for the next turn): each inside the sheet is laid
    // out now, the deepest first, so that the next above measures it as it stands.
    const auto inside = sheet_.findChildren<QWidget*>();
    for (auto at = inside.rbegin(); at != inside.rend(); ++at)
        if (QLayout* layout = (*at)->layout(); layout && (*at)->window() == &sheet_) layout->activate();
}

void SheetHeight::heardWhileMoving()
{
    // Its layout is held on the way, but measures what it holds as that now stands.
    QLayout* layout = sheet_.layout();
    if (!layout) return;
    deaf_ = wanted(*layout) == fitted_;
    if (!deaf_) change([] {});
}

void SheetHeight::measureLater()
{
    if (measureQueued_) return;
    measureQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { measureQueued(); }, Qt::QueuedConnection);
}

void SheetHeight::measureQueued()
{
    measureQueued_ = false;
    if (fitting_ || changing_ || !sheet_.isVisible()) return;
    if (motion_->playing()) {
        if (deaf_) heardWhileMoving();
        return;
    }
    deaf_ = false;
    if (changesHeight()) change([] {});
}

bool SheetHeight::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the sheet's layout acts on it, while everything still stands where it was drawn.
    // A change measures the sheet once all inside it has settled, its own layout too (a field whose
    // text wraps grows only then), which ends what moves inside: while something does (a glide of
    // rows, a cross-fade), a request that leaves the height as it is plays nothing.
    if (watched != &sheet_ || event->type() != QEvent::LayoutRequest || fitting_ || changing_)
        return QObject::eventFilter(watched, event);
    if (motion_->playing())
        heardWhileMoving();
    else if (!sheet_.isVisible() || !movesInside() || changesHeight())
        change([] {});
    return QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
