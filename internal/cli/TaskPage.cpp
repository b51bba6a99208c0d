// task show: the Task page, and the titled text block other pages share.
#include "internal/cli/App.h"
#include "internal/cli/Tasks.h"
#include "internal/cli/Calendar.h"

#include "Platform/Text.h"

namespace kestrove::cli {

namespace {

// Turns an api::Task into the text a person reads at the terminal. taskShowCommand fetches the
// Task and passes printTask to answer; printTask writes to IO.Out from top to bottom: title and
// standing, a table of facts, custom fields, then a section for each kind of detail the Task has.
// The standing, readinessLine and confidenceLine helpers turn states into phrases. Values from the
// Task go through shown before styling such as Tone or Dim is put around them, and sections with
// nothing to say are left out.
std::string underscoresAsBlanks(std::string text)
{
    for (char& c : text) {
        if (c == '_') c = ' ';
    }
    return text;
}

} // namespace

// Prints a heading with wrapped, indented text under it. Text that is empty or only blanks prints
// nothing at all, not even the heading, so callers can pass optional text without testing it.
void App::block(std::string_view heading, std::string_view text)
{
    if (platform::trimmed(text).empty()) return;
    IO.Section(heading);
    std::string body(text);
    const int width = IO.Width();
    // Two columns are kept back for the indent added below, and long lines are capped for reading:
    // a width of 80 wraps at 78, and widths of 100 and above all wrap at 98. A width of zero or
    // less leaves the text unwrapped.
    if (width > 0) body = ui::Wrap(body, width > 100 ? 98 : width - 2);
    *IO.Out << ui::Indent(shown(body), "  ") << '\n';
}

// Words the Task's state from its stage category, not from the stage's own name, so a renamed
// stage keeps the same sentence. Categories not handled here fall through to the stage name. The
// result holds raw names, so the caller must pass it through shown, as printTask does.
std::string App::standing(const api::Task& task)
{
    // Stays empty when the time of the last stage change is unknown, so the sentences below still
    // read properly: "Ready. No work has started."
    const std::string sincePart =
        task.stageChangedAt ? " since " + since(task.stageChangedAt->Instant()) : std::string();
    const std::string& kind = task.stage.category;
    if (kind == "ready") return "Ready" + sincePart + ". No work has started.";
    if (kind == "review") return "In review" + sincePart + ". Review required.";
    if (kind == "backlog") {
        // A backlog Task is described by its readiness instead of by how long it has been there.
        // Any status other than "approved", including one that needs reassessment, reads as not
        // approved.
        return task.readiness.status == "approved" ? "Readiness approved. No work has started."
                                                   : "In the backlog. Readiness is not approved.";
    }
    if (kind == "complete") return "Complete" + sincePart + ".";
    if (kind == "in_progress") {
        // The owner is tested first because the next step reads the owner's name whenever no named
        // agent is present. An agent with a name takes precedence over the owner in the sentence.
        if (!task.executionOwner) return "In progress" + sincePart + " without an Execution Owner.";
        const std::string who = task.executionAgent && !task.executionAgent->name.empty() ? task.executionAgent->name
                                                                                           : task.executionOwner->name;
        return "In progress with " + who + sincePart + ".";
    }
    return task.stage.name + sincePart + ".";
}

// Describes Readiness Approval in one line. Names and free text pass through shown here and the
// result may carry Tone styling, so callers should print it as it is.
std::string App::readinessLine(const api::Readiness& readiness)
{
    if (readiness.status == "approved") {
        std::string line = "Approved";
        // An automatic approval is worded as such only when the agent has a name; otherwise it
        // reads like a personal one. With every part present the line becomes "Approved
        // automatically by AGENT for PERSON, DAY. Scope: SCOPE".
        if (readiness.automatic && !readiness.agentName.empty()) {
            line += " automatically by " + shown(readiness.agentName);
            if (readiness.approvedBy) line += " for " + shown(readiness.approvedBy->name);
        } else if (readiness.approvedBy) {
            line += " by " + shown(readiness.approvedBy->name);
        }
        if (readiness.approvedAt) line += ", " + IO.Day(readiness.approvedAt->Instant());
        if (!readiness.scope.empty()) line += ". Scope: " + shown(readiness.scope);
        return line;
    }
    if (readiness.status == "reassessment_needed") {
        std::string line = "Reassessment needed";
        if (!readiness.invalidatedReason.empty()) line += ": " + shown(readiness.invalidatedReason);
        return IO.Tone("attention", line);
    }
    return "Not approved";
}

// Describes how far the Task's state is confirmed. A level without wording of its own is still
// shown, with underscores turned into blanks, so "partly_confirmed" would read "partly confirmed".
// Only "unconfirmed" is toned for attention.
std::string App::confidenceLine(const api::Confidence& confidence)
{
    std::string word;
    if (confidence.level == "confirmed") word = "Confirmed";
    else if (confidence.level == "human_reported") word = "Human-reported";
    else if (confidence.level == "unconfirmed") word = "Unconfirmed";
    else word = shown(underscoresAsBlanks(confidence.level));
    std::string line = confidence.level == "unconfirmed" ? IO.Tone("attention", word) : word;
    if (!confidence.message.empty()) line += ". " + shown(confidence.message);
    if (confidence.lastConfirmedAt)
        line += IO.Dim(", last confirmed " + IO.Ago(confidence.lastConfirmedAt->Instant()));
    return line;
}

// Writes the whole page in a fixed order. Most parts are optional and are tested before use, since
// much of api::Task may be absent.
void App::printTask(const api::Task& task)
{
    std::ostream& out = *IO.Out;
    std::string place = task.project.key + " " + task.project.name;
    if (task.deliverable) place += " › " + task.deliverable->letter + " " + task.deliverable->title;
    if (task.parent) place += " › " + task.parent->identifier;
    IO.Sign(shown(place), shown(task.origin), shown(task.identifier + "  " + task.title));
    out << shown(standing(task)) << '\n';
    if (task.processing) out << IO.Dim("Processing: the company's AI is reading this Task.") << '\n';

    out << '\n';
    ui::Table facts = IO.NewTable(-1);
    facts.Style(0, [this](std::string_view cell) { return IO.Dim(cell); });
    // Meant for plain values, which it passes through shown. Cells that already carry styling,
    // such as Readiness and Confidence, go to facts.Row directly after their parts have been
    // through shown.
    auto fact = [&](std::string label, const std::string& value) { facts.Row({std::move(label), shown(value)}); };
    const std::string today = dayText(this->today());
    // dayHeading can end in a marker for the current day, which does not belong in a date cell. It
    // is cut off only when the day really is today. Sizes are in bytes, which suits the cut
    // because heading and marker hold the same encoded text.
    auto dayWithoutMarker = [&](const std::string& day) {
        std::string heading = dayHeading(day, today);
        constexpr std::string_view marker = " · today";
        if (heading.size() >= marker.size() && heading.ends_with(marker) && day == today)
            heading.resize(heading.size() - marker.size());
        return heading;
    };
    fact("Stage", task.stage.name);
    if (task.label) fact("Label", task.label->name);
    if (task.startsOn) fact("Start date", dayWithoutMarker(*task.startsOn));
    if (task.dueOn) {
        std::string due = shown(dayWithoutMarker(*task.dueOn));
        // A completed Task is not called past due, and a Task due today is not either, because the
        // comparison is strict. Both sides are strings, so this relies on a day format whose text
        // order is also date order.
        if (task.stage.category != "complete" && *task.dueOn < today) due += " · " + IO.Tone("attention", "past due");
        facts.Row({"Due date", due});
    }
    if (task.completedAt) fact("Completed", IO.Stamp(task.completedAt->Instant()));
    if (task.primaryOwner) {
        fact("Primary Owner", task.primaryOwner->name);
        // Named only when somebody other than the Primary Owner captured the Task. Ids are
        // compared because two people can share a name.
        if (task.capturedBy && task.capturedBy->id != task.primaryOwner->id) fact("Captured by", task.capturedBy->name);
    }
    // An empty line from executionLineOrEmpty still gives a row, so a Task nobody has taken says
    // so openly instead of lacking the entry.
    const std::string executes = executionLineOrEmpty(task);
    fact("Execution Owner", executes.empty() ? "Not assigned" : executes);
    if (!task.coOwners.empty()) {
        std::vector<std::string> names;
        for (const auto& person : task.coOwners) names.push_back(person.name);
        fact("Co-owners", ui::List(names));
    }
    facts.Row({"Readiness", readinessLine(task.readiness)});
    facts.Row({"Confidence", confidenceLine(task.confidence)});
    if (task.code) {
        if (!task.code->branchName.empty()) fact("Branch", task.code->branchName);
        // The full pull request record is preferred; the bare URL is used only when there is no
        // record. The empty label puts the address on a row of its own beneath the summary.
        if (task.code->pullRequest) {
            const api::PullRequest& pr = *task.code->pullRequest;
            fact("Pull request", ui::Sprintf("#%d %s · review %s · checks %s", pr.number, pr.state,
                                             underscoresAsBlanks(pr.review), underscoresAsBlanks(pr.checks)));
            fact("", pr.url);
        } else if (!task.code->pullRequestURL.empty()) {
            fact("Pull request", task.code->pullRequestURL);
        }
    }
    if (task.maintenance) fact("Small changes", ui::Sprintf("%d of %d", task.maintenance->smallChanges, task.maintenance->capacity));
    if (task.fromSource) fact("Captured from", task.fromSource->reference + " " + task.fromSource->title);
    if (!task.images.empty()) {
        std::string images;
        for (const auto& image : task.images) {
            if (!images.empty()) images += ", ";
            images += ui::Sprintf("%s (image %d)", image.filename, image.id);
        }
        fact("Images", images);
    }
    facts.Print("  ");

    // The note disappears once the original wording has been restored. The restore hint is a
    // separate condition, since an adjustment may be reported without being reversible.
    if (task.aiAdjustment && !task.aiAdjustment->restored) {
        out << '\n' << IO.Dim(shown("Adjusted by AI. As typed: " + task.aiAdjustment->originalTitle)) << '\n';
        if (task.aiAdjustment->canRestore)
            out << IO.Dim(shown("Put the wording back with: kestrove task restore-wording " + task.identifier)) << '\n';
    }

    // The rows are gathered before the heading is printed, because empty values are skipped and
    // only the finished table shows whether the section is needed.
    ui::Table fields = IO.NewTable(-1);
    fields.Style(0, [this](std::string_view cell) { return IO.Dim(cell); });
    for (const auto& value : task.fields) {
        std::string text = value.Text();
        if (text.empty()) continue;
        if (value.kind == "date") text = IO.Date(text);
        fields.Row({shown(value.name), shown(text)});
    }
    if (fields.Len() > 0) {
        IO.Section("Fields");
        fields.Print("  ");
    }

    block("Brief", shown(task.description));
    block("Acceptance Criteria", shown(task.acceptanceCriteria));

    if (!task.checklistSteps.empty()) {
        IO.Section(ui::Sprintf("Checklist (%d/%d)", task.checklist.done, task.checklist.total));
        // Numbers follow the order of the list and start at 1. checklistStep reads a typed number
        // by the same rule, so changing the order or the start here would make the checklist
        // commands act on other steps.
        int number = 0;
        for (const auto& step : task.checklistSteps)
            out << ui::Sprintf("  %2d %s %s\n", ++number, step.done ? "[x]" : "[ ]", shown(step.title));
    }

    if (!task.dependencies.empty()) {
        IO.Section("Prerequisites");
        for (const auto& dependency : task.dependencies) {
            std::string state;
            // An override is reported ahead of completion, so an overridden prerequisite that was
            // later completed still reads "overridden". The record is tested along with the flag
            // because its approver and reason are read next.
            if (dependency.overridden && dependency.override) {
                state = "overridden";
                if (dependency.override->approvedBy) state += " by " + shown(dependency.override->approvedBy->name);
                if (!dependency.override->reason.empty()) state += ": " + shown(dependency.override->reason);
            } else if (dependency.satisfied) {
                state = IO.Tone("positive", "complete");
            } else {
                state = IO.Tone("attention", "waiting, " + shown(dependency.prerequisite.stage.name));
            }
            out << ui::Sprintf("  %s  %s — %s\n", IO.Bold(shown(dependency.prerequisite.identifier)),
                               shown(dependency.prerequisite.title), state);
        }
    }

    if (!task.dependents.empty()) {
        std::vector<std::string> identifiers;
        for (const auto& dependent : task.dependents) identifiers.push_back(dependent.identifier);
        out << '\n' << IO.Dim(shown("Prerequisite of " + ui::List(identifiers) + ".")) << '\n';
    }

    if (!task.blockers.empty()) {
        IO.Section("Blockers");
        for (const auto& blocker : task.blockers) {
            std::string state;
            if (blocker.resolvedAt) {
                state = "resolved";
                if (!blocker.resolution.empty()) state += ": " + shown(blocker.resolution);
            } else {
                state = IO.Tone("error", "open");
            }
            std::string origin;
            if (blocker.raisedBy)
                origin = IO.Dim(", raised by " + shown(blocker.raisedBy->name) + " " + IO.Ago(blocker.raisedAt.Instant()));
            // The number printed first is the Blocker's id, not its position in the list. It is
            // the value task unblock accepts through --blocker.
            out << ui::Sprintf("  %d  %s — %s%s\n", blocker.id, shown(blocker.description), state, origin);
        }
    }

    if (!task.subtasks.empty()) {
        IO.Section(ui::Sprintf("Subtasks (%d)", task.subtasks.size()));
        ui::Table subtasks = IO.NewTable(1);
        subtasks.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
        subtasks.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
        for (const auto& subtask : task.subtasks)
            subtasks.Row({shown(subtask.identifier), shown(subtask.title), shown(subtask.stage.name)});
        subtasks.Print("  ");
    }

    if (!task.humanUpdates.empty()) {
        IO.Section("Human Updates");
        for (const auto& update : task.humanUpdates) {
            const std::string author = update.author ? update.author->name : std::string();
            out << ui::Sprintf("  %s\n", IO.Dim(shown(ui::Sprintf("%s reported %s, %s", author, update.kind,
                                                                  IO.Ago(update.createdAt.Instant())))));
            out << ui::Indent(shown(update.body), "    ") << '\n';
        }
    }

    if (!task.questions.empty()) {
        IO.Section("Discussion");
        for (const auto& question : task.questions) printQuestion(question, "  ");
    }
}

std::unique_ptr<Command> App::taskShowCommand()
{
    auto show = std::make_unique<Command>(
        "show [TASK]", "Show a Task: where it stands, its brief, criteria, discussion and what blocks it");
    show->Aliases = {"view"};
    show->Args = args(0, 1, "[TASK]");
    show->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        const auto [task, response] = fetchTask(ctx, ref);
        // The init-capture gives the structured binding an ordinary reference, which lambdas
        // accept even where binding names cannot be captured directly. It refers to a local, so
        // the callback has to run before this body ends.
        answer(response, [this, &task = task] { printTask(task); });
    };
    return show;
}

} // namespace kestrove::cli
