#include "Kestrove/TaskPage/PlanRowList.h"

#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

PlanRowList::PlanRowList(QVBoxLayout& layout, int offset, ShiftFade fade)
    : layout_(layout), offset_(offset), fade_(fade)
{
}

void PlanRowList::sync(const std::vector<std::int64_t>& keys, const Make& make, bool animated)
{
    std::vector<std::pair<std::int64_t, QPointer<QWidget>>> next;
    next.reserve(keys.size());
    for (const auto key : keys) {
        const auto found = std::find_if(rows_.begin(), rows_.end(), [key](const auto& row) { return row.first == key; });
        if (found != rows_.end() && found->second) {
            next.emplace_back(key, found->second);
            found->second = nullptr;
            continue;
        }
        QWidget* made = make(key);
        next.emplace_back(key, made);
        if (animated) fade_.insert(*made, Animation::gentle());
    }
    // What went fades out where it stood; the rows after it close up once it is gone.
    for (auto& [key, view] : rows_) {
        if (!view) continue;
        QPointer<QWidget> going = view;
        leaving_.push_back(going);
        view->setEnabled(false);
        QPointer<QWidget> holder = layout_.parentWidget();
        fade_.remove(*view, Animation::gentle(), [this, going, holder] {
            if (going) going->deleteLater();
            // The list lives as long as the widget that holds its rows.
            if (!holder) return;
            leaving_.erase(std::remove(leaving_.begin(), leaving_.end(), going), leaving_.end());
            if (left) left();
        });
    }
    rows_ = std::move(next);
    leaving_.erase(std::remove_if(leaving_.begin(), leaving_.end(), [](const auto& view) { return view.isNull(); }),
                   leaving_.end());
    // Shown rows in the keys' order; a leaving row keeps its place among them as far as it can.
    int index = offset_;
    for (auto& [key, view] : rows_) {
        if (!view) continue;
        if (layout_.indexOf(view) != index) {
            layout_.removeWidget(view);
            layout_.insertWidget(index, view);
        }
        view->show();
        ++index;
    }
}

QWidget* PlanRowList::row(std::int64_t key) const
{
    for (const auto& [rowKey, view] : rows_)
        if (rowKey == key) return view;
    return nullptr;
}

std::vector<std::int64_t> PlanRowList::keys() const
{
    std::vector<std::int64_t> keys;
    for (const auto& [key, view] : rows_)
        if (view) keys.push_back(key);
    return keys;
}

std::size_t PlanRowList::leaving() const
{
    return static_cast<std::size_t>(
        std::count_if(leaving_.begin(), leaving_.end(), [](const auto& view) { return !view.isNull(); }));
}

} // namespace kestrove::app
