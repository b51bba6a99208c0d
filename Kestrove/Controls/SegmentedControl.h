#pragma once

// The platform's segmented picker: labelled segments on a sunken track, the chosen one raised.
// The raised body glides to a newly chosen segment (under Reduce Motion it fades out of the old
// one as it fades into the new, never crossing the ones between); the control names itself for
// accessibility.

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QVariantAnimation;

namespace kestrove::app {

class SegmentedControl final : public QWidget {
    Q_OBJECT

public:
    // `choose` hears the index of a segment the user picks; the control shows it once told.
    SegmentedControl(QString accessibleLabel, std::vector<QString> labels, int selected,
                     std::function<void(int)> choose, QWidget* parent = nullptr);

    int selected() const noexcept { return selected_; }
    // Glides to the segment, or fades over to it under Reduce Motion, unless it is already chosen.
    void setSelected(int index);
    QAbstractButton* segment(int index) const;
    int count() const noexcept { return static_cast<int>(segments_.size()); }
    // Where the selection is drawn now, between two segments while it glides; at the new segment
    // while it fades over.
    QRectF shownSelection() const noexcept { return selection_; }
    // Spread over the width it is given, segments sharing it alike; otherwise its natural width.
    void setExpanding(bool expanding);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double inset = 2;
    static constexpr double segmentHeight = 24;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void restyle();
    QRectF selectionTarget() const;

    std::function<void(int)> choose_;
    std::vector<QAbstractButton*> segments_;
    int selected_ = 0;
    bool expanding_ = false;
    QRectF selection_;
    QVariantAnimation* glide_ = nullptr;
    // The segment the selection fades out of, and how far it has faded into the new one.
    int fadingFrom_ = -1;
    double fadedIn_ = 1;
    QVariantAnimation* fade_ = nullptr;
};

} // namespace kestrove::app
