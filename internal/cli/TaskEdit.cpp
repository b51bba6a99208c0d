// task create and task edit: flags turned into one Task body.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"
#include "internal/cli/Calendar.h"

#include "internal/api/Values.h"

#include "Platform/Text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace kestrove::cli {

namespace {

struct SignedImage {
    std::string signedID;
};
// Boost.Describe reports just the members listed here, so a member added to the struct has to be
// added to this list as well to be seen by code that works from it.
BOOST_DESCRIBE_STRUCT(SignedImage, (), (signedID))

struct SignedImageEnvelope {
    SignedImage image;
};
BOOST_DESCRIBE_STRUCT(SignedImageEnvelope, (), (image))

// Go's strconv.ParseFloat for a finite 64-bit number.
std::optional<double> finiteNumber(const std::string& text)
{
    // Empty text is refused here because strtod would report 0 with nothing read, and end would
    // still equal the end of the text.
    if (text.empty()) return std::nullopt;
    const char* start = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const double value = std::strtod(start, &end);
    // Requires the whole text to be read, so "3 days" is no number, and turns down values out of
    // range as well as "inf" and "nan".
    if (end != start + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    // strtod reads hexadecimal and "infinity" forms Go's parser spells differently; keep decimals.
    for (char c : text) {
        // Catches what strtod accepted but shouldn't count here: "0x10" was read as 16 and fails
        // on the x.
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-' || c == '_'))
            return std::nullopt;
    }
    return value;
}

// Both commands send their fields under one "task" key, as {"task": {...}}.
nlohmann::json wrapped(nlohmann::json body)
{
    return nlohmann::json{{"task", std::move(body)}};
}

} // namespace

// Turns "Name=value" texts into values keyed by the field's id as text. An empty value becomes
// null, which edit sends to clear the field and create leaves out. When a field is given twice,
// the last one wins.
std::map<std::string, nlohmann::json> fieldValues(const api::Project& project, const std::vector<std::string>& texts)
{
    std::map<std::string, nlohmann::json> values;
    for (const auto& text : texts) {
        // Splits at the first equals sign, so a value may contain more of them: "Link=a=b" gives
        // the name Link and the value a=b.
        const auto equals = text.find('=');
        if (equals == std::string::npos || platform::trimmed(text.substr(0, equals)).empty())
            throw usagef("Give a field as Name=value, such as --field \"Estimate=3\". %q isn't one.", text);
        const api::Field& field = findField(project, platform::trimmed(text.substr(0, equals)));
        const std::string value = platform::trimmed(text.substr(equals + 1));
        nlohmann::json sent;
        if (value.empty()) {
            sent = nullptr;
        } else if (isNone(value)) {
            // A field may offer an option that is itself called None. Then the word is a choice
            // and is sent as typed; otherwise it means clear and becomes null. This comes before
            // the checks by kind, so none clears number and date fields too.
            bool offered = false;
            for (const auto& option : field.options) offered = offered || platform::lowercased(option) == platform::lowercased(value);
            sent = offered ? nlohmann::json(value) : nlohmann::json(nullptr);
        } else if (field.kind == "number") {
            const auto number = finiteNumber(value);
            // "3" is sent as the number 3. Text that isn't a finite number is sent on as typed and
            // isn't refused here, unlike a date.
            sent = number ? nlohmann::json(*number) : nlohmann::json(value);
        } else if (field.kind == "date") {
            if (!dayFromText(value))
                throw usagef("%s takes a date as YYYY-MM-DD, such as 2026-12-10. %q isn't one.", field.name, value);
            sent = value;
        } else {
            sent = value;
        }
        values[std::to_string(field.id)] = std::move(sent);
    }
    return values;
}

// Adds starts_on and due_on to the body for the dates that were given. Empty text leaves the key
// out, which is different from null: null asks for the date to be cleared.
void App::dateFields(nlohmann::json& body, std::string_view start, std::string_view due, bool noneClears)
{
    const std::pair<std::string_view, const char*> dates[] = {{start, "starts_on"}, {due, "due_on"}};
    for (const auto& [text, key] : dates) {
        if (text.empty()) continue;
        // Only edit passes noneClears. On create there is no date to clear, so "none" goes to
        // parseDay like other text.
        if (noneClears && isNone(text)) {
            body[key] = nullptr;
            continue;
        }
        body[key] = dayText(parseDay(text, today()));
    }
}

std::unique_ptr<Command> App::taskCreateCommand()
{
    auto create = std::make_unique<Command>("create [TITLE]",
                                            "Capture a Task. It starts in the backlog; capturing work never authorises it");
    create->Aliases = {"add", "new"};
    create->Long = "Capture a Task. It starts in the backlog; capturing work never authorises it.\n\n"
                   "Start and due dates are calendar dates, as YYYY-MM-DD. --field gives one of\n"
                   "the Project's fields a value, by the field's name; repeat it for more.\n"
                   "kestrove project field list shows them. Dates and fields are for people and\n"
                   "agents to read and carry no weight: they never change a Task's priority,\n"
                   "stage or readiness.";
    create->Example = "  kestrove task create \"Export the board as CSV\"\n"
                      "  kestrove task create \"Fix the sign-in clock\" -d \"It shows UTC for everyone.\" --label Bug "
                      "--image clock.png\n"
                      "  kestrove task create \"Write the launch notes\" --start 2026-12-01 --due 2026-12-10 --field "
                      "\"Size=Small\"\n"
                      "  git diff | kestrove task create \"Review this change\" -d -";
    create->Args = args(0, 1, "[TITLE]");
    // The flags are held as references, so the Run lambda reads the values as they are when the
    // command runs, not the defaults of this moment.
    auto& projectFlag = create->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)");
    auto& description = create->StringFlag("description", "d", "", "what the Task is about (- reads standard input)");
    auto& criteria = create->StringFlag("criteria", "", "", "its Acceptance Criteria");
    auto& deliverable = create->StringFlag("deliverable", "", "", "the Deliverable it belongs to, by letter or title");
    auto& parent = create->StringFlag("parent", "", "", "the Task it is a Subtask of");
    auto& label = create->StringFlag("label", "", "", "its label (default: the Project's default for people)");
    auto& owner = create->StringFlag("owner", "", "", "its Primary Owner (default: you)");
    auto& start = create->StringFlag("start", "", "", "its planned start date, as 2026-11-24 or today");
    auto& due = create->StringFlag("due", "", "", "its planned due date, as 2026-11-27 or tomorrow");
    auto& fields = create->StringListFlag("field", "",
                                          "a value for one of the Project's fields, as \"Name=value\"; repeat for more");
    auto& images = create->StringListFlag("image", "", "an image file to attach; repeat for more");
    // Works out the whole body before the Task is posted. Names are looked up first and images
    // uploaded last, so a mistyped label or owner stops the command before files are sent.
    create->Run = [&, this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, projectFlag);
        api::Client& client = api(ctx);
        std::string title;
        if (!arguments.empty()) {
            title = arguments.front();
        } else {
            try {
                // Without a title the command asks for one. Where there is no terminal to ask on,
                // as in a script, it becomes a usage error that shows the right form.
                title = IO.Ask("Title: ");
            } catch (const ui::NoTerminal&) {
                throw usageError("Give the Task a title: kestrove task create \"TITLE\"");
            }
        }
        // This also covers an empty answer to the prompt. The check trims the title but the body
        // gets it as typed.
        if (platform::trimmed(title).empty()) throw usageError("A Task needs a title.");
        nlohmann::json body = nlohmann::json::object();
        body["title"] = title;
        // The this-> is needed: the new variable text is already in scope in its own initialiser
        // and would hide the method.
        if (std::string text = this->text(description); !text.empty()) body["description"] = text;
        // Sent as typed. Unlike the description, the criteria don't go through text() here.
        if (!criteria.empty()) body["acceptance_criteria"] = criteria;
        dateFields(body, start, due, false);
        const api::Project project = this->project(ctx, key);
        // Without --label the Project's default label for people is used. If none is marked,
        // label_id is left out; if several are, the last one stays.
        if (label.empty()) {
            for (const auto& candidate : project.labels) {
                if (candidate.defaultForPeople) body["label_id"] = candidate.id;
            }
        }
        if (!deliverable.empty()) body["deliverable_id"] = findDeliverable(project, deliverable).id;
        if (!label.empty()) body["label_id"] = findLabel(project, label).id;
        if (!owner.empty()) body["primary_owner_id"] = person(ctx, &project, owner).id;
        if (!fields.empty()) {
            nlohmann::json kept = nlohmann::json::object();
            for (auto& [id, value] : fieldValues(project, fields)) {
                // A new Task has nothing to clear, so null values are dropped. If none remain, the
                // fields key isn't sent at all.
                if (!value.is_null()) kept[id] = value;
            }
            if (!kept.empty()) body["fields"] = kept;
        }
        if (!parent.empty()) body["parent_id"] = taskID(ctx, parent);
        if (!images.empty()) {
            nlohmann::json signedIDs = nlohmann::json::array();
            for (const auto& file : images) {
                SignedImageEnvelope uploaded;
                // Images are uploaded one by one before the Task exists, and the Task then refers
                // to them by the signed ids that come back, in the order given. If an upload
                // throws, no Task is posted.
                client.Upload(ctx, "projects/" + api::PathEscape(key) + "/task_images", file).Decode(uploaded);
                signedIDs.push_back(uploaded.image.signedID);
            }
            body["images"] = signedIDs;
        }
        const api::Response response = client.Post(ctx, "projects/" + api::PathEscape(key) + "/tasks", wrapped(body));
        taskResult(response, [this](const api::Task& task) {
            std::string line = ui::Sprintf("Captured %s in %s: %s", shown(task.identifier), shown(task.stage.name),
                                           shown(task.title));
            if (task.processing) line += "\nThe company's AI is reading it and may make it clearer.";
            return line;
        });
    };
    return create;
}

std::unique_ptr<Command> App::taskEditCommand()
{
    auto edit = std::make_unique<Command>(
        "edit [TASK]", "Change a Task's title, brief, Acceptance Criteria, label, dates, fields, Deliverable or parent");
    edit->Long = "Change a Task's title, brief, Acceptance Criteria, label, dates, fields,\n"
                 "Deliverable or parent.\n\n"
                 "Changing the brief or the Acceptance Criteria after Readiness Approval asks\n"
                 "for readiness to be reassessed. Owners are changed with kestrove task take\n"
                 "and kestrove task assign.\n\n"
                 "Start and due dates are planned and move nothing; none clears one. --field\n"
                 "sets one of the Project's fields by the field's name, and can be repeated;\n"
                 "\"Name=\" or \"Name=none\" clears it. Fields are for people and agents to read\n"
                 "and carry no weight: they never change a Task's priority, stage or\n"
                 "readiness.";
    edit->Example = "  kestrove task edit KV-12 --title \"Connect a local coding tool\"\n"
                    "  kestrove task edit KV-12 --label Bug --deliverable none\n"
                    "  kestrove task edit KV-12 --start today --due 2026-11-27\n"
                    "  kestrove task edit KV-12 --due none\n"
                    "  kestrove task edit KV-12 --field \"Estimate=3\" --field \"Size=Large\" --field \"Customer=\"";
    edit->Args = args(0, 1, "[TASK]");
    auto& title = edit->StringFlag("title", "", "", "the new title");
    auto& description = edit->StringFlag("description", "d", "", "the new brief (- reads standard input)");
    auto& criteria = edit->StringFlag("criteria", "", "", "the new Acceptance Criteria (- reads standard input)");
    auto& label = edit->StringFlag("label", "", "", "the new label");
    auto& deliverable = edit->StringFlag("deliverable", "", "", "the Deliverable, by letter or title, or none");
    auto& parent = edit->StringFlag("parent", "", "", "the Task it is a Subtask of, or none");
    auto& start = edit->StringFlag("start", "", "", "the planned start date, as 2026-11-24 or today, or none");
    auto& due = edit->StringFlag("due", "", "", "the planned due date, as 2026-11-27 or tomorrow, or none");
    auto& fields = edit->StringListFlag("field", "",
                                        "set one of the Project's fields, as \"Name=value\"; \"Name=\" clears it; repeat "
                                        "for more");
    // Builds a body with just the parts that were asked for, so whatever isn't mentioned stays out
    // of the request.
    edit->Run = [&, this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        api::Client& client = api(ctx);
        nlohmann::json body = nlohmann::json::object();
        // Changed() tells a flag that was given from one left at its default, so --title "" is
        // sent as empty text and not taken for a missing flag.
        if (command.Changed("title")) body["title"] = title;
        if (command.Changed("description")) body["description"] = text(description);
        if (command.Changed("criteria")) body["acceptance_criteria"] = text(criteria);
        // The Project is needed only to look up labels, Deliverables and fields by name. Editing a
        // title or a date skips that request.
        if (command.Changed("label") || command.Changed("deliverable") || !fields.empty()) {
            const api::Project project = projectForTask(ctx, ref);
            if (!fields.empty()) {
                nlohmann::json values = nlohmann::json::object();
                // Null values are kept here, unlike in create, because null is what clears a field
                // on an existing Task.
                for (auto& [id, value] : fieldValues(project, fields)) values[id] = value;
                body["fields"] = values;
            }
            if (command.Changed("label")) body["label_id"] = findLabel(project, label).id;
            if (command.Changed("deliverable")) {
                // The name is looked up only when it isn't none. Both branches are spelled out as
                // json because null and an id have no common type.
                body["deliverable_id"] =
                    isNone(deliverable) ? nlohmann::json(nullptr) : nlohmann::json(findDeliverable(project, deliverable).id);
            }
        }
        // Both texts are passed even if just one flag was given. The other is still empty and
        // dateFields skips it, so that date isn't touched.
        if (command.Changed("start") || command.Changed("due")) dateFields(body, start, due, true);
        if (command.Changed("parent"))
            body["parent_id"] = isNone(parent) ? nlohmann::json(nullptr) : nlohmann::json(taskID(ctx, parent));
        // Stops an edit without changes before a request is sent. It has to come after all the
        // parts above have had their turn.
        if (body.empty()) throw usageError("Say what to change. See: kestrove task edit --help");
        const api::Response response = client.Patch(ctx, "tasks/" + api::PathEscape(ref), wrapped(body));
        taskResult(response, [this](const api::Task& task) {
            std::string line = shown(task.identifier) + " updated.";
            // Whether readiness needs another look is read from the Task in the answer, not worked
            // out from the flags.
            if (task.readiness.status == "reassessment_needed") line += " Readiness needs reassessment.";
            return line;
        });
    };
    return edit;
}

} // namespace kestrove::cli
