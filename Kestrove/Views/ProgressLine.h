#pragma once

// A thin progress bar: a track across the offered width with a capsule in its tint over the share
// done, read aloud as one element ("3 of 5 Checklist Steps done").

#include "KestroveKit/Design/RGBA.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cstdint>
#include <string>

namespace kestrove::app {

struct ProgressLineInput {
    std::int64_t done = 0;
    std::int64_t total = 0;
    ThemedColor tint;
    std::string noun;

    friend bool operator==(const ProgressLineInput&, const ProgressLineInput&) = default;
};

// The fill's width in a bar `width` wide: none for no total, and not clamped to the bar.
double progressFillWidth(double done, std::int64_t total, double width);
// The share of the bar filled: none for no total.
double progressFillShare(double done, std::int64_t total);

class ProgressLine final : public QWidget {
public:
    static constexpr int barHeight = 3;

    explicit ProgressLine(ProgressLineInput input, QWidget* parent = nullptr);

    // The fill glides to the new count's share of the bar (not to the count: with the total
    // changed too, "2 of 4" to "3 of 6" stays put rather than dipping to a third first).
    void apply(ProgressLineInput input);
    const ProgressLineInput& input() const noexcept { return input_; }
    // `text` shows the counts this line says with what they count ("2 of 5 done" beside "2 of 5
    // Checklist Steps done"): it is not read while the line shows, so the counts are heard once.
    void saysCountsOf(QWidget& text);
    // The share of the bar drawn filled now, between the old and the new one while the fill glides.
    double shownShare() const noexcept { return shown_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressLineInput input_;
    double shown_;
    QPointer<QVariantAnimation> glide_;
};

} // namespace kestrove::app
