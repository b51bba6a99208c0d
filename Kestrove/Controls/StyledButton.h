#pragma once

// The command buttons: the three control sizes, the five styles and the one body they share.

#include "Kestrove/Controls/ControlButton.h"

#include <QFont>
#include <QPushButton>

#include <initializer_list>
#include <string>
#include <string_view>

class QDialog;

namespace kestrove::app {

enum class ControlSize { small, regular, large };

struct ControlMetrics {
    double fontSize = 0;
    QFont::Weight weight = QFont::Medium;
    double padding = 0;
    double height = 0;
    double radius = 7;

    friend bool operator==(const ControlMetrics&, const ControlMetrics&) = default;
};

ControlMetrics controlMetrics(ControlSize size);
// The label font of a size, in the system face.
QFont controlFont(ControlSize size);

// A style's colours: pressed wins over hovered, hovered over rest.
struct ButtonColors {
    ThemedColor fill;
    ThemedColor ink;
    ThemedColor border;

    friend bool operator==(const ButtonColors&, const ButtonColors&) = default;
};
using ButtonColorsFunction = ButtonColors (*)(bool pressed, bool hovered);

// What every style hands the shared body.
struct StyledButtonBody {
    ControlSize size = ControlSize::regular;
    bool fullWidth = false;
    ButtonColorsFunction colors = nullptr;
};

struct PrimaryButtonStyle {
    ControlSize size = ControlSize::regular;
    bool fullWidth = false;
    static ButtonColors colors(bool pressed, bool hovered);
    StyledButtonBody body() const { return {size, fullWidth, &colors}; }
};

struct SecondaryButtonStyle {
    ControlSize size = ControlSize::regular;
    bool fullWidth = false;
    static ButtonColors colors(bool pressed, bool hovered);
    StyledButtonBody body() const { return {size, fullWidth, &colors}; }
};

struct InkButtonStyle {
    ControlSize size = ControlSize::regular;
    static ButtonColors colors(bool pressed, bool hovered);
    StyledButtonBody body() const { return {size, false, &colors}; }
};

struct GhostButtonStyle {
    ControlSize size = ControlSize::regular;
    static ButtonColors colors(bool pressed, bool hovered);
    StyledButtonBody body() const { return {size, false, &colors}; }
};

struct DestructiveButtonStyle {
    ControlSize size = ControlSize::regular;
    static ButtonColors colors(bool pressed, bool hovered);
    StyledButtonBody body() const { return {size, false, &colors}; }
};

// The look of the body: a disabled button never shows hover colours and is drawn at 0.45.
ControlLook styledButtonLook(const StyledButtonBody& body, bool pressed, bool hovered, bool enabled);

// A push button drawn in one of the styles: one line of label (and icon) centred in the size's
// height, on a rounded body that is also its hit area.
class StyledButton : public ControlButton<QPushButton> {
    Q_OBJECT

public:
    template <class Style>
    explicit StyledButton(const Style& style, QWidget* parent = nullptr) : StyledButton(style.body(), parent)
    {
    }
    StyledButton(const StyledButtonBody& body, QWidget* parent);

    const StyledButtonBody& body() const noexcept { return body_; }
    template <class Style>
    void applyStyle(const Style& style)
    {
        setBody(style.body());
    }
    void setBody(const StyledButtonBody& body);
    // A symbol drawn before the label in its ink, at the label's cap size ("plus" of "Add"); empty
    // for none. It follows the ink as the button is hovered and pressed, which an icon cannot.
    void setLeadingSymbol(std::string symbol);
    const std::string& leadingSymbol() const noexcept { return leadingSymbol_; }
    // A symbol drawn after the label in its ink (a disclosure chevron); empty for none.
    void setTrailingSymbol(std::string symbol);
    const std::string& trailingSymbol() const noexcept { return trailingSymbol_; }
    // The gap before the trailing symbol (4 unless set), its opacity over the ink (1 unless set)
    // and its side (9 unless set). Without a label the symbol alone is centred.
    void setTrailingSymbolLook(double spacing, double opacity, double side = 9);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width its label and symbols are cut to.
    double labelRoom() const;

protected:
    ControlLook lookNow() const override;
    double cornerRadius() const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double leadingSide() const;

    StyledButtonBody body_;
    std::string leadingSymbol_;
    std::string trailingSymbol_;
    double trailingGap_ = 4;
    double trailingOpacity_ = 1;
    double trailingSide_ = 9;
};

// A sheet's cancel button, named "cancel": it closes the sheet as Escape does, and Return never
// presses it.
StyledButton* sheetCancelButton(QDialog& sheet, const StyledButtonBody& body, const QString& text);
// A sheet's primary action, pressed by Return while it is enabled.
StyledButton* sheetActionButton(QDialog& sheet, const char* name);
// A button whose words follow what it does ("Invite", "Inviting") keeps the width of the widest,
// so neither it nor what stands beside it moves as they change.
void keepWidestWordsWidth(StyledButton& button, std::initializer_list<std::string_view> words);

} // namespace kestrove::app
