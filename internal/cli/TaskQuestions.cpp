// task ask, answer, withdraw and restore-wording, and how a question prints.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "internal/api/Values.h"

namespace kestrove::cli {

namespace {

// Prints a Task's questions with their answers, and builds the commands that ask, answer or
// withdraw a question and restore a Task's wording. Each command function only sets up a Command;
// its Run lambda does the work later, settling the Task's reference, sending the request and
// handing the response to taskResult with a lambda that words the line for the returned Task.
// Asking can take several requests, because files go up before the question that names them. Names
// and texts from the server pass through shown() before styling is put around them.
struct SignedIDEnvelope {
    std::string signedID;
};
// A field added to the struct has to be listed here as well, or code that walks the description
// doesn't see it.
BOOST_DESCRIBE_STRUCT(SignedIDEnvelope, (), (signedID))

struct FileUploadEnvelope {
    // The upload's answer holds the id one level down, under file.
    SignedIDEnvelope file;
};
BOOST_DESCRIBE_STRUCT(FileUploadEnvelope, (), (file))

std::string speaker(const std::optional<api::Person>& person, const std::string& agentName)
{
    // A question or reply without a person still gets a subject: "Someone", or "Claude for
    // Someone" when an agent named Claude spoke.
    const std::string name = person ? person->name : std::string("Someone");
    return agentName.empty() ? name : agentName + " for " + name;
}

} // namespace

std::string mentionNames(const std::vector<api::Mention>& mentions)
{
    std::vector<std::string> names;
    for (const auto& mention : mentions) {
        // A mention without a person is dropped even when it names an agent, which also keeps the
        // dereferences below valid.
        if (!mention.person) continue;
        names.push_back(mention.agentName.empty() ? mention.person->name
                                                  : mention.agentName + " for " + mention.person->name);
    }
    return ui::List(names);
}

// Writes the heading, the body, the files, who is waited on and then the replies, each line
// starting with the caller's indent. Bodies of questions sit two blanks deeper than that and
// bodies of replies four, so a reply reads as belonging to its question.
void App::printQuestion(const api::Question& question, std::string_view indent)
{
    std::ostream& out = *IO.Out;
    const std::string asker = shown(speaker(question.askedBy, question.agentName));
    std::string status;
    // A status outside these three leaves the word empty and the rest of the heading still prints.
    if (question.status == "answered") status = "answered";
    else if (question.status == "open") status = IO.Tone("attention", "open");
    else if (question.status == "withdrawn") status = IO.Dim("withdrawn");
    // An open question by Ada's agent Claude that mentions Ben becomes "open — Claude for Ada
    // asked Ben". Only the names go through shown(), since status may already carry colour.
    std::string head = ui::Sprintf("%s — %s asked", status, asker);
    if (const std::string named = mentionNames(question.mentions); !named.empty()) head += " " + shown(named);
    out << ui::Sprintf("%s%s  %s%s\n", indent, IO.Bold(ui::Sprintf("Question %d", question.id)), head,
                       IO.Dim(", " + IO.Ago(question.createdAt.Instant())));
    out << ui::Indent(shown(question.body), std::string(indent) + "  ") << '\n';
    for (const auto& file : question.files)
        out << IO.Dim(ui::Sprintf("%s  File %d: %s", indent, file.id, shown(file.filename))) << '\n';
    if (question.status == "open") {
        // An empty list prints nothing, even with waitingOnYou set. When the reader is among those
        // waited on, "Waits on you." replaces the whole list of names.
        if (const std::string waiting = mentionNames(question.waitingOn); !waiting.empty()) {
            const std::string line = question.waitingOnYou ? "Waits on you." : "Waits on " + shown(waiting) + ".";
            out << IO.Dim(std::string(indent) + "  " + line) << '\n';
        }
    }
    for (const auto& reply : question.answers) {
        out << ui::Sprintf("%s  %s\n", indent,
                           IO.Dim("↳ " + shown(speaker(reply.answeredBy, reply.agentName)) + ", " +
                                  IO.Ago(reply.createdAt.Instant())));
        out << ui::Indent(shown(reply.body), std::string(indent) + "    ") << '\n';
    }
}

// The Run lambda builds the JSON body step by step and leaves out the keys for options that
// weren't given, so a plain question sends just its text.
std::unique_ptr<Command> App::taskAskCommand()
{
    auto ask = std::make_unique<Command>("ask TASK QUESTION", "Ask a question on a Task, put to the people who can answer it");
    ask->Long = "Ask a question on a Task. It waits on the people named with --to, or on the\n"
                "Task's Primary Owner when nobody is named. --agent puts it to the coding\n"
                "agent working on the Task as well.\n\n"
                "Questions are discussion, not record: asking and answering never change the\n"
                "Task or its Work History.";
    ask->Example = "  kestrove task ask KV-12 \"Does the prompt need to name the tool it found?\" --to Ada\n"
                   "  kestrove task ask KV-12 \"Which branch has the fix?\" --agent";
    ask->Args = args(2, 2, "TASK QUESTION");
    // The flags are kept as references because their values are read when Run is called, after
    // this function has returned.
    auto& to = ask->StringListFlag("to", "", "who should answer, by name; repeat for more");
    auto& agent = ask->BoolFlag("agent", "", false, "put it to the coding agent working on the Task");
    auto& files = ask->StringListFlag("file", "", "a file to ask with; repeat for more");
    ask->Run = [this, &to, &agent, &files](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        nlohmann::json body = nlohmann::json::object();
        body["body"] = text(arguments[1]);
        if (!to.empty()) {
            // Names are looked up against the Task's Project, so that lookup is made only when
            // --to was used. One id is sent for each name, in the order typed.
            const api::Project project = projectForTask(ctx, ref);
            nlohmann::json ids = nlohmann::json::array();
            for (const auto& name : to) ids.push_back(person(ctx, &project, name).id);
            body["mention_ids"] = ids;
        }
        if (agent) body["mention_agent"] = true;
        if (!files.empty()) {
            nlohmann::json signedIDs = nlohmann::json::array();
            // Every file is uploaded before the question is posted, and the question then refers
            // to the files by signed id. An upload that throws ends the command here, with no
            // question asked.
            for (const auto& file : files) {
                FileUploadEnvelope uploaded;
                client.Upload(ctx, "tasks/" + api::PathEscape(ref) + "/question_files", file).Decode(uploaded);
                signedIDs.push_back(uploaded.file.signedID);
            }
            body["files"] = signedIDs;
        }
        const api::Response response = client.Post(ctx, "tasks/" + api::PathEscape(ref) + "/questions", body);
        taskResult(response, [this](const api::Task& task) {
            // back() needs a non-empty list, so a Task that comes back without questions gets the
            // shorter line. Otherwise the last question is taken as the one just asked, and its
            // number is what answer and withdraw expect.
            if (task.questions.empty()) return "Asked on " + shown(task.identifier) + ".";
            const api::Question& asked = task.questions.back();
            std::string line = ui::Sprintf("Question %d asked on %s.", asked.id, shown(task.identifier));
            if (const std::string waiting = mentionNames(asked.waitingOn); !waiting.empty())
                line += " It waits on " + shown(waiting) + ".";
            return line;
        });
    };
    return ask;
}

// Posts the text under the question's own path. The number stays text throughout: it is escaped
// into the path and repeated in the result line, never parsed here.
std::unique_ptr<Command> App::taskAnswerCommand()
{
    auto answerCommand = std::make_unique<Command>("answer TASK QUESTION-NUMBER ANSWER", "Answer a question on a Task");
    answerCommand->Args = args(3, 3, "TASK QUESTION-NUMBER ANSWER");
    answerCommand->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        const std::string body = text(arguments[2]);
        const std::string number = arguments[1];
        const api::Response response = client.Post(
            ctx, "tasks/" + api::PathEscape(ref) + "/questions/" + api::PathEscape(number) + "/answers",
            nlohmann::json{{"body", body}});
        // The number is captured by value because the line reports what was typed, while the
        // identifier comes from the returned Task.
        taskResult(response, [this, number](const api::Task& task) {
            return ui::Sprintf("Answered question %s on %s.", number, shown(task.identifier));
        });
    };
    return answerCommand;
}

// Withdrawing and undoing share one path: a POST creates the question's withdrawal and --undo
// deletes it.
std::unique_ptr<Command> App::taskWithdrawCommand()
{
    auto withdraw = std::make_unique<Command>("withdraw TASK QUESTION-NUMBER",
                                              "Withdraw a question you asked, so it stops waiting on people");
    withdraw->Args = args(2, 2, "TASK QUESTION-NUMBER");
    auto& undo = withdraw->BoolFlag("undo", "", false, "open it again, while nobody has answered");
    withdraw->Run = [this, &undo](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        const std::string number = arguments[1];
        const std::string path =
            "tasks/" + api::PathEscape(ref) + "/questions/" + api::PathEscape(number) + "/withdrawal";
        const api::Response response = undo ? client.Delete(ctx, path) : client.Post(ctx, path, nlohmann::json::object());
        const bool reopened = undo;
        taskResult(response, [this, number, reopened](const api::Task& task) {
            // Both formats take the number first and the identifier second, so they can share the
            // arguments; a new wording has to keep that order.
            return ui::Sprintf(reopened ? "Question %s on %s is open again." : "Question %s on %s withdrawn.", number,
                               shown(task.identifier));
        });
    };
    return withdraw;
}

// Deletes the Task's clarification and prints the title the server returns, so the user sees the
// wording now in place.
std::unique_ptr<Command> App::taskRestoreWordingCommand()
{
    auto restore = std::make_unique<Command>(
        "restore-wording [TASK]", "Put a Task's title and brief back as they were typed, undoing the AI's rewrite");
    restore->Args = args(0, 1, "[TASK]");
    restore->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // The Task may be left out here, so the reference comes from taskRef with the whole
        // argument list; indexing arguments[0] would fail on an empty one.
        const std::string ref = taskRef(ctx, arguments);
        api::Client& client = api(ctx);
        const api::Response response = client.Delete(ctx, "tasks/" + api::PathEscape(ref) + "/clarification");
        taskResult(response, [this](const api::Task& task) {
            return ui::Sprintf("%s reads as it was typed: %s", shown(task.identifier), shown(task.title));
        });
    };
    return restore;
}

} // namespace kestrove::cli
