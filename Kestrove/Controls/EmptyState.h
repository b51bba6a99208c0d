#pragma once

// What a list or page shows when it has nothing: a glyph, a title and an optional message.

#include <QWidget>

#include <optional>
#include <string>

namespace kestrove::app {

class ThemedLabel;

class EmptyState final : public QWidget {
public:
    EmptyState(std::string title, std::optional<std::string> message = std::nullopt,
               std::optional<std::string> symbol = std::nullopt, QWidget* parent = nullptr);

    // The symbol's view, or the brand bullet when no symbol is named.
    QWidget* glyph() const noexcept { return glyph_; }
    ThemedLabel* titleLabel() const noexcept { return title_; }
    // A title too long for one line wraps, centred, in the message's width.
    void wrapTitle();
    // Null without a message.
    ThemedLabel* messageLabel() const noexcept { return message_; }
    // A row of buttons under the message, centred; the state takes it.
    void setActions(QWidget* actions);
    QWidget* actions() const noexcept { return actions_; }

private:
    QWidget* glyph_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* message_ = nullptr;
    QWidget* actions_ = nullptr;
};

} // namespace kestrove::app
