#pragma once

// The side column of a Project's overview: who is on it and who can open it, whether a client
// sees it in Concourse, and where its code lives, each with the action that changes it.

#ifndef Q_MOC_RUN
#include "Kestrove/Dashboard/OverviewSideModel.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#endif

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <optional>
#include <utility>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class OverviewHeading;
class StyledButton;

// Whether the Project is open in Concourse: a capsule with a dot and the word in capitals.
class ConcoursePill final : public QWidget {
    Q_OBJECT

public:
    explicit ConcoursePill(bool open, QWidget* parent = nullptr);
    bool open() const noexcept { return open_; }
    void setOpen(bool open);
    // "Open in Concourse" or "Not open", as a screen reader says it.
    static std::string label(bool open);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_;
};

class OverviewSide final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        ProjectDetail project;
        // When loaded.
        std::optional<ProjectHub> hub;
        // The user may manage the Project.
        bool canEdit = false;
        std::function<void(Copy::ProjectSettings::Section)> openSettings;
    };

    OverviewSide(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~OverviewSide() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }

    // What the panel shows now, from the inputs, the signed-in account and the current company.
    OverviewSideContent content() const;

private:
    void rebuild();
    // The People section shows `content` in place: its heading and buttons stay, and so does the
    // row of everyone still on the Project, with its hover.
    void showPeople(const OverviewSideContent& content);
    QWidget* memberRow(const SideMember& member);
    void showWhoCanOpen(const OverviewSideContent& content);
    // The Client section shows `client` in place, as the People section does; none takes it away.
    void showClient(const std::optional<SideClient>& client);
    QWidget* clientPersonRow(const SideClientPerson& person);
    void showClientActions(const SideClient& client);
    QWidget* workSection(const SideWork& work);
    // False when the work section is to be made again.
    bool showWorkInPlace(const std::optional<SideWork>& was, const std::optional<SideWork>& work);
    static void describeWorkChange(QWidget& change, const SideWork& work);

    AppModel& model_;
    Inputs inputs_;
    QVBoxLayout* layout_ = nullptr;
    // What the sections show: a store change that leaves it the same keeps them, with their
    // hover, focus and a press under way.
    std::optional<OverviewSideContent> shown_;
    QWidget* people_ = nullptr;
    QVBoxLayout* peopleColumn_ = nullptr;
    OverviewHeading* peopleHeading_ = nullptr;
    StyledButton* addPeople_ = nullptr;
    struct MemberRow {
        SideMember shown;
        QWidget* row = nullptr;
    };
    // By the person's id and, for one listed twice, the turn it comes in.
    std::map<std::pair<std::int64_t, int>, MemberRow> memberRows_;
    QWidget* whoCanOpen_ = nullptr;
    QHBoxLayout* whoCanOpenRow_ = nullptr;
    QLabel* whoCanOpenText_ = nullptr;
    StyledButton* manageGuests_ = nullptr;
    QWidget* client_ = nullptr;
    QVBoxLayout* clientColumn_ = nullptr;
    OverviewHeading* clientHeading_ = nullptr;
    ConcoursePill* pill_ = nullptr;
    struct ClientRow {
        SideClientPerson shown;
        QWidget* row = nullptr;
    };
    std::map<std::pair<std::int64_t, int>, ClientRow> clientRows_;
    QLabel* clientShared_ = nullptr;
    QWidget* clientActions_ = nullptr;
    StyledButton* seeInConcourse_ = nullptr;
    StyledButton* inviteClient_ = nullptr;
    QWidget* work_ = nullptr;
};

} // namespace kestrove::app
