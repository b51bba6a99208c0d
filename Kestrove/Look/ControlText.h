#pragma once

// The system faces the shared controls set their texts in, and the labels that draw them in a
// palette colour of the appearance they are shown in.

#include "KestroveKit/Design/RGBA.h"

#include <QFont>
#include <QLabel>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string_view>

namespace kestrove::app {

// A UTF-8 text of the kit as Qt's.
QString qt(std::string_view text);

// The desktop has no rounded system face: `rounded` sets the standard one.
enum class FontDesign { standard, monospaced, rounded };

// The app's registered face (the monospaced one for `monospaced`) at `points` (the app's points
// are logical pixels), fractions kept.
QFont systemFont(double points, QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::standard);

// How far `text` advances in `font` on one line, as QFontMetricsF says. Shaping a text is most
// of what measuring it costs, and size hints ask again for the same few texts on every layout
// pass, so answers are kept (a bounded number, on the calling thread).
double textAdvance(const QFont& font, const QString& text);

// The key a measure of `text` in `font` is kept under, with the numbers of the shape it is
// measured in (a width, a mode).
QString textMeasureKey(const QFont& font, const QString& text, std::initializer_list<int> shape = {});

// `measure()`, kept under `key` in the same way: for measures of a text that no font metric
// gives, such as the lines of a title laid out its own way. The key holds all they depend on.
int keptMeasure(QString key, const std::function<int()>& measure);

// `text` cut with an ellipsis to fit `width` in the widget's font, kept in the same way: cutting a
// text shapes it whole, and the same names are cut at the same widths on every paint.
QString elidedText(const QWidget& widget, const QString& text, Qt::TextElideMode mode, int width);
// The same in `font` at a fractional `width`, as QFontMetricsF cuts it.
QString elidedText(const QFont& font, const QString& text, Qt::TextElideMode mode, double width);

// The face of section headers and empty states: the brand's medium face at 15 points.
QFont brandTitleFont();

// The colour with its alpha multiplied by `opacity`.
QColor withOpacity(QColor colour, double opacity);

// Sets the widget's text colour; an unchanged colour changes nothing (so it may run while painting).
void setInk(QWidget& widget, const QColor& colour);

// Sets the colour of the text typed into a field or an editor to `ink`, and to the disabled ink
// while the field is disabled or held busy, when an editor shows no caret either; an unchanged
// colour changes nothing (so it may run while painting).
void setTypedInk(QWidget& field, const QColor& ink);

// A label that answers its size hints and heights for a width from answers kept for the same
// text, font and shape. QLabel lays its text out afresh for every height a layout asks of it, and
// a screen made again asks new labels for the same texts: shaping them is most of a layout pass.
// The answers are QLabel's own (a bounded number, kept on the calling thread).
class MeasuredLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    struct MeasureKey;
    // Whether an answer may be kept: only a text label's, which its text and shape decide.
    bool measuredByText() const;
    MeasureKey measureKey(int width) const;
};

// A label whose text colour follows the appearance it is shown in.
class ThemedLabel : public MeasuredLabel {
public:
    ThemedLabel(const QString& text, ThemedColor colour, QWidget* parent = nullptr);
    void setColour(ThemedColor colour);
    const ThemedColor& colour() const noexcept { return colour_; }
    // One line cut off with an ellipsis where it does not fit (at the end, or where `mode` says);
    // it then asks for no width of its own.
    void setElided(bool elided, Qt::TextElideMode mode = Qt::ElideRight);
    bool elided() const noexcept { return elided_; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColour();

    ThemedColor colour_;
    bool elided_ = false;
    Qt::TextElideMode elideMode_ = Qt::ElideRight;
};

// A label of a sheet: the text in `font` and `colour`, named `name` for tests, wrapping onto as
// many lines as it needs when `wraps`.
ThemedLabel* sheetLabel(std::string_view text, const char* name, const QFont& font, ThemedColor colour,
                        QWidget* parent, bool wraps = false);

} // namespace kestrove::app
