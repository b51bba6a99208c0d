#pragma once

// One Project of the company overview drawn as a route: its name, key and summary with "Open
// Project", then one stop per stage with its count and the Tasks there that need attention. A
// stop opens the Project's board at that column. Its decisions are ProjectRouteStripModel's.

#include "Kestrove/Route/ProjectRouteStripModel.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/Overview.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace kestrove::app {

class AppModel;
class HoverFade;
class KeyedRows;
class RouteKestrove;
class ThemedLabel;
struct Animation;
class RouteLine;
class StyledButton;

// The stop's marker, its name and its attention lines; all of it is the button.
class RouteStop final : public QAbstractButton {
    Q_OBJECT

public:
    RouteStop(AppModel& model, ProjectOverview project, RouteStopFace face, QWidget* parent = nullptr);

    void setInputs(ProjectOverview project, RouteStopFace face);
    const RouteStopFace& face() const noexcept { return face_; }
    RouteKestrove& marker() const noexcept { return *marker_; }
    // The fill behind the name and lines: 0 at rest, 1 while the pointer is over the stop.
    double highlight() const;
    // Where the fill lies, in the stop's coordinates; it reaches 8 points past the stop's sides.
    QRectF highlightRect() const;
    // What a click does: the Project's board, scrolled to this stop's column.
    void openBoard();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void highlightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildColumn();
    // Shows the face in place; with `roll`, a changed count rolls its digits in on it and the
    // lines, kept by their Task, change on the stop's curve.
    void showFace(const Animation* roll = nullptr);
    int columnHeight(int width) const;
    ThemedColor chevronColour() const;

    AppModel& model_;
    ProjectOverview project_;
    RouteStopFace face_;
    HoverFade* hover_ = nullptr;
    RouteKestrove* marker_ = nullptr;
    QWidget* column_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* overflow_ = nullptr;
    KeyedRows* lines_ = nullptr;
};

class ProjectRoute final : public QWidget {
    Q_OBJECT

public:
    // A stop's highlight reaches this far past the strip's content on each side: place the strip
    // that much wider than the column it stands in.
    static constexpr int bleed = 8;

    ProjectRoute(AppModel& model, ProjectOverview project, double columnSpacing = 16, QWidget* parent = nullptr);
    ~ProjectRoute() override;

    void setProject(ProjectOverview project);
    const ProjectOverview& project() const noexcept { return project_; }
    const std::vector<RouteStop*>& stops() const noexcept { return stops_; }
    StyledButton* openButton() const noexcept { return open_; }
    RouteLine* line() const noexcept { return line_; }
    // "Open Project": the Project in the mode it opens in, with no column focus.
    void openProject();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AppModel& model_;
    ProjectOverview project_;
    double columnSpacing_;
    QWidget* name_ = nullptr;
    QWidget* key_ = nullptr;
    QWidget* summary_ = nullptr;
    StyledButton* open_ = nullptr;
    QWidget* stopsRow_ = nullptr;
    RouteLine* line_ = nullptr;
    std::vector<RouteStop*> stops_;
};

} // namespace kestrove::app
