#pragma once

// The Client section of a Project's settings: the client form while the company's Concourse is on,
// a notice that sends an admin to Settings while it is off, a failed load with "Try again", or
// nothing while the host's load runs. It reads the store's record of the Project on every change
// and keeps none of its own.

#include "Kestrove/ClientPortal/ClientSettingsPaneModel.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kestrove::app {

class AppModel;
class ClientForm;
class LayoutMotion;
class StyledButton;
class ThemedLabel;

class ConcourseOffNotice final : public QWidget {
    Q_OBJECT

public:
    // `dismiss` closes what shows the pane; `openSettings` opens the Settings window.
    ConcourseOffNotice(AppModel& model, std::function<void()> dismiss, std::function<void()> openSettings,
                       QWidget* parent = nullptr);

    void refresh();
    void openConcourseSettings();
    ThemedLabel* title() const noexcept { return title_; }
    StyledButton* openSettingsButton() const noexcept { return openSettings_; }

private:
    QPointer<AppModel> model_;
    std::function<void()> dismiss_;
    std::function<void()> openSettingsAction_;
    ThemedLabel* title_ = nullptr;
    StyledButton* openSettings_ = nullptr;
};

class ClientSettingsPane final : public QWidget {
    Q_OBJECT

public:
    ClientSettingsPane(AppModel& model, ProjectDetail project, bool read, QWidget* parent = nullptr);

    // The host's load has ended (true) or (again) runs (false).
    void setRead(bool read);
    void setProject(ProjectDetail project);
    // What the view environment gives: closing the host, and opening the Settings window.
    void setEnvironment(std::function<void()> dismiss, std::function<void()> openSettings);
    // "Try again": loads the Project's record once more; nothing while a retry runs.
    void retry();
    void finishRetry();

    ClientPaneFace face() const noexcept { return face_; }
    bool retrying() const noexcept { return retrying_; }
    ClientForm* form() const;
    ConcourseOffNotice* notice() const noexcept { return notice_; }
    QWidget* failureRow() const noexcept { return failure_; }
    StyledButton* tryAgainButton() const noexcept { return tryAgain_; }

private:
    const ProjectConcourse* record() const;
    void refresh();
    void showFace(ClientPaneFace face);

    QPointer<AppModel> model_;
    ProjectDetail project_;
    bool read_ = false;
    bool retrying_ = false;
    ClientPaneFace face_ = ClientPaneFace::nothing;
    std::function<void()> dismiss_;
    std::function<void()> openSettings_;

    QWidget* failure_ = nullptr;
    StyledButton* tryAgain_ = nullptr;
    ConcourseOffNotice* notice_ = nullptr;
    QPointer<ClientForm> form_;
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
