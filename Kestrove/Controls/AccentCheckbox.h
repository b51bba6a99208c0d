#pragma once

// The app's checkbox: a 16-point box, filled with the accent and ticked while on, then its label.
// Every checkbox of the app draws its box through `drawCheckBox`, whatever label it sets beside it.

#include <QAbstractButton>
#include <QPointF>

class QPainter;

namespace kestrove::app {

inline constexpr int checkBoxSide = 16;

// What the box shows: ticked or not, held down by a press, enabled.
struct CheckBoxFace {
    bool on = false;
    bool pressed = false;
    bool enabled = true;

    friend bool operator==(const CheckBoxFace&, const CheckBoxFace&) = default;
};

// The face of a checkable button's box as the button stands now.
CheckBoxFace checkBoxFace(const QAbstractButton& button);

// The box in the 16-point square whose top-left corner is `at`, in the colours of the appearance
// `shownIn` shows. A disabled box is drawn at 0.45 of the painter's opacity.
void drawCheckBox(QPainter& painter, QPointF at, CheckBoxFace face, const QWidget& shownIn);

class AccentCheckbox final : public QAbstractButton {
public:
    explicit AccentCheckbox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF labelBox(int width) const;
};

} // namespace kestrove::app
