#pragma once

// A quiet note on one wrapping line: a dashed circle and the text, both muted, read as one element.

#include <QWidget>

#include <string>

namespace kestrove::app {

class ThemedLabel;

class QuietLine final : public QWidget {
public:
    explicit QuietLine(std::string text, QWidget* parent = nullptr);

    void setText(std::string text);
    const std::string& text() const noexcept { return text_; }
    ThemedLabel* label() const noexcept { return label_; }

private:
    std::string text_;
    ThemedLabel* label_;
};

} // namespace kestrove::app
