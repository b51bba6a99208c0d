#pragma once

// The "Client Projects" section: one row per Project that has a client, each with a switch that
// opens or closes the Project to its client and a chevron to the Project's own client settings;
// the button that turns the portal off stands under the table.

#include "KestroveKit/Records/CompanyConcourse.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class IconButton;
class KestroveSwitch;
class LayoutMotion;
class ThemedLabel;
class TurnOffButton;

class ClientProjectRow final : public QWidget {
public:
    ClientProjectRow(AppModel& model, ConcourseProject project, QWidget* parent = nullptr);

    void setProject(const ConcourseProject& project);
    void setOpen(bool open);
    void openSettings();
    void finishSending();
    void refresh();

    std::int64_t projectId() const noexcept { return project_.id; }
    const std::optional<bool>& sending() const noexcept { return sending_; }
    KestroveSwitch* openSwitch() const noexcept { return switch_; }
    IconButton* chevron() const noexcept { return chevron_; }
    ThemedLabel* clientText() const noexcept { return client_; }
    ThemedLabel* waitingText() const noexcept { return waiting_; }
    // The row's cells, one per column of the table.
    std::vector<QWidget*> cells() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<AppModel> model_;
    ConcourseProject project_;
    std::optional<bool> sending_;
    QWidget* route_ = nullptr;
    QWidget* routeSlot_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* client_ = nullptr;
    ThemedLabel* waiting_ = nullptr;
    KestroveSwitch* switch_ = nullptr;
    IconButton* chevron_ = nullptr;
    QWidget* openCell_ = nullptr;
    QWidget* chevronCell_ = nullptr;
};

class ClientProjects final : public QWidget {
public:
    ClientProjects(AppModel& model, std::vector<ConcourseProject> projects, QWidget* parent = nullptr);

    void setProjects(const std::vector<ConcourseProject>& projects);
    // The row of a Project; none when it is not listed.
    ClientProjectRow* row(std::int64_t projectId) const;
    QWidget* header() const noexcept { return header_; }
    QWidget* table() const noexcept { return table_; }
    TurnOffButton* turnOffButton() const noexcept { return turnOff_; }

private:
    void showProjects(const std::vector<ConcourseProject>& projects);

    QPointer<AppModel> model_;
    LayoutMotion* motion_ = nullptr;
    QWidget* table_ = nullptr;
    QWidget* header_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* footnote_ = nullptr;
    std::vector<ClientProjectRow*> rowList_;
    TurnOffButton* turnOff_ = nullptr;
};

} // namespace kestrove::app
