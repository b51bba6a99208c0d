#pragma once

// The platform's segmented picker: labelled segments on a sunken track, the chosen one raised.
// The raised body glides to a newly chosen segment (under Reduce Motion it fades out of the old
// one as it fades into the new, never crossing the ones between); the control names itself for
// accessibility.

#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QPainter;
class QVariantAnimation;

namespace kestrove::app {

struct Animation;

// The raised body behind a picker's chosen segment: it glides from where it is drawn to a newly
// chosen one, or under Reduce Motion fades out where it stood as it fades in at the new one.
class PickerSelection final : public QObject {
public:
    explicit PickerSelection(QWidget& picker);

    // Takes the body to `target` on `animation` (the reduced one under `reduced`, a fade).
    void moveTo(const QRectF& target, const Animation& animation, bool reduced);
    // Takes it to `target` at once, ending any change.
    void place(const QRectF& target);
    // The chosen segment stands elsewhere now (the picker resized): a glide goes on to it, and a
    // fade goes on out of where `moved` says the segment it leaves stands now.
    void follow(const QRectF& target, const std::function<QRectF(const QRectF&)>& moved);
    // Where it is drawn now, between two segments while it glides; at the new one while it fades.
    QRectF shown() const noexcept { return shown_; }
    // Draws the body with `raise` where it is drawn, each place with its opacity.
    void paint(QPainter& painter, const std::function<void(QPainter&, const QRectF&)>& raise) const;

private:
    QWidget& picker_;
    QRectF shown_;
    // Where it fades out of, and how far it has faded in at its new place.
    QRectF fadingFrom_;
    double fadedIn_ = 1;
    QVariantAnimation* glide_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
};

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
    QRectF shownSelection() const noexcept { return selection_->shown(); }
    // Names the segments anew in place, the chosen one and the keyboard kept where they are.
    void setLabels(const std::vector<QString>& labels);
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
    PickerSelection* selection_ = nullptr;
};

} // namespace kestrove::app
