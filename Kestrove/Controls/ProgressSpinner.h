#pragma once

// The small circular indicator of work whose end is not known: an arc turning once a second
// while it is shown. Drawing only; it decides nothing.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

class QVariantAnimation;

namespace kestrove::app {

class ProgressSpinner final : public QWidget {
public:
    explicit ProgressSpinner(double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Turning; false while hidden.
    bool turning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double size_;
    double turn_ = 0;
    QVariantAnimation* spin_ = nullptr;
};

} // namespace kestrove::app
