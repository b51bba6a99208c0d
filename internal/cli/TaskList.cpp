// task list: a Project's Tasks by stage, and the Task row that boards share.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"
#include "internal/cli/Calendar.h"

#include "internal/api/Values.h"

#include "Platform/Text.h"

namespace kestrove::cli {

// Decides whether a Task passes --stage. If the typed text is the name of one of the Project's
// stages, only that stage matches; otherwise it was a kind, and every stage of the chosen one's
// category matches. With stages "QA" and "Design check" both of category review, typing "review"
// keeps Tasks from both, while typing "qa" keeps only those in "QA".
bool sameStage(const api::Project& project, const api::Stage& chosen, std::string_view typed,
               const api::Stage& taskStage)
{
    // Case and surrounding spaces are ignored, so " qa " still finds "QA".
    const std::string wanted = platform::lowercased(platform::trimmed(typed));
    for (const auto& stage : project.stages) {
        if (platform::lowercased(stage.name) == wanted) return taskStage.id == chosen.id;
    }
    return taskStage.category == chosen.category;
}

// Wraps the value under its key first, so filtered results take the same printing path as a server
// reply.
void App::printFilteredJSON(std::string_view key, std::string_view valueJSON)
{
    printJSON(jsonObjectOf(key, valueJSON));
}

// The styled columns are the identifier in bold, and the label and notes dimmed. The indexes rely
// on the cell order in taskRow, so a column added there has to be reflected here.
ui::Table App::taskTable()
{
    ui::Table table = IO.NewTable(1);
    table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
    table.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
    table.Style(4, [this](std::string_view cell) { return IO.Dim(cell); });
    return table;
}

void App::taskRow(ui::Table& table, const api::TaskSummary& task)
{
    // Always five cells. A Task without a label gets an empty one, because leaving it out would
    // shift the later cells under the wrong styles.
    table.Row({ui::oneLine(shown(task.identifier)), ui::oneLine(shown(task.title)),
               ui::oneLine(task.label ? shown(task.label->name) : std::string()),
               ui::oneLine(shown(executionLineOrEmpty(task))), ui::oneLine(taskNotes(task))});
}

bool App::isOverdue(const api::TaskSummary& task)
{
    if (!task.dueOn || task.stage.category == "complete") return false;
    // This compares text, which gives date order only while both sides are written as zero-padded
    // year-month-day: "2025-03-09" sorts before "2025-03-10". A Task due today is not overdue yet.
    return *task.dueOn < dayText(today());
}

std::string App::dueNote(const api::TaskSummary& task)
{
    if (!task.dueOn || task.stage.category == "complete") return {};
    const auto due = dayFromText(*task.dueOn);
    // A date that can't be read produces no note, so one odd value doesn't stop the whole list.
    if (!due) return {};
    // Read once, so that the year test and the comparisons below agree even if midnight passes
    // meanwhile.
    const Day current = today();
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::chrono::year_month_day date(*due);
    // Months count from 1 and the array from 0, hence the subtraction: March is 3 and picks index
    // 2.
    std::string day = std::to_string(static_cast<unsigned>(date.day())) + " " +
                      months[static_cast<unsigned>(date.month()) - 1];
    // The year appears only when it differs from the current one. On 20 December 2025, a Task due
    // on 3 January 2026 reads "Due 3 Jan 2026", and one due on 28 December reads "Due 28 Dec".
    if (date.year() != std::chrono::year_month_day(current).year())
        day += " " + std::to_string(static_cast<int>(date.year()));
    // The two special days are tested first; otherwise tomorrow would fall through to the plain
    // "Due" form with its date.
    if (*due == current) return "Due today";
    if (*due == current + std::chrono::days(1)) return "Due tomorrow";
    if (*due < current) return "Past due since " + day;
    return "Due " + day;
}

// Notes are added in a fixed order, due date first and origin last, so the same kind of note keeps
// its relative place from row to row. A Task with nothing to report gives an empty string.
std::string App::taskNotes(const api::TaskSummary& task)
{
    std::vector<std::string> notes;
    if (std::string due = dueNote(task); !due.empty()) notes.push_back(std::move(due));
    if (task.processing) notes.emplace_back("Processing");
    if (task.openBlockerCount > 0) notes.push_back(ui::Count(task.openBlockerCount, "Blocker", "Blockers"));
    if (task.readinessStatus == "reassessment_needed") notes.emplace_back("Reassessment needed");
    const std::string& code = task.confidence.code;
    // These codes exclude one another, so at most one confidence note appears; other codes add
    // none.
    if (code == "stale" || code == "no_execution_owner") notes.emplace_back("Unconfirmed");
    else if (code == "reported_complete") notes.emplace_back("Reported complete");
    else if (code == "waiting_on_answer") notes.emplace_back("Waiting on an answer");
    // Both numbers are padded to two digits, as in "03/10 small changes".
    if (task.maintenance)
        notes.push_back(ui::Sprintf("%02d/%02d small changes", task.maintenance->smallChanges, task.maintenance->capacity));
    if (task.checklist.total > 0) notes.push_back(ui::Sprintf("Checklist %d/%d", task.checklist.done, task.checklist.total));
    if (task.code && task.code->pullRequest) {
        const api::PullRequest& pr = *task.code->pullRequest;
        // The first match wins, so a pull request gets exactly one note. Merged and closed come
        // first because checks and reviews no longer matter then. A draft with failed checks reads
        // "Checks failing", and an approved one whose checks are still pending reads "Approved".
        if (pr.state == "merged") notes.emplace_back("Merged");
        else if (pr.state == "closed") notes.emplace_back("Pull request closed");
        else if (pr.checks == "failed") notes.emplace_back("Checks failing");
        else if (pr.review == "changes_requested") notes.emplace_back("Changes requested");
        else if (pr.review == "approved") notes.emplace_back("Approved");
        else if (pr.draft) notes.emplace_back("Draft pull request");
        else if (pr.checks == "pending") notes.emplace_back("Checks running");
        else notes.emplace_back("Pull request open");
    }
    if (task.origin == "discovered") notes.emplace_back("Discovered");
    std::string joined;
    for (const auto& note : notes) {
        if (!joined.empty()) joined += " · ";
        joined += note;
    }
    return joined;
}

std::unique_ptr<Command> App::taskListCommand()
{
    auto list = std::make_unique<Command>("list", "List a Project's Tasks by stage, in priority order");
    list->Aliases = {"ls"};
    list->Example = "  kestrove task list\n"
                    "  kestrove task list --mine\n"
                    "  kestrove task list --stage review\n"
                    "  kestrove task list --overdue\n"
                    "  kestrove task list -p KV --deliverable F --all";
    list->Args = args(0, 0, "");
    auto& projectFlag = list->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)");
    auto& stageFlag =
        list->StringFlag("stage", "", "", "only this stage, by name or kind: backlog, ready, in-progress, review, complete");
    auto& deliverableFlag = list->StringFlag("deliverable", "", "", "only this Deliverable, by letter or title");
    auto& labelFlag = list->StringFlag("label", "", "", "only Tasks with this label");
    auto& mine = list->BoolFlag("mine", "", false, "only Tasks you own or are doing");
    auto& standalone = list->BoolFlag("standalone", "", false, "only Tasks in no Deliverable");
    auto& overdue = list->BoolFlag("overdue", "", false, "only Tasks past their due date and not complete");
    auto& all = list->BoolFlag("all", "", false, "include complete Tasks");
    // The flags are captured by reference so that the handler sees the values after parsing. They
    // refer to the flags' own storage, not to this function's local names, so they remain usable
    // after it returns.
    list->Run = [=, this, &projectFlag, &stageFlag, &deliverableFlag, &labelFlag, &mine, &standalone, &overdue,
                 &all](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, projectFlag);
        api::Client& client = api(ctx);
        // this-> is needed because the variable being declared already hides the method of the
        // same name.
        const api::Project project = this->project(ctx, key);

        api::Values query;
        std::optional<api::Stage> stage;
        if (!stageFlag.empty()) stage = findStage(project, stageFlag);
        // --deliverable and --standalone are sent to the server as filters. Stage, label, owner
        // and due date are checked here against the reply.
        if (!deliverableFlag.empty())
            query.Set("deliverable_id", std::to_string(findDeliverable(project, deliverableFlag).id));
        if (standalone) query.Set("standalone", "true");
        std::optional<api::Label> label;
        if (!labelFlag.empty()) label = findLabel(project, labelFlag);
        // The user's id is looked up only for --mine, which saves the call otherwise.
        std::int64_t myID = 0;
        if (mine) myID = me(ctx);

        const api::Response response = client.Get(ctx, "projects/" + api::PathEscape(key) + "/tasks", query);
        // The reply can be passed on untouched only if no local filter applies. --all is part of
        // the test because without it complete Tasks would still have to be removed.
        if (flags.json && !stage && !label && !mine && !overdue && all) {
            printJSON(response.Body);
            return;
        }
        TasksEnvelope tasks;
        response.Decode(tasks);
        // Decoded from the same body as the typed list, so index i means the same Task in both.
        RawTasksEnvelope raw;
        response.Decode(raw);

        // These pointers lead into tasks.tasks, which must not be changed or go away while kept is
        // in use.
        std::vector<const api::TaskSummary*> kept;
        std::vector<api::RawJSON> keptRaw;
        std::int64_t hidden = 0;
        for (std::size_t i = 0; i < tasks.tasks.size(); ++i) {
            const api::TaskSummary& task = tasks.tasks[i];
            if (stage && !sameStage(project, *stage, stageFlag, task.stage)) continue;
            if (label && (!task.label || task.label->id != label->id)) continue;
            // Either role is enough: a Task you own but someone else is doing counts as yours, and
            // so does the reverse.
            if (mine && !((task.primaryOwner && task.primaryOwner->id == myID) ||
                          (task.executionOwner && task.executionOwner->id == myID)))
                continue;
            if (overdue && !isOverdue(task)) continue;
            // Naming a stage lifts the hiding, so --stage complete works without --all. This test
            // comes last, so hidden counts only Tasks that passed the other filters; with
            // --overdue it stays 0, since isOverdue has already dropped complete ones.
            if (!all && !stage && task.stage.category == "complete") {
                ++hidden;
                continue;
            }
            kept.push_back(&task);
            if (i < raw.tasks.size()) keptRaw.push_back(raw.tasks[i]);
        }

        if (flags.json) {
            printFiltered("tasks", keptRaw);
            return;
        }
        *IO.Out << ui::Sprintf("%s  %s\n", IO.Bold(shown(project.key)), IO.Bold(shown(project.name)));
        if (kept.empty()) {
            *IO.Out << "\nNo Tasks match.\n";
        } else {
            // Walking the Project's stages gives the sections their order, and walking kept inside
            // each one preserves the server's order of Tasks.
            for (const auto& projectStage : project.stages) {
                ui::Table table = taskTable();
                for (const api::TaskSummary* task : kept) {
                    if (task->stage.id == projectStage.id) taskRow(table, *task);
                }
                // Stages left without Tasks after filtering get no heading.
                if (table.Len() == 0) continue;
                IO.Section(ui::Sprintf("%s (%d)", shown(projectStage.name), table.Len()));
                table.Print("  ");
            }
        }
        // This also follows "No Tasks match.", where it may explain why the list is empty.
        if (hidden > 0) {
            *IO.Out << '\n'
                    << IO.Dim(ui::Sprintf("%s not shown. See them with --all.",
                                          ui::Count(hidden, "complete Task", "complete Tasks")))
                    << '\n';
        }
    };
    return list;
}

} // namespace kestrove::cli
