#pragma once

// A button whose label shows its title and, beside it, the glyphs of its keys in their own ink.
// The glyphs are for the eye only: the button tells the keys as its shortcut, in this platform's
// names ("Ctrl+Enter"), and only so: a screen reader says a shortcut after the description.

#include "Kestrove/Controls/StyledButton.h"

#include <string>

namespace kestrove::app {

class KeyedButton final : public StyledButton {
public:
    template <class Style>
    KeyedButton(const Style& style, std::string title, std::string keys, ThemedColor keysInk, double keysOpacity,
                QWidget* parent = nullptr)
        : KeyedButton(style.body(), std::move(title), std::move(keys), keysInk, keysOpacity, parent)
    {
    }
    KeyedButton(const StyledButtonBody& body, std::string title, std::string keys, ThemedColor keysInk,
                double keysOpacity, QWidget* parent);

    // In this platform's key names ("Ctrl+↩").
    const QString& keys() const noexcept { return keys_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr double spacing = 8;
    QString keys_;
    ThemedColor keysInk_;
    double keysOpacity_;
};

} // namespace kestrove::app
