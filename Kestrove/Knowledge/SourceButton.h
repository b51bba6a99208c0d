#pragma once

// The clickable face of a knowledge source in the rail: its format tile, then its title (with a
// lock when agents may not read it) over a line of detail of at most two lines. The whole
// rectangle takes the click; the parts inside take none. It is heard by its name, then its line of
// detail.

#include "KestroveKit/Design/RGBA.h"

#include <QAbstractButton>
#include <QMargins>

#include <string>

namespace kestrove::app {

class LimitedLines;
class SourceBadge;
class ThemedLabel;

class SourceButton : public QAbstractButton {
public:
    SourceButton(const std::string& badge, const std::string& title, bool locked, const std::string& detail,
                 ThemedColor detailColour, QMargins insets, QWidget* parent = nullptr);

    void setDetail(const std::string& detail, ThemedColor colour);

    SourceBadge* badge() const noexcept { return badge_; }
    ThemedLabel* titleLabel() const noexcept { return title_; }
    LimitedLines* detail() const noexcept { return detail_; }
    // The lock after the title; null when agents may read the source.
    QWidget* lock() const noexcept { return lock_; }

    static constexpr int spacing = 12;
    static constexpr int lineSpacing = 2;
    static constexpr int titleSpacing = 5;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SourceBadge* badge_ = nullptr;
    ThemedLabel* title_ = nullptr;
    QWidget* lock_ = nullptr;
    LimitedLines* detail_ = nullptr;
};

} // namespace kestrove::app
