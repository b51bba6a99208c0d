#pragma once

// Wrapped text that stops after a number of lines, the last one cut with an ellipsis, in a palette
// colour of the appearance it is shown in. Its height follows its width. It may shrink its font
// before it cuts the text, and it may let the pointer select and copy it.

#include "KestroveKit/Design/RGBA.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace kestrove::app {

class LimitedLines final : public QWidget {
public:
    // `preferredWidth` caps the width it asks for; narrower, it wraps.
    LimitedLines(QString text, QFont font, ThemedColor colour, int maxLines, QWidget* parent = nullptr,
                 int preferredWidth = 760);

    const QString& text() const noexcept { return text_; }
    void setText(QString text);
    const ThemedColor& colour() const noexcept { return colour_; }
    void setColour(ThemedColor colour);
    // The lines drawn at `width`, the last one cut where the text goes on.
    std::vector<QString> layOut(int width) const;
    // 0 never cuts the text.
    void setMaxLines(int maxLines);
    // Extra space between two lines (none unless set).
    void setLineGap(int gap);
    // At `width` the whole text needs more lines than it may show.
    bool runsOn(int width) const;
    // Before the text is cut its font shrinks, down to `scale` of its size (1: never shrinks).
    void setMinimumScale(double scale);
    // The font the text is drawn in at `width`.
    QFont fontAt(int width) const;
    // Its lines break, and take the room, as they would in `font` (the heavier weight the same
    // text takes in another state), so a change between the two never wraps it otherwise.
    void setWrapsLike(std::optional<QFont> font);

    // The pointer selects the text; the selection is copied with the platform's copy keys or menu.
    void setSelectable(bool selectable);
    bool selectable() const noexcept { return selectable_; }
    // The selected part of the text; all of it, what the cut hides too, once selected to the end.
    QString selectedText() const;
    void selectAll();

    // How many times texts were laid out on this thread to find where they wrap (for tests).
    static std::size_t wrapsMade();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One drawn line: what it shows and where that starts in the text, its cut ellipsis not counted.
    struct Line {
        QString shown;
        int start = 0;
        int length = 0;
    };
    // The text laid out at one width: a layout pass asks for the same widths again and again, and a
    // page made again lays the same texts out at the same widths.
    struct Measure {
        int width = 0;
        QFont font;
        std::vector<Line> lines;
        bool runsOn = false;
        // From one line's top to the next one's.
        int lineStep = 0;
    };
    struct MeasureKey;
    const Measure& measured(int width) const;
    Measure measure(int width) const;
    void forgetMeasures();
    std::vector<Line> lines(int width) const;
    // Where one line of the text wraps to starts, and how long it is.
    struct Wrapped {
        int start = 0;
        int length = 0;
    };
    // The lines the text wraps to at `width`. Laying a text out shapes it afresh each time: a measure
    // lays it out once in each font it tries, the lines drawn taken from the last that fits.
    std::vector<Wrapped> wrap(const QFont& font, int width) const;
    // The text stands whole on one line at `width`, which its advance tells without laying it out.
    bool fitsOnOneLine(int width) const;
    // The font its lines break in.
    QFont wrapFont() const;
    std::vector<Line> linesIn(const QFont& font, int width, const std::vector<Wrapped>& wrapped) const;
    // The scale of the font the text fits `width` in, whether it runs on past the last line even
    // so, and the lines it wraps to in that font.
    double fittingScale(int width, bool& runsOn, std::vector<Wrapped>& wrapped) const;
    int lineHeight() const;
    int lineHeight(const QFont& font) const;
    // The place in the text under `point`.
    int offsetAt(QPointF point) const;
    void copy() const;

    QString text_;
    ThemedColor colour_;
    int maxLines_;
    int preferredWidth_;
    int lineGap_ = 0;
    double minimumScale_ = 1;
    std::optional<QFont> wrapsLike_;
    bool selectable_ = false;
    // The selection runs from the anchor to the cursor, places in the text.
    int anchor_ = 0;
    int cursor_ = 0;
    // The last few widths laid out, the latest last; shared with the texts laid out alike.
    mutable std::vector<std::shared_ptr<const Measure>> measures_;
};

} // namespace kestrove::app
