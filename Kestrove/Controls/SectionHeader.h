#pragma once

// A section's title row with an optional count and a trailing accessory, and the selectable
// identifier text of Tasks.

#include "Kestrove/Look/ControlText.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace kestrove::app {

class RollingLabel;
struct Animation;

class SectionHeader final : public QWidget {
public:
    // `accessory` (may be null) goes at the trailing end; the header takes it.
    SectionHeader(std::string title, std::optional<int> count = std::nullopt, QWidget* accessory = nullptr,
                  QWidget* parent = nullptr);

    // A changed count rolls on the quick animation, or on `animation`: the motion of the change the
    // caller shows with it (a list's rows as they come and go).
    void setCount(std::optional<int> count);
    void setCount(std::optional<int> count, const Animation& animation);
    // Another title, its words cross-fading where they stand on `animation` (the reduced one
    // under Reduce Motion, unless it keeps its curve).
    void setTitle(const std::string& title, const Animation& animation);
    // Puts `accessory` (null: none) at the trailing end in place of the one there, which is deleted.
    void setAccessory(QWidget* accessory);
    QWidget* accessory() const noexcept { return accessory_; }
    QLabel* titleLabel() const noexcept;
    // Null while no count is set.
    QLabel* countLabel() const noexcept;

private:
    ThemedLabel* title_;
    RollingLabel* count_;
    QPointer<QWidget> accessory_;
};

// A Task identifier in a small monospaced face, selectable and copyable.
class IdentifierText final : public ThemedLabel {
public:
    IdentifierText(const std::string& text, ThemedColor colour, QWidget* parent = nullptr);
    // Another identifier in place; the same one leaves a selection in it as it was.
    void setIdentifier(const std::string& text);

protected:
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void becomeSelectable();
};

} // namespace kestrove::app
