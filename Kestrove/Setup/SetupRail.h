#pragma once

// The setup journey's left column: the wordmark, one row per stop on a route line, and the
// signed-in person with their company.

#include "KestroveKit/Records/SetupProgress.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KeyedRows;
class LayoutMotion;
class RailInitials;
class ThemedLabel;

// One stop's row, as the progress and the stop on screen make it.
struct RailKestrove {
    SetupStop stop = SetupStop::aboutYou;
    SetupStopState state;
    std::optional<std::string> note;
    bool isCurrent = false;
    bool isFirst = false;
    bool isLast = false;
    bool lineIn = false;
    bool lineOut = false;
    bool canOpen = false;

    friend bool operator==(const RailKestrove&, const RailKestrove&) = default;
};

// No rows without a progress.
std::vector<RailKestrove> railRows(const std::optional<SetupProgress>& progress, SetupStop current);
// "Current stop", "Answered", "Skipped" or "Not answered yet".
std::string railRowValue(const RailKestrove& row);
// The title, then ", " and the note when there is one.
std::string railRowLabel(const RailKestrove& row);
// "Company admin" for an admin, "Member" for any other role, after the company's name.
std::string railCompanyLine(const std::string& companyName, bool isAdmin);

struct Animation;

class RailRow final : public QAbstractButton {
public:
    RailRow(RailKestrove row, QWidget* parent);
    const RailKestrove& row() const noexcept { return row_; }
    // Shows `row` in place of the one shown, cross-fading from it on `animation` when given.
    void setRow(RailKestrove row, const Animation* animation);
    // The row fading out and how far the new one has come; none at rest.
    const std::optional<RailKestrove>& leaving() const noexcept { return leaving_; }
    double arrival() const noexcept { return arrival_; }
    bool hovered() const noexcept { return hovered_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showRow();
    void paintRow(QPainter& painter, const RailKestrove& row) const;

    RailKestrove row_;
    std::optional<RailKestrove> leaving_;
    double arrival_ = 1;
    // Owns the change running now; a new change takes its place.
    QObject* change_ = nullptr;
    bool hovered_ = false;
};

class SetupRail final : public QWidget {
public:
    SetupRail(AppModel& model, SetupStop current, QWidget* parent = nullptr);
    void setCurrent(SetupStop current);
    const std::vector<RailRow*>& rows() const noexcept { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A change of the progress or of the stop on screen animates the rows that stay.
    void rebuild(bool animated = false);
    void placeFooter();

    AppModel& model_;
    SetupStop current_;
    QVBoxLayout* rowColumn_ = nullptr;
    // The rows, kept by their stop.
    KeyedRows* keyed_ = nullptr;
    QWidget* footer_ = nullptr;
    LayoutMotion* footerMotion_ = nullptr;
    QWidget* account_ = nullptr;
    RailInitials* initials_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* company_ = nullptr;
    QWidget* note_ = nullptr;
    std::vector<RailRow*> rows_;
};

} // namespace kestrove::app
