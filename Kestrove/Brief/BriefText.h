#pragma once

// Text of the brief that wraps onto as many lines as it needs, with extra space between lines.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

#include <string>

namespace kestrove::app {

class BriefWrappedText final : public QWidget {
public:
    BriefWrappedText(std::string text, const QFont& font, ThemedColor colour, double lineSpacing,
                     QWidget* parent = nullptr);

    const std::string& text() const noexcept { return text_; }
    // The number of lines at `width`.
    int lineCount(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at `width`; paints it when a painter is given. Returns the height.
    double layOut(double width, QPainter* painter, int* lines) const;

    std::string text_;
    ThemedColor colour_;
    double lineSpacing_;
};

} // namespace kestrove::app
