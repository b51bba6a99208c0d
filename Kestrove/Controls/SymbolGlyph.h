#pragma once

// The system symbols the views are given ("checkmark.circle"): the few the shared controls draw
// as line art in one colour, and the nearest Unicode character for text. The desktop has no
// symbol set of its own; a name without either draws as a dot, so a symbol never leaves a hole.

#include "KestroveKit/Design/RGBA.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

class QPainter;

namespace kestrove::app {

// Names with art: "calendar", "xmark.circle.fill", "arrow.right", "terminal", "checkmark",
// "exclamationmark.triangle", "clock".
bool hasSymbolArt(std::string_view name);

// The symbol centred in `box`, as large as the box's smaller side; `weight` thickens the strokes
// (1 regular, about 1.3 semibold).
void drawSymbol(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour, double weight = 1);

// The nearest Unicode character, for a label's text.
QString symbolGlyph(std::string_view systemSymbol);

// A symbol of `size` points in a palette colour.
class SymbolView final : public QWidget {
public:
    SymbolView(std::string name, double size, ThemedColor colour, QWidget* parent = nullptr);
    void setWeight(double weight);
    const std::string& name() const noexcept { return name_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    double size_;
    double weight_ = 1;
    ThemedColor colour_;
};

} // namespace kestrove::app
