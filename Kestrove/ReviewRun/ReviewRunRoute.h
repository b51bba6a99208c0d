#pragma once

// The review run's left column: where the run stands, and one row per stop joined into a route,
// the current row highlighted and scrolled to the middle when the run moves.

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/ReviewRun/ReviewRunRouteModel.h"

#include <QPointer>
#include <QScrollArea>

#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class RollingLabel;
class ThemedLabel;
struct ReviewRunSession;

class KeyedRows;

class ReviewRunStopRow final : public QWidget {
public:
    ReviewRunStopRow(RouteStopRow row, QWidget* parent = nullptr);
    const RouteStopRow& row() const noexcept { return row_; }
    // Its words cross-fade to the new ones on `words` (none: at once).
    void setRow(RouteStopRow row, const Animation& words = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RouteStopRow row_;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* state_ = nullptr;
};

class ReviewRunRoute final : public QScrollArea {
public:
    explicit ReviewRunRoute(QWidget* parent = nullptr);

    void setSession(const ReviewRunSession& session);
    const ReviewRunRouteContent& content() const noexcept { return content_; }
    std::vector<ReviewRunStopRow*> rows() const;
    // The highlighted row; null while no stop is open.
    ReviewRunStopRow* currentRow() const;
    // The current row's highlight, which glides from row to row; hidden while no stop is open.
    QWidget* highlight() const noexcept { return highlight_; }
    // The place, title and note above the rows.
    QWidget* header() const noexcept { return header_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ReviewRunRouteContent content_;
    bool shown_ = false;
    QWidget* header_;
    // The header came in with the run's page.
    bool arrived_ = false;
    RollingLabel* place_;
    ThemedLabel* title_;
    ThemedLabel* note_;
    void placeHighlight(bool glides);

    QVBoxLayout* rowList_;
    KeyedRows* rows_ = nullptr;
    // The highlight on its row, as tall as the glide to the row's height has got.
    void fitHighlight();

    QWidget* highlight_ = nullptr;
    // The row the highlight stands on: it follows the row's place and size as the rows lay out.
    QPointer<QWidget> highlighted_;
    // The height the highlight takes its row's from, and how far it has got there: 1 at rest.
    int heightFrom_ = 0;
    double heightReached_ = 1;
    // The current row went and the highlight faded out, or fades: it fades in when one comes.
    bool fadedOut_ = false;
};

} // namespace kestrove::app
