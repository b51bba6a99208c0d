#pragma once

// The setup stop of a person who joined a company: who invited them and the Projects they are on,
// each with its lead and how many open Tasks are theirs. It creates nothing; "Continue" records
// the count and remembers the first Project for the later stops when none is remembered yet.

#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <QWidget>

class QHBoxLayout;

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;
class Avatar;
class LayoutMotion;
class SetupPage;
class ThemedLabel;
class YourProjectsRowView;

struct YourProjectsRow {
    std::int64_t id = 0;
    std::string key;
    std::string name;
    RouteColour route = RouteColour::unknown;
    std::optional<std::string> lead; // "Lead " + name
    std::string count;               // "Nothing assigned yet" or "2 Tasks are yours"
    bool assigned = false;

    friend bool operator==(const YourProjectsRow&, const YourProjectsRow&) = default;
};

struct YourProjectsContent {
    std::string title;
    std::string statement;
    std::optional<Person> inviter;
    std::string summary;
    std::vector<YourProjectsRow> rows;
    // The text in place of the rows when there are none.
    std::optional<std::string> empty;
    std::string answer;

    friend bool operator==(const YourProjectsContent&, const YourProjectsContent&) = default;
};

// The overview's Projects that are not archived, in its order.
std::vector<ProjectOverview> yourProjectsList(const std::optional<Overview>& overview);
// Open Tasks whose Primary Owner is the account.
std::int64_t yourProjectsCount(const std::vector<TaskSummary>& tasks, std::optional<std::int64_t> accountId);
// The first lead in the member list.
std::optional<std::string> yourProjectsLead(const ProjectDetail& project);
YourProjectsContent yourProjectsContent(const WorkspaceStore& store);

class YourProjectsStop final : public QWidget {
public:
    explicit YourProjectsStop(AppModel& model, QWidget* parent = nullptr);

    SetupPage* page() const noexcept { return page_; }
    const YourProjectsContent& content() const noexcept { return shown_; }
    void continueOn();

private:
    static Task<void> load(std::shared_ptr<WorkspaceStore> store);
    void refresh();
    // The header's inviter, the rows and the empty text as `content` has them, in the parts' change.
    void arrange(const YourProjectsContent& content, bool animated);

    AppModel& model_;
    SetupPage* page_ = nullptr;
    QWidget* parts_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QHBoxLayout* header_ = nullptr;
    Avatar* inviter_ = nullptr;
    ThemedLabel* summary_ = nullptr;
    ThemedLabel* empty_ = nullptr;
    std::map<std::int64_t, YourProjectsRowView*> rows_;
    YourProjectsContent shown_;
};

} // namespace kestrove::app
