#pragma once

// The sheet that asks where one Project's work happens (a repository folder on this computer,
// the design apps, or nothing to record) and turns the answer into recording: it saves the
// folder's repository on the Project when needed, links the folder here, records the answer and
// sets up push recording for the folder.

#include "Kestrove/Recording/WhereWorkHappensSheetModel.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QHBoxLayout;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KestroveSwitch;
class ProgressSpinner;
class RepositoryLinkSection;
class StyledButton;
class ThemedLabel;

class WhereWorkHappensSheet final : public QDialog {
public:
    WhereWorkHappensSheet(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr);
    ~WhereWorkHappensSheet() override;

    const RepositoryPick& pick() const noexcept { return pick_; }
    bool design() const noexcept { return design_; }
    const std::optional<std::string>& note() const noexcept { return note_; }
    bool running() const noexcept { return running_; }
    bool canStart() const { return canStartRecording(running_, pick_, design_); }
    RepositoryLinkSection* linkSection() const noexcept { return section_; }

    void setDesign(bool on);
    // A folder picked in this sheet, as the link section hands it over.
    void picked(const RepositoryFolder& folder);
    void startRecording();
    void answerNothingToRecord();

    struct Flows;

    // Escape and "Cancel" do nothing while work is under way.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<ProjectDetail> project() const;
    void startWork();
    void setRunning(bool running);
    void refresh();
    void showOptionalControls(const ProjectDetail& project);

    AppModel& model_;
    std::int64_t projectId_;
    RepositoryPick pick_;
    bool design_ = false;
    bool designAtStart_ = false;
    std::optional<std::string> note_;
    bool running_ = false;
    bool chosenHere_ = false;
    bool isShown_ = true;

    QWidget* body_ = nullptr;
    ThemedLabel* remote_ = nullptr;
    QWidget* ready_ = nullptr;
    RepositoryLinkSection* section_ = nullptr;
    QWidget* designTrailing_ = nullptr;
    KestroveSwitch* designSwitch_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    StyledButton* nothing_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* start_ = nullptr;
};

} // namespace kestrove::app
