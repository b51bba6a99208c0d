#pragma once

// The member's week as a 1080 × 1350 poster in the railway-board look. One drawing routine paints
// it: scaled down for the sheet's preview, 1:1 for the exported picture. Its colours are its own
// and the same in both appearances.

#include "KestroveKit/Records/WeekSign.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QFont;
class QPainter;

namespace kestrove::app {

class MotionFrames;

namespace WeekSignMeasure {
inline constexpr int width = 1080;
inline constexpr int height = 1350;
inline constexpr double padding = 72;
inline constexpr double contentWidth = 936;
inline constexpr double bodyHeight = 1132;
inline constexpr double headlineSize = 92;
inline constexpr double headlineKern = -3.68;
inline constexpr double lastStopWidth = 120;
// Seconds between the reveals of two neighbouring stops, and one flip.
inline constexpr double stopStagger = 0.024;
inline constexpr double flip = 0.24;
} // namespace WeekSignMeasure

// The lines a text breaks into at `width`, where Qt's text layout would end each line: every line
// at least one character, spaces and tabs trimmed from both ends. An empty text is one empty line.
std::vector<QString> signLines(const QString& text, const QFont& font, double kern, double width);

struct WeekSignLine {
    QString text;
    // The subline's lines, drawn in faint white after the headline's.
    bool faint = false;

    friend bool operator==(const WeekSignLine&, const WeekSignLine&) = default;
};

// The body drawn: the first row limit whose body fits the sign's body box, else the last tried.
struct WeekSignBody {
    std::vector<WeekSignLine> lines;
    std::vector<WeekSignRow> rows;
    std::optional<std::string> more;
    std::int64_t limit = 1;
    // Natural height; more than the box only when no limit fits.
    double height = 0;
    // Lines of each credit text, credit first.
    std::vector<int> creditLines;
};
WeekSignBody fitWeekSignBody(const WeekSignContent& content);

// The widths of the route's stop cells across `width`: the last at most 120, the others sharing
// what is left equally.
std::vector<double> stopCellWidths(std::size_t stops, double width = WeekSignMeasure::contentWidth);

// Paints the sign at 1:1 from (0, 0). `revealed` is the seconds since the day counts began to flip
// in: none leaves every count blank; anything past the last flip shows them at rest.
void paintWeekSign(QPainter& painter, const WeekSignContent& content, const WeekSignBody& body,
                   std::optional<double> revealed);

// The picture at 1080 × 1350 pixels, opaque, with the day counts shown.
QImage renderWeekSign(const WeekSignContent& content);

// The sign as a widget at `scale` (1 for the full size). Its counts are blank until
// `setCountsShown(true)`, then flip in stop by stop on the animation frames, at once without motion.
class WeekSignView final : public QWidget {
    Q_OBJECT

public:
    WeekSignView(WeekSignContent content, bool countsShown, double scale = 1, QWidget* parent = nullptr);
    ~WeekSignView() override;

    const WeekSignContent& content() const noexcept { return content_; }
    void setContent(WeekSignContent content);
    bool countsShown() const noexcept { return countsShown_; }
    void setCountsShown(bool shown);
    const WeekSignBody& body() const noexcept { return body_; }
    // Seconds since the counts began to flip in, as the frames played them; none while they are
    // blank, long past the last flip once they rest.
    std::optional<double> revealed() const;

    // Rounds the picture's corners by `radius` of the sign's points.
    void setCornerRadius(double radius);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WeekSignContent content_;
    WeekSignBody body_;
    bool countsShown_ = false;
    double scale_ = 1;
    double cornerRadius_ = 0;
    MotionFrames* frames_ = nullptr;
};

} // namespace kestrove::app
