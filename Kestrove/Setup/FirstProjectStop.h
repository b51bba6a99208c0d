#pragma once

// The setup stop of a person who started a company: naming the first Project, its key, route
// colour and where its work happens, beside a live preview of its board card. "Create Project"
// creates it, links the folder, remembers it for the later stops and answers the stop.

#include "Kestrove/Setup/NewProjectSheetModel.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/SetupProgress.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectChanges;
}

namespace kestrove::app {

class AppModel;
class KestroveTextField;
class LayoutMotion;
class ProjectKeyBullet;
class RouteColourPicker;
class SetupPage;
class StyledButton;
class ThemedLabel;
class WorkPlaceTiles;

struct BoardPreviewValues {
    std::string name;
    std::string key;
    RouteColour route = RouteColour::blue;
    std::string lead;
    std::optional<std::string> repository;

    friend bool operator==(const BoardPreviewValues&, const BoardPreviewValues&) = default;
};

// The first Project, once the setup progress remembers one the store lists.
std::optional<ProjectSummary> firstProjectCreated(const std::optional<SetupProgress>& setup,
                                                  const std::vector<ProjectSummary>& projects);
// The code folder's GitHub repository, or its folder name, while the code tile holds it.
std::optional<std::string> firstProjectRepository(const NewProjectFields& fields);
BoardPreviewValues firstProjectPreview(const NewProjectFields& fields, const std::optional<ProjectSummary>& created,
                                       const std::string& leadName);
// The form's changes: name, key, route and work answer, nothing else.
ProjectChanges firstProjectChanges(const NewProjectFields& fields);

// The Project's board card as it will look, always drawn dark. A new route colour eases in; the
// repository line comes and goes with its room as the folder's panel does beside it.
class BoardPreview final : public QWidget {
public:
    explicit BoardPreview(BoardPreviewValues values, QWidget* parent = nullptr);
    void setValues(BoardPreviewValues values);
    const BoardPreviewValues& values() const noexcept { return values_; }
    // The route colour drawn now, on its way to the route's own while a change runs.
    const QColor& routeColour() const noexcept { return routeColour_; }
    // Ends a running change on the route's own colour.
    void settleRoute();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showValues();
    void showRouteColour(const QColor& colour);

    BoardPreviewValues values_;
    QColor routeColour_;
    QPointer<QObject> routeChange_;
    ProjectKeyBullet* bullet_ = nullptr;
    QWidget* routeLine_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* status_ = nullptr;
    QWidget* repositoryRow_ = nullptr;
    ThemedLabel* repository_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

class FirstProjectStop final : public QWidget {
public:
    explicit FirstProjectStop(AppModel& model, QWidget* parent = nullptr);
    ~FirstProjectStop() override;

    const NewProjectFields& fields() const noexcept { return fields_; }
    const std::optional<std::string>& repositoryNote() const noexcept { return repositoryNote_; }
    bool canCreate() const;
    std::optional<ProjectSummary> createdProject() const;

    void setName(const QString& name);
    void setKey(const QString& typed);
    void setRoute(RouteColour route);
    void setWork(WorkPlaceChoice choice, std::optional<RepositoryFolder> folder);
    // "Create Project" and Return in the name field; nothing unless the form may be created.
    void create();

    SetupPage* page() const noexcept { return page_; }
    BoardPreview* preview() const noexcept { return preview_; }
    StyledButton* primaryButton() const noexcept { return primary_; }
    KestroveTextField* nameField() const noexcept { return name_; }
    KestroveTextField* keyField() const noexcept { return key_; }
    ThemedLabel* keyHint() const noexcept { return keyHint_; }
    // Everything under the heading: the form and the tiles give way to the created Project in it.
    QWidget* content() const noexcept { return content_; }

    struct Flows;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void refresh();
    void placeNote();
    void placeButtons(bool created);
    void showCreated(const ProjectSummary& created);

    AppModel& model_;
    NewProjectFields fields_;
    std::optional<std::string> repositoryNote_;
    bool shown_ = false;
    bool builtCreated_ = false;
    bool built_ = false;

    SetupPage* page_ = nullptr;
    QWidget* content_ = nullptr;
    LayoutMotion* contentMotion_ = nullptr;
    LayoutMotion* buttonsMotion_ = nullptr;
    QVBoxLayout* parts_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QWidget* form_ = nullptr;
    QWidget* note_ = nullptr;
    StyledButton* skip_ = nullptr;
    KestroveTextField* name_ = nullptr;
    KestroveTextField* key_ = nullptr;
    ThemedLabel* keyHint_ = nullptr;
    RouteColourPicker* picker_ = nullptr;
    WorkPlaceTiles* tiles_ = nullptr;
    BoardPreview* preview_ = nullptr;
    StyledButton* primary_ = nullptr;
};

} // namespace kestrove::app
