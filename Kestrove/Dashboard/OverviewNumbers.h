#pragma once

// The numbers at the top of a Project's overview: what waits on the user here, how many Tasks are
// blocked and, for a Project open to a client, the unread client requests. Each non-zero cell
// offers one button to the work behind it; with nothing to count the panel is one quiet line.

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;
class NumberCell;

class OverviewNumbers final : public QWidget {
    Q_OBJECT

public:
    struct Content {
        // What waits on the user in this Project, oldest first.
        std::vector<InboxItem> waitingItems;
        std::int64_t blocked = 0;
        std::optional<platform::Instant> oldestBlockedAt;
        // The stage where the oldest blocked Task stands.
        std::optional<StageCategory> blockedFocus;
        // Unread client requests; absent when the Project is not open to a client.
        std::optional<std::int64_t> requests;
        // The client's company; empty without a client.
        std::string company;

        // The numbers of one Project from its hub (the Tasks when there is none), its Tasks and
        // the inbox items of every Project.
        static Content forProject(const ProjectDetail& project, const std::optional<ProjectHub>& hub,
                                  const std::vector<TaskSummary>& tasks, const std::vector<InboxItem>& inbox);
    };

    struct Inputs {
        // Only its id is read.
        ProjectDetail project;
        Content content;
        platform::Instant now;
        platform::Calendar calendar = platform::Calendar::utc();
    };

    OverviewNumbers(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~OverviewNumbers() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }

    // The cells' actions.
    void openWaiting();
    void showBlocked();
    void readRequests();

    // Nothing waits, nothing is blocked and no request is unread.
    bool quiet() const;
    std::vector<NumberCell*> cells() const;

private:
    void rebuild();

    AppModel& model_;
    Inputs inputs_;
    QWidget* body_ = nullptr;
};

} // namespace kestrove::app
