#pragma once

// The small circular indicator of work whose end is not known: an arc turning once a second
// while it is shown. Drawing only; it decides nothing. Shown alone, it is heard as busy and named
// "Loading"; where words beside it say what goes on, they are heard instead.

#include "KestroveKit/Design/RGBA.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace kestrove::app {

class ProgressSpinner final : public QWidget {
public:
    explicit ProgressSpinner(double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Turning; false while hidden or at rest.
    bool turning() const;
    // At rest it stays shown but draws nothing, turns not and is not heard. A control that shows
    // its spinner now and then rests it instead of hiding it: a view shown or hidden inside a fading
    // view draws all of that view again, where a spinner that wakes draws only its own area.
    void rest(bool resting);
    // Not heard while `words` show: the words beside it, or the element that stands for it and
    // says it in its name.
    void saidBy(QWidget& words);
    // The view saying what it shows, while that is shown; none while it is heard itself.
    QWidget* saidByShown() const;
    // Turns in `ink` (its track a quarter of it) drawn at `opacity`, as a control that holds it
    // draws its own ink; without, in the secondary text colour.
    void setInk(ThemedColor ink, double opacity = 1);
    // Drawn at `opacity` in the ink it has: it fades in its own drawing, as the layer beside it
    // that takes its place fades in its owner's.
    void setOpacity(double opacity);
    double opacity() const noexcept { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double size_;
    double turn_ = 0;
    bool resting_ = false;
    QVariantAnimation* spin_ = nullptr;
    QPointer<QWidget> saidBy_;
    std::optional<ThemedColor> ink_;
    double opacity_ = 1;
};

} // namespace kestrove::app
