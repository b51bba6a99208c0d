#pragma once

// The review run's left column: where the run stands, and one row per stop joined into a route,
// the current row highlighted and kept in the middle.

#include "Kestrove/ReviewRun/ReviewRunRouteModel.h"

#include <QScrollArea>

#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class GlideScope;
class SelectionHighlight;
class ThemedLabel;
struct ReviewRunSession;

class ReviewRunStopRow final : public QWidget {
public:
    ReviewRunStopRow(RouteStopRow row, QWidget* parent = nullptr);
    const RouteStopRow& row() const noexcept { return row_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RouteStopRow row_;
};

class ReviewRunRoute final : public QScrollArea {
public:
    explicit ReviewRunRoute(GlideScope* glide, QWidget* parent = nullptr);

    void setSession(const ReviewRunSession& session);
    const ReviewRunRouteContent& content() const noexcept { return content_; }
    const std::vector<ReviewRunStopRow*>& rows() const noexcept { return rows_; }
    // Null while no stop is open.
    SelectionHighlight* highlight() const noexcept;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHighlight(bool glides);

    GlideScope* glide_;
    ReviewRunRouteContent content_;
    bool shown_ = false;
    ThemedLabel* place_;
    ThemedLabel* title_;
    ThemedLabel* note_;
    QVBoxLayout* rowList_;
    std::vector<ReviewRunStopRow*> rows_;
    SelectionHighlight* highlight_;
};

} // namespace kestrove::app
