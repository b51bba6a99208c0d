#pragma once

// The multi-line editor of the request and share sheets: 13-point text with 3 points between
// lines, no frame or fill of its own (the box around it shows through), and a placeholder over its
// top-leading corner while it is empty, clicks falling through to the editor.

#include "KestroveKit/Design/RGBA.h"

#include <QMargins>
#include <QPlainTextEdit>

#include <string>

namespace kestrove::app {

class ThemedLabel;

class SheetTextEditor final : public QPlainTextEdit {
public:
    // `inset` is the space around the text, where the placeholder starts too.
    SheetTextEditor(const std::string& placeholder, ThemedColor ink, QMargins inset, QWidget* parent = nullptr);

    ThemedLabel* placeholder() const noexcept { return placeholder_; }
    // Grows with its text from `fewest` to `most` lines, then scrolls.
    void setLineRange(int fewest, int most);
    // The height for `lines` lines of text.
    int heightForLines(int lines) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followText();
    void tellShownPlaceholder();

    ThemedColor ink_;
    QMargins padding_;
    ThemedLabel* placeholder_ = nullptr;
    // The description this editor gave itself for its placeholder, so that one given by others stays.
    QString toldPlaceholder_;
    int fewest_ = 0;
    int most_ = 0;
};

} // namespace kestrove::app
