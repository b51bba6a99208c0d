#include "Kestrove/Views/FirstFit.h"

#include "Kestrove/Platform/FocusHandOn.h"

#include <QEvent>
#include <QLayout>

#include <algorithm>
#include <optional>

namespace kestrove::app {

namespace {

// What a layout would give the widget: its size hint within its own minimum and maximum (a widget
// of fixed size and no layout has no hint of its own).
QSize idealSizeOf(const QWidget& widget)
{
    const QSize hint = widget.sizeHint().expandedTo(widget.minimumSizeHint());
    return hint.boundedTo(widget.maximumSize()).expandedTo(widget.minimumSize()).expandedTo(QSize(0, 0));
}

QSize smallestSizeOf(const QWidget& widget)
{
    return widget.minimumSizeHint().expandedTo(widget.minimumSize()).expandedTo(QSize(0, 0));
}

} // namespace

int firstFittingIndex(const std::vector<QSize>& ideals, QSize room, Qt::Orientations axes)
{
    for (std::size_t i = 0; i < ideals.size(); ++i) {
        const bool fitsAcross = !(axes & Qt::Horizontal) || ideals[i].width() <= room.width();
        const bool fitsDown = !(axes & Qt::Vertical) || ideals[i].height() <= room.height();
        if (fitsAcross && fitsDown) return static_cast<int>(i);
    }
    return static_cast<int>(ideals.size()) - 1;
}

FirstFit::FirstFit(Qt::Orientations axes, QWidget* parent) : QWidget(parent), axes_(axes) {}

void FirstFit::addArrangement(QWidget* arrangement)
{
    arrangement->setParent(this);
    arrangement->hide();
    arrangements_.push_back(arrangement);
    arrange();
    updateGeometry();
}

void FirstFit::addArrangement(QLayout* arrangement)
{
    auto* holder = new QWidget;
    holder->setLayout(arrangement);
    addArrangement(holder);
}

QWidget* FirstFit::arrangement(int index) const
{
    if (index < 0 || index >= count()) return nullptr;
    return arrangements_[static_cast<std::size_t>(index)];
}

int FirstFit::choose(QSize room) const
{
    std::vector<QSize> ideals;
    ideals.reserve(arrangements_.size());
    for (const QWidget* arrangement : arrangements_) ideals.push_back(idealSizeOf(*arrangement));
    return firstFittingIndex(ideals, room, axes_);
}

QSize FirstFit::sizeHint() const
{
    return arrangements_.empty() ? QSize(0, 0) : idealSizeOf(*arrangements_.front());
}

QSize FirstFit::minimumSizeHint() const
{
    return arrangements_.empty() ? QSize(0, 0) : smallestSizeOf(*arrangements_.back());
}

bool FirstFit::hasHeightForWidth() const
{
    // Only a choice by width leaves the height to follow from it.
    return axes_ == Qt::Horizontal && !arrangements_.empty();
}

int FirstFit::heightForWidth(int width) const
{
    const QWidget* chosen = arrangement(choose(QSize(width, QWIDGETSIZE_MAX)));
    if (!chosen) return -1;
    return chosen->hasHeightForWidth() ? chosen->heightForWidth(width) : idealSizeOf(*chosen).height();
}

bool FirstFit::event(QEvent* event)
{
    // An arrangement's ideal size changed.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

void FirstFit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void FirstFit::arrange()
{
    const int chosen = choose(size());
    // The arrangements show the same controls laid out otherwise: the keyboard on one in the
    // arrangement that goes moves to the one in its place in the arrangement that shows, rather
    // than on to whatever follows.
    QWidget* leaving = current_ != chosen ? arrangement(current_) : nullptr;
    std::optional<std::size_t> place;
    if (leaving && holdsFocus(*leaving)) {
        const auto held = focusablesIn(*leaving);
        const auto at = std::find(held.begin(), held.end(), leaving->window()->focusWidget());
        place = static_cast<std::size_t>(at == held.end() ? 0 : at - held.begin());
    }
    if (QWidget* shown = arrangement(chosen)) {
        shown->setGeometry(rect());
        shown->setVisible(true);
        if (place) passFocusOn(*leaving, {shown}, *place);
    }
    for (int i = 0; i < count(); ++i)
        if (i != chosen) arrangement(i)->setVisible(false);
    current_ = chosen;
}

} // namespace kestrove::app
