#pragma once

// Wrapped text that stops after a number of lines, the last one cut with an ellipsis, in a palette
// colour of the appearance it is shown in. Its height follows its width.

#include "KestroveKit/Design/RGBA.h"

#include <QFont>
#include <QString>
#include <QWidget>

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
    // Extra space between two lines (none unless set).
    void setLineGap(int gap);
    // At `width` the whole text needs more lines than it may show.
    bool runsOn(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineHeight() const;

    QString text_;
    ThemedColor colour_;
    int maxLines_;
    int preferredWidth_;
    int lineGap_ = 0;
};

} // namespace kestrove::app
