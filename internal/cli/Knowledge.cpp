// knowledge: a Project's statement of record, its entries and the search over its sources.
#include "internal/cli/Knowledge.h"

#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "internal/api/KnowledgeItem.h"
#include "internal/api/Source.h"
#include "internal/cli/Envelopes.h"
#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::cli {

namespace {

// Bodies wrap the payload under one key, so each shape needs its own envelope: a single entry
// here, lists in the two structs below. fetchItem, show, propose and supersede all read this one.
struct ItemEnvelope {
    api::KnowledgeItem item;
};
// Boost.Describe looks the description up through the struct's own namespace, so the macro has to
// stay in this unnamed namespace beside the type. The first list names bases, of which there are
// none, and the second names members. Renaming item also changes the name that reflective code
// sees.
BOOST_DESCRIBE_STRUCT(ItemEnvelope, (), (item))

struct ItemsEnvelope {
    std::vector<api::KnowledgeItem> items;
};
BOOST_DESCRIBE_STRUCT(ItemsEnvelope, (), (items))

struct ResultsEnvelope {
    std::vector<api::SearchResult> results;
};
BOOST_DESCRIBE_STRUCT(ResultsEnvelope, (), (results))

} // namespace

// Turns a stored status into the word a reader sees, with emphasis by urgency: agreed entries
// positive, those still waiting for a person attention, dead ones dimmed. "accepted" reads as
// "Agreed" and "resolved" as "Answered". A status not listed is still printed, with its
// underscores turned to blanks, so a new one shows up plainly instead of vanishing.
std::string App::statusWord(const api::KnowledgeItem& item)
{
    const std::string& status = item.status;
    if (status == "accepted") return IO.Tone("positive", "Agreed");
    if (status == "proposed") return IO.Tone("attention", "Proposed");
    if (status == "open") return IO.Tone("attention", "Open");
    if (status == "resolved") return "Answered";
    if (status == "rejected") return IO.Dim("Rejected");
    if (status == "superseded") return IO.Dim("Superseded");
    return ui::BlanksForUnderscores(status);
}

// Makes the bracketed matches of a search snippet bold in a single left-to-right pass. With
// colour, "the [retry] limit" loses its brackets and "retry" turns bold.
std::string App::highlight(std::string_view snippet)
{
    // Without colour the brackets are the sole sign of a match, so the snippet has to go back with
    // them in place.
    if (!IO.Colour) return std::string(snippet);
    // Leftmost runs of "[x...]" with no bracket inside, as the pattern \[([^\[\]]+)\] finds them.
    std::string out;
    std::size_t i = 0;
    while (i < snippet.size()) {
        if (snippet[i] == '[') {
            // Looking for either bracket, not just the closing one, keeps a match from containing
            // another "[". In "[[x]" the search from index 0 stops at the second "[", so the first
            // is copied as plain text and the run "[x]" is found on the next turn.
            const auto close = snippet.find_first_of("[]", i + 1);
            // The last test demands at least one character inside, so "[]" stays as it is. An
            // opening bracket that is never closed gives npos and also falls through to the plain
            // copy.
            if (close != std::string_view::npos && snippet[close] == ']' && close > i + 1) {
                out += IO.Bold(snippet.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
        }
        // The increment here is what moves the loop past every character that starts no match.
        // Copying byte by byte leaves multi-byte UTF-8 text intact, since both brackets are ASCII
        // and never occur inside a longer sequence.
        out += snippet[i++];
    }
    return out;
}

// Prints one entry in full: a heading with its kind and Task, a sentence on where it stands, the
// longer texts, then the passages it cites. A decision on Task KV-12 gets the label "decision ·
// KV-12".
void App::printItem(const api::KnowledgeItem& item)
{
    std::string label = ui::BlanksForUnderscores(item.kind);
    if (item.task) label += " · " + item.task->identifier;
    IO.Sign(label, "", item.reference + "  " + shown(item.statement));

    std::string line = statusWord(item);
    // Proposed and open are tested before decidedBy, so an undecided entry names its proposer
    // whatever the decision fields hold. For the rest the sentence grows with the data: "Rejected
    // by NAME, DAY." with both fields, "Rejected by NAME." without a date, and the bare status
    // word when nobody is named.
    if (item.status == "proposed") {
        line += ". Proposed by " + item.proposerName + ". Not agreed until a person accepts it.";
    } else if (item.status == "open") {
        line += ". Raised by " + item.proposerName + ". Agents are told not to assume an answer.";
    } else if (item.decidedBy) {
        line += " by " + item.decidedBy->name;
        if (item.decidedAt) line += ", " + IO.Day(item.decidedAt->Instant());
        line += ".";
    }
    *IO.Out << shown(line) << '\n';

    block("Rationale", item.rationale);
    block("Answer", item.answer);
    block("Note", item.decisionNote);

    if (!item.citations.empty()) {
        IO.Section("Cites");
        for (const auto& citation : item.citations) {
            // The quote is optional: a citation without one ends after the source's title, with no
            // colon or empty quotation marks.
            std::string cite = "  " + IO.Bold(citation.reference) + "  " + citation.sourceTitle;
            if (!citation.quote.empty()) cite += ": “" + citation.quote + "”";
            *IO.Out << shown(cite) << '\n';
        }
    }
}

// Loads an entry by the reference a person typed, such as D12. Accept, reject, resolve and
// supersede call it before they ask anything, both to show the statement being decided and to get
// the id their own request is addressed to.
api::KnowledgeItem App::fetchItem(const Context& ctx, std::string_view reference)
{
    const std::string number = itemID(reference);
    ItemEnvelope envelope;
    api(ctx).Fetch(ctx, "knowledge/items/" + api::PathEscape(number), {}, envelope);
    return envelope.item;
}

// Finds the numeric id of a passage from a reference such as S4v2·p3, which is what propose must
// send for each --cite. The source part of the reference picks the source to fetch, and the
// passage is then sought among those that come back with it.
std::int64_t App::passageID(const Context& ctx, std::string_view reference)
{
    const std::string number = sourceID(reference);
    SourceEnvelope envelope;
    api(ctx).Fetch(ctx, "knowledge/sources/" + number, {}, envelope);
    // Both sides of the comparison go through normalizeReference, so a difference in spelling that
    // it levels out can't hide a passage that exists.
    const std::string wanted = normalizeReference(reference);
    for (const auto& passage : envelope.source.passages) {
        if (normalizeReference(passage.reference) == wanted) return passage.id;
    }
    // No match is reported as a usage error and not as an id of zero, so propose stops here before
    // it has posted anything. The message names the source by the reference received and gives the
    // command that lists its passages.
    throw usagef("%s has no passage %s. See its passages with: kestrove knowledge source show %s",
                 envelope.source.reference, reference, envelope.source.reference);
}

std::unique_ptr<Command> App::knowledgeCommand()
{
    auto knowledge = std::make_unique<Command>(
        "knowledge", "The statement of record: what a Project has agreed, what is open, and its sources");
    knowledge->Aliases = {"record", "kb"};
    knowledge->Long =
        "A Project's statement of record: decisions, requirements, constraints,\n"
        "assumptions and open questions, each citing the sources behind it.\n"
        "\n"
        "Anyone on the Project can propose an entry or raise a question. Nothing is\n"
        "agreed until a person who may decide accepts it: a Project lead, or the\n"
        "Primary Owner of the Task or Deliverable it applies to. Accepting, rejecting,\n"
        "answering and superseding are recorded under your name, so those commands ask\n"
        "you to confirm at a terminal.";
    // The flag sits on the parent and its storage is handed down by reference, so list, search,
    // propose and the source commands read the value given on the command line, not the one
    // present while the tree is built. Show, accept, reject, resolve and supersede don't take it:
    // their paths are built from the entry alone.
    std::string& project =
        knowledge->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)", true);
    knowledge->AddCommand(knowledgeListCommand(project));
    knowledge->AddCommand(knowledgeShowCommand());
    knowledge->AddCommand(knowledgeSearchCommand(project));
    knowledge->AddCommand(knowledgeProposeCommand(project));
    knowledge->AddCommand(knowledgeSettleCommand("accept"));
    knowledge->AddCommand(knowledgeSettleCommand("reject"));
    knowledge->AddCommand(knowledgeResolveCommand());
    knowledge->AddCommand(knowledgeSupersedeCommand());
    knowledge->AddCommand(sourceCommand(project));
    return knowledge;
}

std::unique_ptr<Command> App::knowledgeListCommand(std::string& project)
{
    auto list = std::make_unique<Command>("list", "List the record: agreed entries, open questions and proposals");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    list->Example = "  kestrove knowledge list\n"
                    "  kestrove knowledge list --status proposed,open\n"
                    "  kestrove knowledge list --kind decision --task KV-12";
    std::string& status = list->StringFlag(
        "status", "", "", "only these, separated by commas: agreed, open, proposed, resolved, rejected, superseded");
    std::string& kind =
        list->StringFlag("kind", "", "", "only these: decision, requirement, constraint, assumption, open_question");
    std::string& task = list->StringFlag("task", "", "", "only entries about this Task");
    // The lambda outlives this method, so the captured references must point at storage that lives
    // as long as the command does. They do not refer to locals: project belongs to the parent's
    // flag and the others to flags of this command. A plain local captured this way would dangle
    // by the time Run is called.
    list->Run = [this, &project, &status, &kind, &task](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        api::Values query;
        if (!status.empty()) {
            std::string sent = status;
            // People write "agreed" where requests say "accepted". The new word has eight letters,
            // so the search resumes just after it: in "agreed,open" the match at 0 is replaced,
            // giving "accepted,open", and the next search starts at the comma.
            for (auto at = sent.find("agreed"); at != std::string::npos; at = sent.find("agreed", at + 8))
                sent.replace(at, 6, "accepted");
            query.Set("status", sent);
        }
        if (!kind.empty()) query.Set("kind", kind);
        // A Task is typed as a reference like KV-12 but the query wants its number, so taskID has
        // to resolve it before the request goes out.
        if (!task.empty()) query.Set("task_id", std::to_string(taskID(ctx, task)));
        const api::Response response =
            client.Get(ctx, "projects/" + api::PathEscape(key) + "/knowledge/items", query);
        // Decoding and printing sit in the callback, so they take place only if answer calls it.
        // Code that must run regardless belongs outside.
        answer(response, [&] {
            ItemsEnvelope envelope;
            response.Decode(envelope);
            if (envelope.items.empty()) {
                say("Nothing in the record matches.");
                return;
            }
            *IO.Out << IO.Bold(platform::uppercased(key)) << "  " << IO.Bold("Statement of record") << '\n';
            struct Group {
                std::string_view title;
                std::vector<std::string_view> statuses;
                bool showStatus;
            };
            // This array sets the order of the sections. Each status belongs to one group, so no
            // entry is listed twice, but one whose status appears in no group isn't listed at all:
            // a new status must be added here to be seen.
            const Group groups[] = {{"Agreed", {"accepted"}, false},
                                    {"Open", {"open"}, false},
                                    {"Proposed", {"proposed"}, false},
                                    {"Settled earlier", {"resolved", "rejected", "superseded"}, true}};
            for (const auto& group : groups) {
                ui::Table table = IO.NewTable(1);
                // Column numbers follow the order of the cells given to Row below: 0 is the
                // reference, 1 the statement, 2 the kind, Task and status.
                table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
                table.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
                // Going status by status sorts the last group without reordering the data:
                // resolved entries first, then rejected, then superseded, each in the order
                // received.
                for (const auto& wanted : group.statuses) {
                    for (const auto& item : envelope.items) {
                        if (item.status != wanted) continue;
                        std::string about = ui::BlanksForUnderscores(item.kind);
                        if (item.task) about += " · " + item.task->identifier;
                        // Only the mixed group needs the status spelled out, as in "decision ·
                        // KV-12 · rejected"; elsewhere the section title already says it.
                        if (group.showStatus) about += " · " + item.status;
                        table.Row(shown(item.reference), shown(item.statement), shown(about));
                    }
                }
                // The rows are gathered before the heading is printed, because the heading carries
                // their count and a group without rows should leave no heading behind.
                if (table.Len() == 0) continue;
                IO.Section(ui::Sprintf("%s (%d)", group.title, table.Len()));
                table.Print("  ");
            }
        });
    };
    return list;
}

std::unique_ptr<Command> App::knowledgeShowCommand()
{
    auto show = std::make_unique<Command>("show ENTRY", "Show an entry in the record, such as D12, with what it cites");
    show->Aliases = {"view"};
    show->Args = args(1, 1, "ENTRY");
    show->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string number = itemID(arguments.front());
        // Calls Get directly instead of fetchItem, because answer needs the response itself and
        // fetchItem gives back just the decoded entry.
        const api::Response response = api(ctx).Get(ctx, "knowledge/items/" + api::PathEscape(number));
        answer(response, [&] {
            ItemEnvelope envelope;
            response.Decode(envelope);
            printItem(envelope.item);
        });
    };
    return show;
}

std::unique_ptr<Command> App::knowledgeSearchCommand(std::string& project)
{
    auto search =
        std::make_unique<Command>("search QUERY", "Search a Project's sources; matches are marked with [brackets]");
    search->Args = args(1, -1, "QUERY");
    std::int64_t& limit = search->IntFlag("limit", "", 0, "how many passages to return (default 12)");
    bool& allTerms = search->BoolFlag("all-terms", "", false, "only passages that contain every word");
    search->Run = [this, &project, &limit, &allTerms](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        std::string words;
        // Joins the words with single blanks, so an unquoted "search retry limit" asks for "retry
        // limit", the same as the quoted form.
        for (const auto& word : arguments) words += (words.empty() ? "" : " ") + word;
        api::Values query{{"q", words}};
        // Zero means the flag was left alone. It and negative numbers are left out of the query,
        // so the default number of passages isn't repeated in code here.
        if (limit > 0) query.Set("limit", std::to_string(limit));
        if (allTerms) query.Set("match", "all");
        const api::Response response =
            client.Get(ctx, "projects/" + api::PathEscape(key) + "/knowledge/search", query);
        answer(response, [&] {
            ResultsEnvelope envelope;
            response.Decode(envelope);
            if (envelope.results.empty()) {
                say("No passage in %s matches.", key);
                return;
            }
            bool firstResult = true;
            for (const auto& result : envelope.results) {
                // The blank line goes before each result but the first, which separates them
                // without leaving one at the end.
                if (!firstResult) *IO.Out << '\n';
                firstResult = false;
                std::string title = result.source.title;
                if (!result.heading.empty()) title += " › " + result.heading;
                *IO.Out << IO.Bold(shown(result.reference)) << "  " << shown(title) << ' '
                        << IO.Dim(shown("(" + ui::BlanksForUnderscores(result.source.authority) + ")")) << '\n';
                *IO.Out << ui::Indent(highlight(shown(result.snippet)), "  ") << '\n';
            }
        });
    };
    return search;
}

std::unique_ptr<Command> App::knowledgeProposeCommand(std::string& project)
{
    auto propose = std::make_unique<Command>(
        "propose STATEMENT",
        "Propose a decision, requirement, constraint or assumption, or raise an open question");
    propose->Aliases = {"record"};
    propose->Args = args(1, 1, "STATEMENT");
    propose->Long = "Propose an entry for the record, or raise an open question. A proposal is\n"
                    "not agreed until a person who may decide accepts it; it waits in their inbox.\n"
                    "\n"
                    "--agreed records it as accepted straight away. That is a decision, so it\n"
                    "needs someone who may decide, at a terminal.";
    propose->Example =
        "  kestrove knowledge propose --kind decision \"Each attempt runs in its own worktree.\" --cite S7v1·p1\n"
        "  kestrove knowledge propose --kind open_question \"Are screenshots captured for every Task?\"\n"
        "  kestrove knowledge propose --kind requirement \"Exports include a UTF-8 byte order mark.\" --task KV-31";
    std::string& kind =
        propose->StringFlag("kind", "", "decision", "decision, requirement, constraint, assumption or open_question");
    std::string& rationale = propose->StringFlag("rationale", "", "", "why");
    std::string& task = propose->StringFlag("task", "", "", "the Task it applies to");
    std::string& deliverable = propose->StringFlag("deliverable", "", "", "the Deliverable it applies to");
    std::vector<std::string>& cites =
        propose->StringListFlag("cite", "", "a passage it rests on, such as S4v2·p3; repeat for more");
    bool& agreed = propose->BoolFlag("agreed", "", false, "record it as agreed now (needs someone who may decide)");
    propose->Run = [this, &project, &kind, &rationale, &task, &deliverable, &cites, &agreed](
                       Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        const std::string statement = text(arguments.front());
        // "question" is accepted as a short form of "open_question". Other kinds are passed on
        // exactly as typed, with no check here.
        nlohmann::json entry = {{"kind", kind == "question" ? std::string("open_question") : kind},
                                {"statement", statement}};
        // Optional fields are added only when given, so an absent flag leaves its key out of the
        // body instead of sending an empty value.
        if (!rationale.empty()) entry["rationale"] = rationale;
        if (!task.empty()) entry["task_id"] = taskID(ctx, task);
        if (!deliverable.empty()) {
            // The captured flag named project hides the method of the same name inside this
            // lambda, so this-> is needed to call it. The whole Project is fetched because the
            // Deliverable is looked up within it.
            const api::Project found = this->project(ctx, key);
            entry["deliverable_id"] = findDeliverable(found, deliverable).id;
        }
        nlohmann::json body = {{"item", entry}};
        if (!cites.empty()) {
            // Builds one object per --cite, in the order typed: two flags might give
            // [{"passage_id": 31}, {"passage_id": 32}]. Each calls passageID, and so fetches its
            // source, even when several passages share one.
            nlohmann::json citations = nlohmann::json::array();
            for (const auto& cite : cites) citations.push_back({{"passage_id", passageID(ctx, cite)}});
            body["citations"] = citations;
        }
        // Asked last, after the Task, Deliverable and passages have been resolved, so a mistyped
        // reference fails before anyone is made to confirm.
        if (agreed) {
            confirmPerson("Recording an agreed entry", "Record this as agreed, under your name?");
            body["agreed"] = true;
        }
        const api::Response response =
            client.Post(ctx, "projects/" + api::PathEscape(key) + "/knowledge/items", body);
        answer(response, [&] {
            ItemEnvelope envelope;
            response.Decode(envelope);
            const std::string reference = shown(envelope.item.reference);
            // The wording follows the status that came back, not the flags sent, so it tells what
            // was really recorded. Any status other than open or accepted is reported as a
            // proposal.
            if (envelope.item.status == "open")
                say("%s raised. It is open until someone who may decide answers it.", reference);
            else if (envelope.item.status == "accepted")
                say("%s recorded as agreed under your name.", reference);
            else
                say("%s proposed. It is not agreed until a person accepts it.", reference);
        });
    };
    return propose;
}

// Builds both accept and reject, which differ just in their wording and in the last part of the
// path. Anything but "accept" gets the rejection texts, so a third verb would need wording of its
// own.
std::unique_ptr<Command> App::knowledgeSettleCommand(const std::string& verb)
{
    const bool accepting = verb == "accept";
    auto settle = std::make_unique<Command>(
        verb + " ENTRY",
        accepting ? "Accept a proposal into the agreed record, under your name" : "Reject a proposal");
    settle->Args = args(1, 1, "ENTRY");
    std::string& note = settle->StringFlag("note", "", "", "why, if it helps");
    // verb is captured by value because the parameter is bound to a temporary made from a string
    // literal, gone once the command is built. note can be a reference, since it lives with the
    // flag.
    settle->Run = [this, verb, accepting, &note](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const api::KnowledgeItem item = fetchItem(ctx, arguments.front());
        api::Client& client = api(ctx);
        // Shows which entry is meant just before the question, on the error stream, so the
        // standard output carries only the result. Without someone at a terminal it is skipped.
        if (IO.Interactive()) *IO.Err << shownOnError(item.reference + "  " + item.statement) << '\n';
        if (accepting)
            confirmPerson("Accepting a proposal",
                          "Accept it into the agreed record under your name? Agents treat agreed entries as binding.");
        else
            confirmPerson("Rejecting a proposal", "Reject it, under your name?");
        // The verb doubles as the last path segment: accepting the entry with id 412 posts to
        // knowledge/items/412/accept. The note is sent even when empty.
        const api::Response response =
            client.Post(ctx, ui::Sprintf("knowledge/items/%d/%s", item.id, verb), nlohmann::json{{"note", note}});
        answer(response, [&] {
            if (accepting)
                say("%s accepted into the agreed record under your name.", shown(item.reference));
            else
                say("%s rejected.", shown(item.reference));
        });
    };
    return settle;
}

std::unique_ptr<Command> App::knowledgeResolveCommand()
{
    auto resolve =
        std::make_unique<Command>("resolve QUESTION ANSWER", "Answer an open question in the record, under your name");
    resolve->Aliases = {"answer"};
    resolve->Args = args(2, 2, "QUESTION ANSWER");
    resolve->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const api::KnowledgeItem item = fetchItem(ctx, arguments[0]);
        api::Client& client = api(ctx);
        // Named reply because a local called answer would hide the method of that name, which is
        // called further down.
        const std::string reply = text(arguments[1]);
        if (IO.Interactive()) *IO.Err << shownOnError(item.reference + "  " + item.statement) << '\n';
        confirmPerson("Answering an open question in the record", "Record this answer under your name?");
        const api::Response response =
            client.Post(ctx, ui::Sprintf("knowledge/items/%d/resolve", item.id), nlohmann::json{{"answer", reply}});
        answer(response, [&] {
            say("%s answered. The question and your answer stay in the record.", shown(item.reference));
        });
    };
    return resolve;
}

std::unique_ptr<Command> App::knowledgeSupersedeCommand()
{
    auto supersede = std::make_unique<Command>(
        "supersede ENTRY STATEMENT", "Replace an agreed entry with a new one; the original is kept as superseded");
    supersede->Args = args(2, 2, "ENTRY STATEMENT");
    std::string& rationale = supersede->StringFlag("rationale", "", "", "why it changed");
    supersede->Run = [this, &rationale](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const api::KnowledgeItem item = fetchItem(ctx, arguments[0]);
        api::Client& client = api(ctx);
        if (IO.Interactive()) *IO.Err << shownOnError(item.reference + "  " + item.statement) << '\n';
        confirmPerson("Superseding an entry in the record", "Replace it with the new statement, under your name?");
        // The statement goes as typed: "-" is a statement here, not standard input.
        const api::Response response =
            client.Post(ctx, ui::Sprintf("knowledge/items/%d/supersede", item.id),
                        nlohmann::json{{"statement", arguments[1]}, {"rationale", rationale}});
        answer(response, [&] {
            ItemEnvelope envelope;
            response.Decode(envelope);
            // Should the response carry no reference, the message still reads as a sentence: "The
            // new entry supersedes D12."
            const std::string fresh = envelope.item.reference.empty() ? "The new entry" : envelope.item.reference;
            say("%s supersedes %s.", shown(fresh), shown(item.reference));
        });
    };
    return supersede;
}

} // namespace kestrove::cli
