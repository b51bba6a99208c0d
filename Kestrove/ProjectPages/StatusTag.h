#pragma once

// The capsule tag of a timeline entry's status line: a dot and the status in spaced capitals, in
// one ink, on a half-strength outline.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

#include <string>

namespace kestrove::app {

class StatusTag final : public QWidget {
public:
    StatusTag(std::string text, ThemedColor ink, QWidget* parent = nullptr);

    const std::string& text() const noexcept { return text_; }
    // The words as drawn: upper case.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double tagHeight = 20;
    static constexpr double padding = 8;
    static constexpr double dot = 6;
    static constexpr double spacing = 5;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
    ThemedColor ink_;
};

} // namespace kestrove::app
