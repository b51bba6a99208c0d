#pragma once

// The thin bar of work whose end is not known: a segment sweeping along a faint track while it is
// shown, in the colour it is tinted. Drawing only; it decides nothing.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

class QVariantAnimation;

namespace kestrove::app {

class ActivityBar final : public QWidget {
public:
    explicit ActivityBar(ThemedColor tint, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Sweeping; false while hidden.
    bool sweeping() const;

    // The small control size's track.
    static constexpr double thickness = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ThemedColor tint_;
    double phase_ = 0;
    QVariantAnimation* sweep_ = nullptr;
};

} // namespace kestrove::app
