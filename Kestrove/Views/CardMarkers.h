#pragma once

// The small marks a Task card carries: the pull request's standing, the discovered mark and the
// small-changes counter; and the painted row of symbols and short texts they (and the card's
// signal lines) are drawn with.

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/PullRequestStanding.h"
#include "KestroveKit/Records/TaskCode.h"
#include "KestroveKit/Records/TaskFacts.h"

#include <QFont>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace kestrove::app {

class FlapDisplay;
enum class Tone;

// ---- A row of symbols and one-line texts, centred on one line

struct MarkPiece {
    enum class Kind { symbol, text };
    Kind kind = Kind::text;
    // The symbol's name or the text.
    std::string content;
    ThemedColor colour;
    // A symbol's size in points; a text's font.
    double symbolSize = 10.5;
    double symbolWeight = 1;
    QFont font;
    // A frame wider than the piece itself, the piece centred in it (0: the piece's own width).
    double frameWidth = 0;

    static MarkPiece symbol(std::string name, double size, ThemedColor colour, double weight = 1.3,
                            double frameWidth = 0);
    static MarkPiece text(std::string text, QFont font, ThemedColor colour);
};

// Marks side by side, `spacing` apart: their whole size, and their drawing (the first `count`)
// centred vertically in `frame`, colours as `shownIn`'s appearance resolves them.
QSizeF markPiecesSize(const std::vector<MarkPiece>& pieces, double spacing, double minHeight);
void paintMarkPieces(QPainter& painter, const QRectF& frame, const std::vector<MarkPiece>& pieces, double spacing,
                     std::size_t count, const QWidget& shownIn);

// Draws its pieces left to right at their own widths, `spacing` apart, centred vertically in at
// least `minHeight`. One accessibility element named by `spoken`, with `help` as its tooltip.
class MarkRow : public QWidget {
public:
    MarkRow(std::vector<MarkPiece> pieces, double spacing, double minHeight, QWidget* parent = nullptr);

    void setPieces(std::vector<MarkPiece> pieces);
    const std::vector<MarkPiece>& pieces() const noexcept { return pieces_; }
    // Later pieces are left out from `count` on (a narrower form of the same row).
    double widthOf(std::size_t count) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // How many pieces are drawn; all by default.
    virtual std::size_t drawnCount() const { return pieces_.size(); }

private:
    std::vector<MarkPiece> pieces_;
    double spacing_;
    double minHeight_;
};

// ---- Pull request marker

struct PullRequestStandingStyle {
    std::string_view symbol;
    std::string_view word;
    Tone tone;
};
const PullRequestStandingStyle& pullRequestStandingStyle(PullRequestStanding standing);

struct PullRequestMarkerLook {
    std::string symbol;
    ThemedColor symbolColour;
    // "#42", else "Pull request".
    std::string numberText;
    // With a standing only: the word and its colour.
    std::optional<std::string> word;
    ThemedColor wordColour;
    std::string help;

    friend bool operator==(const PullRequestMarkerLook&, const PullRequestMarkerLook&) = default;
};
PullRequestMarkerLook pullRequestMarkerLook(const TaskCode& code);

// The word shows when the width given fits it; otherwise only the symbol and the number.
class PullRequestMarker final : public MarkRow {
public:
    explicit PullRequestMarker(const TaskCode& code, QWidget* parent = nullptr);
    const PullRequestMarkerLook& look() const noexcept { return look_; }
    // Shows another standing in place.
    void setCode(const TaskCode& code);
    bool showsWord() const { return drawnCount() == pieces().size() && look_.word.has_value(); }
    QSize minimumSizeHint() const override;

protected:
    std::size_t drawnCount() const override;

private:
    PullRequestMarkerLook look_;
};

// ---- Discovered marker and small-changes counter

class DiscoveredMarker final : public MarkRow {
public:
    explicit DiscoveredMarker(bool showsWord, QWidget* parent = nullptr);
};

class SmallChangesCounter final : public QWidget {
public:
    SmallChangesCounter(const Maintenance& maintenance, bool showsLabel, QWidget* parent = nullptr);
    // Another count in place: the display flips to it.
    void setMaintenance(const Maintenance& maintenance);
    FlapDisplay& display() const noexcept { return *display_; }

private:
    FlapDisplay* display_ = nullptr;
};

} // namespace kestrove::app
