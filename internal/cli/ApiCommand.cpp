// api: any request to the server's API, its answer printed as JSON.
#include "internal/cli/App.h"

#include "internal/api/Values.h"

#include "Platform/Files.h"
#include "Platform/Text.h"

#include <charconv>
#include <iterator>

namespace kestrove::cli {

namespace {

// One --field argument cut at its first '='. The key is never empty, the value may be, and both
// stay plain text; only setField turns a value into a JSON type.
struct FieldArgument {
    std::string key;
    std::string value;
};

FieldArgument splitField(const std::string& field)
{
    // Only the first '=' splits, so "q=a=b" gives key "q" and value "a=b". "name=" passes with an
    // empty value, while "x" and "=x" are refused.
    const auto equals = field.find('=');
    if (equals == std::string::npos || equals == 0)
        throw usagef("Give a field as key=value, such as --field name=Acme. %q isn't one.", field);
    return FieldArgument{field.substr(0, equals), field.substr(equals + 1)};
}

// true, false, null and whole numbers go as JSON; anything else as text.
nlohmann::json typedValue(const std::string& value)
{
    if (value == "true") return true;
    if (value == "false") return false;
    if (value == "null") return nullptr;
    std::int64_t number = 0;
    const char* end = value.data() + value.size();
    // from_chars takes no leading blank or plus sign and reports overflow, so "+5" and
    // "9223372036854775808" stay text. Comparing stop with the end keeps "12px" text as well.
    auto [stop, failure] = std::from_chars(value.data(), end, number);
    // Leading zeros usually mark a code rather than a quantity, so "007" and "-05" stay text and
    // keep their digits, while "0" is a number.
    const bool plainDigits = !value.empty() && !(value.size() > 1 && value[0] == '0') &&
                             !(value.size() > 2 && value[0] == '-' && value[1] == '0');
    if (failure == std::errc() && stop == end && plainDigits) return number;
    return value;
}

// "task[title]=x" sets {"task": {"title": "x"}}; "ids[]=3" appends to a list.
void setField(nlohmann::json& body, const FieldArgument& field)
{
    const std::string& key = field.key;
    const auto open = key.find('[');
    // Without a bracket, open is npos and substr takes the whole key, so the loop below is skipped
    // and the path has one name.
    std::vector<std::string> path{key.substr(0, open)};
    for (auto at = open; at != std::string::npos;) {
        const auto close = key.find(']', at);
        // Each round must start on '[', which refuses "a[b]c" as well as an unclosed "a[b".
        if (key[at] != '[' || close == std::string::npos)
            throw usagef("The field name %q has brackets that don't close.", key);
        path.push_back(key.substr(at + 1, close - at - 1));
        // A key ending at this bracket stops the loop; otherwise the next character is examined.
        // "a[b][]" gives the path "a", "b", "".
        at = close + 1 == key.size() ? std::string::npos : close + 1;
    }
    nlohmann::json* at = &body;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool last = i + 1 == path.size();
        // An empty name after the first means a new list element. "ids[]=3" given twice makes [3,
        // 3], and "t[][a]=1" then "t[][b]=2" makes two objects, not one.
        if (path[i].empty() && i > 0) {
            if (!at->is_array()) *at = nlohmann::json::array();
            at->push_back(last ? typedValue(field.value) : nlohmann::json::object());
            at = &at->back();
            continue;
        }
        if (!at->is_object()) *at = nlohmann::json::object();
        // An absent name is created as null, which the next round turns into an object or a list.
        // A plain key given twice keeps its last value.
        nlohmann::json& next = (*at)[path[i]];
        if (last) next = typedValue(field.value);
        at = &next;
    }
}

} // namespace

std::unique_ptr<Command> App::apiCommand()
{
    auto cmd = std::make_unique<Command>("api PATH", "Send a request to the server's API and print its answer");
    cmd->Long = "Send a request to the server's API, signed in as you, and print the JSON answer.\n\n"
                "PATH is under /api/v1/ (me, projects/KV/tasks) unless it starts with /api/.\n"
                "With fields or --input the method is POST unless -X names another. Fields go\n"
                "in the query of a GET and in a JSON body otherwise; true, false, null and\n"
                "whole numbers are sent as JSON values, and name[key]=value nests.\n"
                "A refusal ends with the exit code of its kind, as every command does.";
    cmd->Example = "  kestrove api me\n"
                   "  kestrove api -X GET projects --field include_archived=true\n"
                   "  kestrove api -X PATCH me --field clarify_tasks=false\n"
                   "  kestrove api companies --input company.json";
    // App::Run checks this count before it calls Run, which is why arguments.front() below has an
    // element to read.
    cmd->Args = args(1, 1, "PATH");
    std::string& method = cmd->StringFlag("method", "X", "", "the HTTP method (default GET, or POST with fields or input)");
    std::vector<std::string>& fields = cmd->StringListFlag("field", "F", "add a field as key=value (repeatable)");
    std::string& input = cmd->StringFlag("input", "", "", "send the file's contents as the body (\"-\" for standard input)");
    // The flags are captured by reference because parsing fills them after this function has
    // returned; copies taken here would hold the defaults.
    cmd->Run = [this, &method, &fields, &input](Command& command, const std::vector<std::string>& arguments) {
        std::vector<FieldArgument> parsed;
        // Fields are split before any input is read, so a malformed one fails without waiting on
        // standard input.
        for (const auto& field : fields) parsed.push_back(splitField(field));

        std::string verb = platform::uppercased(platform::trimmed(method));
        if (verb.empty()) verb = parsed.empty() && !command.Changed("input") ? "GET" : "POST";

        kestrove::api::Values query;
        kestrove::api::RequestBody body;
        // The input takes the whole body, so fields given with it go in the query whatever the
        // method.
        if (command.Changed("input")) {
            std::string bytes;
            if (input == "-") {
                bytes.assign(std::istreambuf_iterator<char>(*IO.In), std::istreambuf_iterator<char>());
            } else {
                try {
                    auto read = platform::readFile(input);
                    if (!read) throw usagef("There is no file %s to send.", input);
                    bytes = std::move(*read);
                } catch (const platform::FileError& error) {
                    throw exitError(1, ui::Sprintf("couldn't read %s: %s", input, error.code().message()));
                }
            }
            body = kestrove::api::RequestBody::Raw(std::move(bytes), "application/json");
            for (const auto& field : parsed) query.Add(field.key, field.value);
        } else if (!parsed.empty()) {
            // Query values skip typedValue and bracketed keys are not unfolded; both are passed on
            // as typed.
            if (verb == "GET" || verb == "HEAD") {
                for (const auto& field : parsed) query.Add(field.key, field.value);
            } else {
                nlohmann::json object = nlohmann::json::object();
                for (const auto& field : parsed) setField(object, field);
                body = kestrove::api::RequestBody::JSON(object);
            }
        }

        const auto& ctx = command.Context();
        const kestrove::api::Response response = this->api(ctx).Do(ctx, verb, arguments.front(), query, body);
        printJSON(response.Body);
    };
    return cmd;
}

} // namespace kestrove::cli
