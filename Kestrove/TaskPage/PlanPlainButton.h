#pragma once

// The plan sections' plain buttons: whatever they hold is their label, drawn without a body, and
// the whole rectangle takes the click. Text buttons are the common case.

#include "KestroveKit/Design/RGBA.h"

#include <QAbstractButton>
#include <QFont>

#include <string>

class QHBoxLayout;

namespace kestrove::app {

class PlanPlainButton final : public QAbstractButton {
public:
    explicit PlanPlainButton(QWidget* parent = nullptr);
    // A button that reads `text` in `font` and `colour`.
    PlanPlainButton(const std::string& text, QFont font, ThemedColor colour, QWidget* parent = nullptr);

    // The label's row: widgets added here show and pass their clicks to the button.
    QHBoxLayout* content() const noexcept { return content_; }
    void addLabel(QWidget* widget, int stretch = 0);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* content_;
};

} // namespace kestrove::app
