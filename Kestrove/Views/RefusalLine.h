#pragma once

// Why the server or a local check refused an input: an octagon and the message, in the error
// colour, the message wrapping onto as many lines as it needs. The caller places it under the
// field concerned and shows it only while there is a refusal. A message that comes on screen is
// told to a screen reader too: the eye sees it appear, the ear would hear nothing; and no longer
// told once it goes.

#include "KestroveKit/Design/Tokens.h"

#include <QWidget>

#include <string>

namespace kestrove::app {

// How a line looks: a form with a look of its own (its mark, its colours, its size) tells its
// messages the same way.
struct RefusalLook {
    std::string symbol = "exclamationmark.octagon";
    ThemedColor symbolColour = Tokens::Palette::error;
    ThemedColor textColour = Tokens::Palette::error;
    double size = 12;
    int spacing = 6;
};

// A circled mark in the attention colour before words in the body colour: a form's softer refusal.
RefusalLook attentionLook(double size = 12);

class SymbolView;
class ThemedLabel;

class RefusalLine final : public QWidget {
public:
    explicit RefusalLine(const std::string& message = {}, QWidget* parent = nullptr);
    RefusalLine(const RefusalLook& look, const std::string& message, QWidget* parent);

    void setMessage(const std::string& message);
    QString message() const;
    void setVisible(bool visible) override;
    ThemedLabel* messageLabel() const noexcept { return message_; }
    SymbolView* symbol() const noexcept { return symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tellMessage();
    // Tells the lines of the turn just over.
    static void tellLines();

    SymbolView* symbol_ = nullptr;
    bool telling_ = false;
    // Drawn with its words since it was last shown.
    bool drawn_ = false;
    ThemedLabel* message_ = nullptr;
};

} // namespace kestrove::app
