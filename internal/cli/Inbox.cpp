// inbox: what waits on you, and going through it item by item.
#include "internal/cli/Inbox.h"

#include "internal/cli/App.h"
#include "internal/cli/Finders.h"

#include "Platform/Text.h"

#include <array>
#include <sstream>

namespace kestrove::cli {

namespace {

// The kinds with a fixed place, in the order they are listed and walked through. Other kinds, such
// as "past_due", follow after them. The count is part of the type: raise it along with a new kind,
// but not further, as surplus places would hold empty names.
constexpr std::array<std::string_view, 9> kindOrder = {
    "decision_request", "proposal",     "open_question",          "question",          "review",
    "readiness_reassessment", "confirmation", "assign_execution_owner", "execution_handover",
};

bool fixedKind(std::string_view kind)
{
    for (auto known : kindOrder)
        if (known == kind) return true;
    return false;
}

// The Task's path relative to the API, to which the actions add their own endings, such as
// "/stage". The identifier is escaped because it becomes a path segment.
std::string taskPath(const api::InboxItem& item)
{
    return item.task ? "tasks/" + api::PathEscape(item.task->identifier) : std::string();
}

std::string identifierOf(const api::InboxItem& item)
{
    return item.task ? item.task->identifier : std::string();
}

} // namespace

std::string kindTitle(std::string_view kind)
{
    // Built once; its views point to string literals, which live as long as the program.
    static const std::map<std::string_view, std::string_view> titles = {
        {"decision_request", "Decisions"},
        {"proposal", "Proposals to decide"},
        {"open_question", "Questions to answer"},
        {"question", "Asked of you"},
        {"review", "Reviews"},
        {"readiness_reassessment", "Readiness to reassess"},
        {"confirmation", "Check-ins"},
        {"assign_execution_owner", "In progress without an Execution Owner"},
        {"execution_handover", "Taken over"},
        {"past_due", "Past due"},
    };
    if (auto found = titles.find(kind); found != titles.end()) return std::string(found->second);
    // A kind without a title is shown by its own name with blanks for underscores: "budget_check"
    // becomes "budget check", its letter case kept.
    std::string title(kind);
    for (char& c : title)
        if (c == '_') c = ' ';
    return title;
}

std::vector<api::InboxItem> sortInbox(const std::vector<api::InboxItem>& items)
{
    std::vector<api::InboxItem> sorted;
    sorted.reserve(items.size());
    // One pass for each kind keeps the server's order within a kind. The second loop takes what
    // the first left over, in the order received, so no item is dropped or doubled.
    for (auto kind : kindOrder)
        for (const auto& item : items)
            if (item.kind == kind) sorted.push_back(item);
    for (const auto& item : items)
        if (!fixedKind(item.kind)) sorted.push_back(item);
    return sorted;
}

// The most specific record names the item: a knowledge item before its Task, a Task before its
// Project. The result is empty when the item has none of them.
std::string itemReference(const api::InboxItem& item)
{
    if (item.knowledgeItem) return item.knowledgeItem->reference;
    if (item.task) return item.task->identifier;
    if (item.project) return item.project->key;
    return {};
}

void App::printInboxGroup(std::string_view title, const std::vector<api::InboxItem>& items)
{
    // Lets printInbox pass each known kind without checking whether it has items.
    if (items.empty()) return;
    // An unknown kind's title is the server's word.
    *IO.Out << ui::Sprintf("  %s\n", IO.Dim(shown(ui::Sprintf("%s (%d)", title, items.size()))));
    ui::Table table = IO.NewTable(1);
    table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
    table.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
    for (const auto& item : items)
        table.Row(ui::oneLine(shown(itemReference(item))), ui::oneLine(shown(item.title)),
                  ui::oneLine(IO.Ago(item.occurredAt.Instant())));
    table.Print("    ");
}

// Gives the IDs in the order of the keys. The first key that fails ends the work, so a caller gets
// the full list or an exception.
std::vector<std::int64_t> App::projectIDs(const Context& ctx, const std::vector<std::string>& keys)
{
    std::vector<std::int64_t> ids;
    for (const auto& key : keys) {
        try {
            ids.push_back(project(ctx, key).id);
        } catch (const api::Error& refusal) {
            // Only a Project that is not found becomes a usageError, which offer prints before it
            // shows the choices again. Other refusals are rethrown unchanged and reach triage,
            // which prints them and goes on to the next item.
            if (refusal.Code == "not_found" || refusal.Status == 404)
                throw usagef("There is no Project %s that you can see.", key);
            throw;
        }
    }
    return ids;
}

void App::printInbox(const api::Inbox& inbox, const std::vector<api::InboxItem>& ordered)
{
    // Transcripts count as waiting although they are printed in a section of their own, so an
    // inbox holding only transcripts does not claim to be empty.
    const std::size_t total = ordered.size() + inbox.transcripts.size();
    std::string headline = "Nothing waits on you.";
    if (total == 1) headline = "One item waits on you.";
    else if (total > 1) headline = ui::Number(static_cast<std::int64_t>(total), true) + " items wait on you.";
    IO.Sign("Waiting on you", "read " + IO.Clock(inbox.generatedAt.Instant()), headline);
    if (total == 0) return;

    *IO.Out << '\n';
    for (auto kind : kindOrder) {
        std::vector<api::InboxItem> group;
        for (const auto& item : ordered)
            if (item.kind == kind) group.push_back(item);
        printInboxGroup(kindTitle(kind), group);
    }
    // Kinds without a fixed place are printed in runs of neighbours of the same kind. They were
    // not grouped by sortInbox, so a kind that returns after another gets a second heading:
    // past_due, other, past_due makes three groups.
    std::vector<api::InboxItem> run;
    for (const auto& item : ordered) {
        if (fixedKind(item.kind)) continue;
        // A change of kind prints the finished run before the new item is added, since the heading
        // is taken from the run's first item.
        if (!run.empty() && run.front().kind != item.kind) {
            printInboxGroup(kindTitle(run.front().kind), run);
            run.clear();
        }
        run.push_back(item);
    }
    // The last run has no following item to trigger its printing.
    if (!run.empty()) printInboxGroup(kindTitle(run.front().kind), run);

    if (!inbox.transcripts.empty()) {
        *IO.Out << ui::Sprintf("  %s\n", IO.Dim(ui::Sprintf("Call transcripts to place (%d)", inbox.transcripts.size())));
        for (const auto& transcript : inbox.transcripts)
            *IO.Out << ui::Sprintf("    %s  %s\n", IO.Bold(std::to_string(transcript.id)), shown(transcript.title));
    }
}

std::unique_ptr<Command> App::inboxCommand()
{
    auto inbox = std::make_unique<Command>("inbox", "Waiting on you: what needs your answer, decision, review or confirmation");
    inbox->Long = "What waits on you to answer, decide, review or confirm.\n"
                  "\n"
                  "At a terminal it lists everything, then offers to go through the items one at\n"
                  "a time so you can answer each in place: decide a proposal, answer a question,\n"
                  "confirm a review, acknowledge work that was taken over. Each decision is\n"
                  "recorded in Work History under your name.\n"
                  "\n"
                  "--list only lists. Piped output and --json only list too.";
    inbox->Args = args(0, 0, "");
    // Held by reference so that the handler reads the flag's value when the command runs, not the
    // default it has here.
    auto& listOnly = inbox->BoolFlag("list", "l", false, "only list; don't offer to go through them");
    inbox->Run = [this, &listOnly](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        const api::Response response = client.Get(ctx, "inbox");
        // JSON output is the server's body as received, before any decoding or sorting, and leaves
        // no room for the question below.
        if (flags.json) {
            printJSON(response.Body);
            return;
        }
        api::Inbox decoded;
        response.Decode(decoded);
        const auto ordered = sortInbox(decoded.items);
        printInbox(decoded, ordered);
        if (ordered.size() + decoded.transcripts.size() == 0) return;
        // The walk-through needs a person at all three streams: it asks for answers, prints
        // results to Out and complaints to Err. With any of them redirected, the list is the whole
        // output.
        if (listOnly || !(IO.InTerminal && IO.OutTerminal && IO.ErrTerminal)) return;
        std::string reply;
        try {
            reply = IO.Ask("\nPress Enter to go through them, or q to stop: ");
        } catch (const ui::Cancelled&) {
            // The list has already been printed, so a cancelled question ends the command normally
            // instead of as an error.
            return;
        } catch (const ui::NoTerminal&) {
            return;
        }
        // Any reply beginning with "q" stops, "Quit" included; anything else goes on, not just
        // Enter.
        if (platform::lowercased(reply).starts_with("q")) return;
        triage(ctx, ordered, decoded.transcripts);
    };
    return inbox;
}

// The walk-through.

void App::printInboxDetail(const api::InboxItem& item)
{
    if (item.knowledgeItem) {
        const auto& knowledge = *item.knowledgeItem;
        if (!knowledge.rationale.empty()) *IO.Out << IO.Dim("Rationale: ") << shown(knowledge.rationale) << '\n';
        for (const auto& citation : knowledge.citations) {
            std::string line = "Cites " + citation.reference + " " + citation.sourceTitle;
            if (!citation.quote.empty()) line += ": “" + citation.quote + "”";
            *IO.Out << IO.Dim(shown(line)) << '\n';
        }
    }
    if (item.question) {
        for (const auto& reply : item.question->answers) {
            // An answer that carries no author is still shown, under "Someone".
            const std::string who = reply.answeredBy ? reply.answeredBy->name : std::string("Someone");
            *IO.Out << IO.Dim(shown("↳ " + who + ": ")) << shown(reply.body) << '\n';
        }
        for (const auto& file : item.question->files)
            *IO.Out << IO.Dim(shown(ui::Sprintf("File %d: %s", file.id, file.filename))) << '\n';
    }
    if (!item.alsoWaitingOn.empty()) {
        std::vector<std::string> names;
        for (const auto& person : item.alsoWaitingOn) names.push_back(person.name);
        // Only the two question kinds are answered; for the others the line below says "decides".
        const bool answering = item.kind == "question" || item.kind == "open_question";
        *IO.Out << IO.Dim(shown(ui::Sprintf("Also waiting on %s. Whoever %s first clears it for everyone.",
                                            ui::List(names), answering ? "answers" : "decides")))
                << '\n';
    }
}

// Asks until the reply is usable and returns the chosen key, or an empty text for a skip. "q"
// leaves by throwing stopTriage, which passes through offer and is caught in triage. "s" and "q"
// are tested before the choices, so an action must not use them as its key.
std::string App::choose(const std::vector<std::pair<std::string, std::string>>& choices)
{
    std::string line;
    for (const auto& [key, label] : choices) line += "[" + key + "] " + label + "   ";
    line += "[Enter] skip   [q] stop";
    while (true) {
        const std::string reply = platform::lowercased(IO.Ask("\n" + line + ": "));
        if (reply.empty() || reply == "s") return {};
        if (reply == "q") throw stopTriage();
        // The reply was lower-cased and must equal a key in full: "A" chooses "a", while "accept"
        // is asked again. Keys therefore have to be lower case.
        for (const auto& choice : choices)
            if (choice.first == reply) return reply;
        *IO.Err << "Choose one of the letters shown.\n";
    }
}

// Offers an item's actions until one goes through (true) or the person skips (false). Viewing the
// Task, leaving a required text empty and a usageError all lead back to the choices, so none of
// them settles the item.
bool App::offer(const Context& ctx, const std::vector<inboxAction>& actions, std::string_view identifier)
{
    std::vector<std::pair<std::string, std::string>> choices;
    for (const auto& action : actions) choices.emplace_back(action.key, action.label);
    while (true) {
        const std::string key = choose(choices);
        if (key.empty()) return false;
        // Set by the loop below in every case, because choose returns only keys taken from these
        // same actions.
        const inboxAction* chosen = nullptr;
        for (const auto& action : actions)
            if (action.key == key) chosen = &action;
        // Handled before anything is run, as a view action carries no function to call.
        if (chosen->view) {
            viewTask(ctx, identifier);
            continue;
        }
        std::string text;
        if (!chosen->prompt.empty()) {
            // An optional text may be empty and is passed on as such; an empty required text means
            // going back, so the action is not run.
            if (chosen->optional) {
                text = IO.Ask(chosen->prompt + " (optional): ");
            } else {
                text = IO.Ask(chosen->prompt + " (empty to go back): ");
                if (text.empty()) continue;
            }
        }
        std::string message;
        try {
            // Only a usageError is caught, since the person can correct what was typed. A server's
            // refusal passes up to triage, which prints it and leaves the item unsettled.
            message = chosen->run(ctx, text);
        } catch (const usageError& wrong) {
            *IO.Err << shownOnError(wrong.what()) << '\n';
            continue;
        }
        *IO.Out << shown(message) << '\n';
        return true;
    }
}

bool App::triageItem(const Context& ctx, const api::InboxItem& item)
{
    // Asks for the client with the real context first. inboxActions asks for it again with a null
    // one, so this call has to stay ahead of it.
    api(ctx);
    return offer(ctx, inboxActions(item), identifierOf(item));
}

bool App::triageTranscript(const Context& ctx, const api::Transcript& transcript)
{
    // Comes before transcriptActions for the same reason as in triageItem.
    api(ctx);
    return offer(ctx, transcriptActions(transcript), "");
}

void App::triage(const Context& ctx, const std::vector<api::InboxItem>& items,
                 const std::vector<api::Transcript>& transcripts)
{
    const std::size_t total = items.size() + transcripts.size();
    // Counts the steps in which an action went through; skipped and refused items are left out.
    std::size_t settled = 0;
    // Runs one step; false once the person stopped or input ended.
    auto step = [&](const std::function<bool()>& settle) {
        // A skip and a server's refusal both go on to the next item. Only stopTriage and Cancelled
        // end the walk, by returning false; other exceptions leave triage, and its closing count
        // is not printed.
        try {
            if (settle()) ++settled;
        } catch (const stopTriage&) {
            return false;
        } catch (const ui::Cancelled&) {
            return false;
        } catch (const api::Error& refusal) {
            *IO.Out << IO.Tone("attention", shown(refusal.Text())) << '\n';
        }
        return true;
    };
    bool going = true;
    std::size_t number = 0;
    for (const auto& item : items) {
        if (!going) break;
        ++number;
        *IO.Out << '\n';
        const std::string right = item.project ? item.project->key + " " + item.project->name : std::string();
        const std::string title = itemReference(item) + "  " + item.title;
        // An item without a reference would start with the two blanks of the separator, so the
        // ends are trimmed. A title of blanks alone has no first position, which the test below
        // turns into an empty text.
        const auto first = title.find_first_not_of(' ');
        const auto last = title.find_last_not_of(' ');
        IO.Sign(ui::Sprintf("%d of %d", number, total) + " · " + kindTitle(item.kind), shown(right),
                shown(first == std::string::npos ? std::string() : title.substr(first, last - first + 1)));
        if (!item.detail.empty()) *IO.Out << shown(item.detail) << '\n';
        printInboxDetail(item);
        going = step([&] { return triageItem(ctx, item); });
    }
    for (const auto& transcript : transcripts) {
        if (!going) break;
        // The number runs on from the items: after three items, the first of two transcripts is "4
        // of 5".
        ++number;
        *IO.Out << '\n';
        IO.Sign(ui::Sprintf("%d of %d", number, total) + " · Call transcript to place", "", shown(transcript.title));
        if (!transcript.detail.empty()) *IO.Out << shown(transcript.detail) << '\n';
        going = step([&] { return triageTranscript(ctx, transcript); });
    }
    *IO.Out << '\n';
    // Tested first, so an empty walk also ends with this line and not with "All 0 settled". With
    // one of three items skipped and two settled, the last branch prints "2 of 3 settled."
    if (settled == 0) *IO.Out << "Nothing was changed.\n";
    else if (settled == total) *IO.Out << ui::Sprintf("All %d settled. Nothing waits on you.\n", total);
    else *IO.Out << ui::Sprintf("%d of %d settled.\n", settled, total);
}

// Chooses the actions by the item's kind. Nothing is sent here: each action carries a function
// that offer calls later, so the functions capture copies of the client, paths and identifiers and
// hold no reference to the item. They do hold this App, which must outlive them.
std::vector<inboxAction> App::inboxActions(const api::InboxItem& item)
{
    const api::Client client = api(nullptr);
    const std::string path = taskPath(item);
    const std::string identifier = identifierOf(item);
    const std::string reference = item.knowledgeItem ? item.knowledgeItem->reference : std::string();
    const std::int64_t knowledgeID = item.knowledgeItem ? item.knowledgeItem->id : 0;
    const std::string projectKey = item.project ? item.project->key : std::string();

    // The values are positional: key, label, prompt, whether the text is optional, whether it is a
    // view action, and the function. The order is the same in the actions below.
    const inboxAction viewAction{"v", "view the Task", "", false, true, nullptr};
    // Moves the Task to the stage that findStage picks for a word, by name or else by kind. The
    // Project is fetched when the action runs, so its stages are current then. A Project without a
    // fitting stage gives a usageError, and offer shows the choices again.
    auto moveTo = [this, client, path, projectKey](const Context& ctx, std::string_view word) {
        const api::Project found = project(ctx, projectKey);
        const api::Stage& stage = findStage(found, word);
        client.Put(ctx, path + "/stage", nlohmann::json{{"stage_id", stage.id}});
        // Returned by value, as the stage lives in the Project fetched above, which ends with this
        // call.
        return stage.name;
    };
    // The doubled braces make a nested object: for person 7 the body is
    // {"task":{"execution_owner_id":7}}.
    auto assign = [client, path](const Context& ctx, std::int64_t id) {
        client.Patch(ctx, path, nlohmann::json{{"task", {{"execution_owner_id", id}}}});
    };
    // Shared by "take it yourself" and by the answer "me" to "assign someone", so both do and
    // report the same.
    auto takeIt = [this, assign, identifier](const Context& ctx) {
        assign(ctx, me(ctx));
        return "You are the Execution Owner of " + identifier + ".";
    };

    std::vector<inboxAction> actions;
    const std::string& kind = item.kind;
    if (kind == "review") {
        actions.push_back({"c", "confirm complete", "", false, false, [moveTo, identifier](const Context& ctx, const std::string&) {
                               moveTo(ctx, "complete");
                               return identifier + " confirmed complete under your name.";
                           }});
        actions.push_back({"b", "send back to In Progress", "", false, false,
                           [moveTo, identifier](const Context& ctx, const std::string&) {
                               // The message names the stage the Task really went to, which may be
                               // called something other than "In Progress" in this Project.
                               const std::string stage = moveTo(ctx, "in_progress");
                               return identifier + " moved back to " + stage + ".";
                           }});
        actions.push_back(viewAction);
    } else if (kind == "proposal") {
        // The verdict is the last part of the path: accepting item 41 posts to
        // "knowledge/items/41/accept". The note is optional and is sent even when empty.
        auto decide = [client, knowledgeID](const Context& ctx, std::string_view verdict, const std::string& note) {
            client.Post(ctx, ui::Sprintf("knowledge/items/%d/%s", knowledgeID, verdict), nlohmann::json{{"note", note}});
        };
        actions.push_back({"a", "accept", "Why, if it helps", true, false,
                           [decide, reference](const Context& ctx, const std::string& text) {
                               decide(ctx, "accept", text);
                               return reference + " accepted into the agreed record under your name.";
                           }});
        actions.push_back({"r", "reject", "Why, if it helps", true, false,
                           [decide, reference](const Context& ctx, const std::string& text) {
                               decide(ctx, "reject", text);
                               return reference + " rejected.";
                           }});
    } else if (kind == "question") {
        // A question belongs to its Task, so its answer goes below the Task's path, as in
        // "tasks/KV-12/questions/5/answers".
        const std::int64_t questionID = item.question ? item.question->id : 0;
        actions.push_back({"a", "answer", "Your answer", false, false,
                           [client, path, questionID, identifier](const Context& ctx, const std::string& text) {
                               client.Post(ctx, ui::Sprintf("%s/questions/%d/answers", path, questionID),
                                           nlohmann::json{{"body", text}});
                               return "Answered on " + identifier + ".";
                           }});
        actions.push_back(viewAction);
    } else if (kind == "confirmation") {
        // The text is required: offer goes back on an empty one, so no empty update is posted from
        // here.
        actions.push_back({"u", "add an update", "Where this stands", false, false,
                           [client, path, identifier](const Context& ctx, const std::string& text) {
                               client.Post(ctx, path + "/human_updates",
                                           nlohmann::json{{"kind", "progress"}, {"body", text}});
                               return "Reported progress on " + identifier + ", as human-reported.";
                           }});
        actions.push_back(viewAction);
    } else if (kind == "open_question") {
        // Unlike "question", this kind is a knowledge item and is resolved by that item's ID,
        // without going through a Task. For that reason there is no view action beside it.
        actions.push_back({"a", "answer", "Your answer", false, false,
                           [client, knowledgeID, reference](const Context& ctx, const std::string& text) {
                               client.Post(ctx, ui::Sprintf("knowledge/items/%d/resolve", knowledgeID),
                                           nlohmann::json{{"answer", text}});
                               return reference + " answered. The question and your answer stay in the record.";
                           }});
    } else if (kind == "decision_request") {
        // The request is addressed by its own ID, so the answer needs neither the Task's path nor
        // the knowledge item.
        const std::int64_t id = item.decisionRequestID.value_or(0);
        actions.push_back({"a", "answer", "Your decision", false, false,
                           [client, id](const Context& ctx, const std::string& text) {
                               client.Post(ctx, ui::Sprintf("decision_requests/%d/answer", id),
                                           nlohmann::json{{"response", text}});
                               return std::string("Answered. Recorded under your name.");
                           }});
    } else if (kind == "execution_handover") {
        const std::int64_t id = item.executionHandoverID.value_or(0);
        // With an empty prompt, offer asks for no text and runs the function as soon as the letter
        // is chosen.
        actions.push_back({"a", "acknowledge", "", false, false, [client, id](const Context& ctx, const std::string&) {
                               client.Post(ctx, ui::Sprintf("execution_handovers/%d/acknowledge", id));
                               return std::string("Acknowledged.");
                           }});
    } else if (kind == "assign_execution_owner") {
        actions.push_back({"t", "take it yourself", "", false, false,
                           [takeIt](const Context& ctx, const std::string&) { return takeIt(ctx); }});
        actions.push_back({"a", "assign someone", "Who", false, false,
                           [this, assign, takeIt, projectKey, identifier](const Context& ctx, const std::string& text) {
                               // Tested before the Project is fetched, in any letter case, so that
                               // "me" is not looked up as a person's name.
                               if (platform::lowercased(text) == "me") return takeIt(ctx);
                               const api::Project found = project(ctx, projectKey);
                               // The message uses the name of the person who was found, so someone
                               // who typed only part of it sees who was assigned.
                               const PersonChoice chosen = person(ctx, &found, text);
                               assign(ctx, chosen.id);
                               return chosen.name + " is the Execution Owner of " + identifier + ".";
                           }});
        actions.push_back(viewAction);
    } else if (kind == "readiness_reassessment") {
        // The scope may be left empty, in which case an empty text is sent with the approval.
        actions.push_back({"a", "approve readiness again", "Scope of the approval", true, false,
                           [client, path, identifier](const Context& ctx, const std::string& text) {
                               client.Post(ctx, path + "/readiness_approval", nlohmann::json{{"scope", text}});
                               return "Readiness approved for " + identifier + " under your name.";
                           }});
        actions.push_back(viewAction);
    }
    // A kind without a branch above, such as "past_due", leaves with no actions. choose then
    // offers only to skip or to stop.
    return actions;
}

// Works like inboxActions: the functions run later from offer and keep copies of the client and
// the ID, not the transcript itself.
std::vector<inboxAction> App::transcriptActions(const api::Transcript& transcript)
{
    const api::Client client = api(nullptr);
    const std::int64_t id = transcript.id;
    std::vector<inboxAction> actions;
    actions.push_back({"p", "say which Projects it is about", "Project keys, separated by spaces", false, false,
                       [this, client, id](const Context& ctx, const std::string& text) {
                           // Commas count as blanks and runs of blanks as one, so "KV,WEB  OPS"
                           // gives three keys.
                           std::string spaced = text;
                           for (char& c : spaced)
                               if (c == ',') c = ' ';
                           std::vector<std::string> keys;
                           std::istringstream words(spaced);
                           for (std::string word; words >> word;) keys.push_back(word);
                           // All keys are resolved before anything is posted. One unknown key
                           // throws, nothing is placed, and offer shows the choices again.
                           const auto ids = projectIDs(ctx, keys);
                           client.Post(ctx, ui::Sprintf("transcripts/%d/placement", id),
                                       nlohmann::json{{"project_ids", ids}});
                           return std::string("Placed. Each Project's part is read for Tasks and decisions.");
                       }});
    // Deletes the transcript on the server as soon as "n" is chosen; the empty prompt means that
    // no further question comes between.
    actions.push_back({"n", "it belongs to no Project", "", false, false,
                       [client, id](const Context& ctx, const std::string&) {
                           client.Delete(ctx, ui::Sprintf("transcripts/%d", id));
                           return std::string("Set aside. It belongs to no Project.");
                       }});
    return actions;
}

void App::viewTask(const Context& ctx, std::string_view identifier)
{
    // Fetched at each view, so an item viewed twice shows the Task as it stands the second time. A
    // refusal is not caught here or in offer: triage prints it and moves on to the next item.
    const auto [task, response] = fetchTask(ctx, identifier);
    *IO.Out << '\n';
    printTask(task);
}

} // namespace kestrove::cli
