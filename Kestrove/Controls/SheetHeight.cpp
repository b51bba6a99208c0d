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
    layout->activate();
    if (width_ > 0) sheet_.setFixedWidth(width_);
    sheet_.setFixedHeight(wanted(*layout));
    fitting_ = false;
}

int SheetHeight::wanted(const QLayout& layout) const
{
    const int width = width_ > 0 ? width_ : sheet_.width();
    const int height = layout.hasHeightForWidth() ? layout.totalHeightForWidth(width) : layout.totalSizeHint().height();
    return std::max(height, layout.totalMinimumSize().height());
}

bool SheetHeight::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the sheet's layout acts on it, while everything still stands where it was drawn.
    if (watched == &sheet_ && event->type() == QEvent::LayoutRequest && !fitting_ && !changing_ &&
        !motion_->playing())
        change([] {});
    return QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
