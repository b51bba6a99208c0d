#pragma once

// The system symbols the views are given ("checkmark.circle"), answered in one place: the
// desktop's icon theme through one table of freedesktop names (the "-symbolic" icons, tinted to
// the colour asked for; Adwaita is the fallback theme), else line art the controls draw, else a
// dot, so a symbol never leaves a hole. And the nearest Unicode character, for text.

#include "KestroveKit/Design/RGBA.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

class QIcon;
class QPainter;

namespace kestrove::app {

// The freedesktop icon name the table gives a symbol ("magnifyingglass" -> "edit-find-symbolic");
// empty when it has none.
std::string_view themeIconName(std::string_view symbol);

// Names with art of their own, drawn when the theme has no icon for them.
bool hasSymbolArt(std::string_view name);

// The symbol centred in `box`, as large as the box's smaller side, in `colour`; `weight` thickens
// the strokes of drawn art (1 regular, about 1.3 semibold).
void drawSymbol(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour, double weight = 1);

// The nearest Unicode character, for a label's text.
QString symbolGlyph(std::string_view systemSymbol);

// A symbol as a menu entry's image: 12 points in a 16-point icon, in `ink` as `widget` shows it.
QIcon symbolMenuIcon(std::string_view symbol, const QWidget& widget, ThemedColor ink);

// A symbol of `size` points in a palette colour. It is not read by assistive technologies unless
// given an accessible name: most symbols stand beside words that say what they mean.
class SymbolView final : public QWidget {
public:
    SymbolView(std::string name, double size, ThemedColor colour, QWidget* parent = nullptr);
    void setWeight(double weight);
    // Another symbol of the same size.
    void setName(std::string name);
    void setColour(ThemedColor colour);
    const ThemedColor& colour() const noexcept { return colour_; }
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
