#pragma once

// A segmented picker: a few choices side by side in one rounded track, the chosen one on a raised
// pill. It holds the choice it is given and reports a click through `select`; the owner decides.

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class SegmentedPicker final : public QWidget {
public:
    // `title` names the picker for accessibility only.
    SegmentedPicker(const QString& title, const QStringList& options, int selected, std::function<void(int)> select,
                    QWidget* parent = nullptr);

    int selected() const noexcept { return selected_; }
    void setSelected(int index);
    QAbstractButton* segment(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QAbstractButton*> segments_;
    int selected_ = 0;
    std::function<void(int)> select_;
};

} // namespace kestrove::app
