#pragma once

// Small labels drawn as capsules: the status pill and the keyboard-key cap.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

class QLabel;

#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

enum class Tone;

// What a pill draws, decided from its tone and its two switches.
struct StatusPillLook {
    double height = 22;
    double horizontalPadding = 8;
    double symbolSize = 10.5;
    double labelSize = 11.5;
    ThemedColor symbolColour;
    ThemedColor labelColour;
    std::optional<ThemedColor> fill; // none: no capsule behind

    friend bool operator==(const StatusPillLook&, const StatusPillLook&) = default;
};
StatusPillLook statusPillLook(Tone tone, bool plain, bool compact);

// A status word with an optional symbol, at its ideal size.
class StatusPill final : public QWidget {
public:
    StatusPill(std::string label, std::optional<std::string> symbol, Tone tone, bool plain = false,
               bool compact = false, QWidget* parent = nullptr);

    const StatusPillLook& look() const noexcept { return look_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string label_;
    std::optional<std::string> symbol_;
    StatusPillLook look_;
};

// A keyboard shortcut on a small key cap, in this platform's key names.
class KeyHint final : public QWidget {
public:
    explicit KeyHint(std::string_view keys, QWidget* parent = nullptr);
    const std::string& keys() const noexcept { return keys_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string keys_;
};

// One key of a legend of keys that act on a panel or a screen, beside no control of their own: a
// cap showing `keys` and then `words`, which say what they do ("move"), `spacing` apart inside a
// view made in `parent`. The view is read as one item named by both ("Up Down: move"): the cap
// alone is no word, and the words alone say nothing of what to press.
QWidget* keyLegendItem(std::string_view keys, QLabel& words, int spacing, QWidget* parent);
// Reads `legend`, which holds the items of a legend of keys, as a list of them.
void readAsKeyLegend(QWidget& legend);

// Tells the keys `hint` shows beside `control`, which they run, as the control's key: heard as its
// shortcut, where the cap is not read.
void tellKeysOf(const KeyHint& hint, QWidget& control);

} // namespace kestrove::app
