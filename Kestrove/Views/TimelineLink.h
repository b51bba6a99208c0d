#pragma once

// The link-styled button of the timeline's views: words, optionally followed by a small symbol,
// that darken to the primary ink while the pointer is over them.

#ifndef Q_MOC_RUN
#include "KestroveKit/Design/Tokens.h"
#endif

#include <QAbstractButton>

#include <optional>
#include <string>

namespace kestrove::app {

class HoverFade;

class TimelineLink final : public QAbstractButton {
    Q_OBJECT

public:
    TimelineLink(std::string label, std::optional<std::string> symbol, ThemedColor ink, double size,
                 QWidget* parent = nullptr);

    // Takes other words in place: hover and focus stay.
    void setLabel(std::string label);
    const std::string& label() const noexcept { return label_; }
    const std::optional<std::string>& symbol() const noexcept { return symbol_; }
    double size() const noexcept { return size_; }
    // The symbol's point size: three under the words'.
    double symbolSize() const noexcept { return size_ - 3; }
    bool hovering() const noexcept { return hovering_; }
    // The colour drawn now, eased between the ink and the primary ink.
    QColor inkNow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double spacing = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    std::string label_;
    std::optional<std::string> symbol_;
    ThemedColor ink_;
    double size_;
    bool hovering_ = false;
    HoverFade* fade_ = nullptr;
};

} // namespace kestrove::app
