// decision: a question put to one person to decide.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "internal/api/DecisionRequest.h"
#include "internal/ui/Text.h"

#include <algorithm>

namespace kestrove::cli {

namespace {

// The macro below has to stay in the same namespace as the struct and list its member, or code
// that walks the Boost.Describe description won't find the field.
struct DecisionEnvelope {
    api::DecisionRequest decisionRequest;
};
BOOST_DESCRIBE_STRUCT(DecisionEnvelope, (), (decisionRequest))

struct DecisionsEnvelope {
    std::vector<api::DecisionRequest> decisionRequests;
};
BOOST_DESCRIBE_STRUCT(DecisionsEnvelope, (), (decisionRequests))

} // namespace

// Prints one request as a heading, a line on who asked and who decides, and the recorded decision.
// Subject, asker and responder may each be missing: the subject is then left out of the title, and
// the people become "Someone" or "someone" according to their place in the sentence. Request 7
// about a subject labelled KV-12 is titled "Decision Request 7 · KV-12".
void App::printDecision(const api::DecisionRequest& request)
{
    std::string title = ui::Sprintf("Decision Request %d", request.id);
    if (request.subject) title += " · " + request.subject->label;
    IO.Sign(shown(title), shown(ui::BlanksForUnderscores(request.status)), shown(request.question));
    say("%s", shown(ui::Sprintf("Asked by %s, %s. %s decides.",
                                request.requestedBy ? request.requestedBy->name : std::string("Someone"),
                                IO.Ago(request.createdAt.Instant()),
                                request.responder ? request.responder->name : std::string("someone"))));
    block("Decision", shown(request.response));
}

std::unique_ptr<Command> App::decisionCommand()
{
    auto decision = std::make_unique<Command>("decision", "Decision Requests: a question put to one person to decide");
    decision->Aliases = {"decisions"};
    decision->Long = "Decision Requests: a question put to one person, who decides. Asking one\n"
                     "works anywhere. Answering is the responder's decision, recorded under their\n"
                     "name, so it asks you to confirm at a terminal.";
    // Defined once on the parent as a persistent flag, so list and ask read the same string. The
    // other subcommands address a request by its ID and don't read it. The reference stays good
    // after this function returns because the Flag is held by pointer inside the command.
    std::string& project =
        decision->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)", true);

    auto list = std::make_unique<Command>("list", "List a Project's open Decision Requests");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    // The reference points into the Flag on the heap, not into the local unique_ptr, so moving
    // list into the tree below doesn't disturb it.
    bool& all = list->BoolFlag("all", "", false, "include answered and withdrawn requests");
    list->Run = [this, &project, &all](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        api::Values query;
        // With --all the query carries no status at all, rather than a special value for it.
        if (!all) query.Set("status", "open");
        const api::Response response =
            client.Get(ctx, "projects/" + api::PathEscape(key) + "/decision_requests", query);
        answer(response, [&] {
            DecisionsEnvelope envelope;
            response.Decode(envelope);
            if (envelope.decisionRequests.empty()) {
                say("No Decision Requests are open in %s.", key);
                return;
            }
            ui::Table table = IO.NewTable(1);
            table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
            table.Style(3, [this](std::string_view cell) { return IO.Dim(cell); });
            for (const auto& request : envelope.decisionRequests) {
                // An open request names the person it waits on, for example "waits on Ana". An
                // open one without a responder shows plain "open", and other states show their
                // status with the underscores turned into blanks.
                const std::string state = request.status == "open" && request.responder
                                              ? "waits on " + request.responder->name
                                              : ui::BlanksForUnderscores(request.status);
                table.Row(std::to_string(request.id), shown(request.question), shown(state),
                          request.subject ? shown(request.subject->label) : std::string());
            }
            table.Print();
        });
    };
    decision->AddCommand(std::move(list));

    auto show = std::make_unique<Command>("show ID", "Show a Decision Request and its answer");
    show->Aliases = {"view"};
    show->Args = args(1, 1, "ID");
    show->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // The ID is typed by the person and goes into the path as one segment, hence the escaping.
        const api::Response response = api(ctx).Get(ctx, "decision_requests/" + api::PathEscape(arguments.front()));
        answer(response, [&] {
            DecisionEnvelope envelope;
            response.Decode(envelope);
            printDecision(envelope.decisionRequest);
        });
    };
    decision->AddCommand(std::move(show));

    auto ask = std::make_unique<Command>(
        "ask QUESTION --to PERSON", "Ask one person to decide something, about a Task, a Deliverable or the Project");
    ask->Args = args(1, 1, "QUESTION --to PERSON");
    std::string& to = ask->StringFlag("to", "", "", "who decides");
    std::string& task = ask->StringFlag("task", "", "", "the Task it is about");
    std::string& deliverable = ask->StringFlag("deliverable", "", "", "the Deliverable it is about");
    ask->Run = [this, &project, &to, &task, &deliverable](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        std::string named = project;
        // An explicit --project wins. Without it, --task supplies the Project, so asking about a
        // Task also works outside its linked repository. --deliverable can't do the same, because
        // it is looked up inside a Project that must already be known. If both are empty,
        // projectKey receives an empty key and applies the default.
        if (named.empty() && !task.empty()) named = projectOfTask(normalizeTask(task));
        const std::string key = projectKey(ctx, named);
        api::Client& client = api(ctx);
        if (to.empty()) throw usageError("Say who decides: --to PERSON");
        // this-> is needed because the captured flag named project hides the method of that name.
        const api::Project found = this->project(ctx, key);
        // The responder is looked up with the Project at hand. The result is kept whole: its id
        // goes into the request and its name into the closing message.
        const PersonChoice responder = person(ctx, &found, to);
        nlohmann::json body = {{"question", arguments.front()}, {"responder_id", responder.id}};
        // At most one subject is sent, with its type and id together. If both flags are given, the
        // Task is used; if neither is, the body has no subject keys and the question is about the
        // Project.
        if (!task.empty()) {
            body["subject_type"] = "task";
            body["subject_id"] = taskID(ctx, task);
        } else if (!deliverable.empty()) {
            body["subject_type"] = "deliverable";
            body["subject_id"] = findDeliverable(found, deliverable).id;
        }
        const api::Response response =
            client.Post(ctx, "projects/" + api::PathEscape(key) + "/decision_requests", body);
        answer(response, [&] {
            DecisionEnvelope envelope;
            response.Decode(envelope);
            say("Decision Request %d waits on %s.", envelope.decisionRequest.id, shown(responder.name));
        });
    };
    decision->AddCommand(std::move(ask));

    // Named answerCommand because answer is the method that the closures here call to print a
    // result.
    auto answerCommand =
        std::make_unique<Command>("answer ID RESPONSE", "Answer a Decision Request put to you, under your name");
    answerCommand->Args = args(2, 2, "ID RESPONSE");
    answerCommand->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        const std::string path = "decision_requests/" + api::PathEscape(arguments[0]);
        DecisionEnvelope envelope;
        // Fetches the request first, so the person can read the question before confirming, and so
        // an ID that can't be fetched fails before the confirmation.
        client.Fetch(ctx, path, {}, envelope);
        const std::string response = text(arguments[1]);
        // The question goes to the error stream, which keeps standard output for the command's
        // result.
        if (IO.Interactive()) *IO.Err << shownOnError(envelope.decisionRequest.question) << '\n';
        // Must stay ahead of the Post. No result is checked here, so a refusal can stop the
        // decision from being recorded only by throwing.
        confirmPerson("Answering a Decision Request", "Record this decision under your name?");
        const api::Response answered = client.Post(ctx, path + "/answer", nlohmann::json{{"response", response}});
        answer(answered, [&] { say("Answered. Recorded under your name."); });
    };
    decision->AddCommand(std::move(answerCommand));

    auto withdraw = std::make_unique<Command>("withdraw ID", "Withdraw a Decision Request you asked");
    withdraw->Args = args(1, 1, "ID");
    withdraw->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const api::Response response = api(ctx).Post(
            ctx, "decision_requests/" + api::PathEscape(arguments.front()) + "/withdraw", nlohmann::json::object());
        // The reply isn't decoded for the message, which repeats the ID as it was typed.
        answer(response, [&] { say("Decision Request %s withdrawn.", arguments.front()); });
    };
    decision->AddCommand(std::move(withdraw));
    return decision;
}

} // namespace kestrove::cli
