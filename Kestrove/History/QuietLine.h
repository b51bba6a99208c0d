#pragma once

// A quiet note on one wrapping line: a dashed circle and the text, both muted, read as one element.
// The circle is the dashed symbol on the text's first line, or a thin ring in the quiet grey,
// centred in a column as wide as a step header's mark, so that it stands over that mark.

#include <QWidget>

#include <string>

namespace kestrove::app {

class ThemedLabel;
struct Animation;

class QuietLine final : public QWidget {
public:
    enum class Mark { symbol, ring };

    explicit QuietLine(std::string text, QWidget* parent = nullptr) : QuietLine(std::move(text), Mark::symbol, parent) {}
    QuietLine(std::string text, Mark mark, QWidget* parent = nullptr);

    // With `words`, the old words cross-fade into the new ones on that animation; else at once.
    void setText(std::string text, const Animation* words = nullptr);
    const std::string& text() const noexcept { return text_; }
    ThemedLabel* label() const noexcept { return label_; }

private:
    std::string text_;
    ThemedLabel* label_;
};

} // namespace kestrove::app
