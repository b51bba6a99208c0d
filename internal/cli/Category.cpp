// category: the categories a company groups its Projects into.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"

#include <charconv>
#include <optional>

namespace kestrove::cli {

namespace {

// Shape of the project_categories answer, shared by the typed fetch in categories and by the list
// command, which decodes it from a raw response.
struct CategoriesEnvelope {
    std::vector<api::Category> categories;
};
// Boost.Describe sees only the members listed here, so a field added to the struct has to be added
// to this list as well.
BOOST_DESCRIBE_STRUCT(CategoriesEnvelope, (), (categories))

// A decimal whole number with an optional sign, as Go's strconv.Atoi reads it.
std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    // std::from_chars takes no leading plus, so the sign is removed first and applied at the end:
    // "+3" gives 3 and "-1" gives -1.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Empty text and a lone sign both end here with no value.
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "2x" parses 2 but stops before the x, so there is
    // no value. Digits too large for 64 bits set the error instead.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

// The three parts that make `rename`, `move` and `delete` differ.
struct CategoryChange {
    std::string name;
    std::string shortHelp;
    // Does two jobs: it is printed after the name in the usage line, and its blank-separated words
    // are counted to fix how many arguments the command takes.
    std::string synopsis;
    // The request body from the arguments; none for a deletion.
    std::function<std::optional<nlohmann::json>(const std::vector<std::string>&)> body;
    // Both texts get the category as it was before the change, plus the typed arguments, so a
    // rename can name the old and the new.
    std::function<std::string(const api::Category&, const std::vector<std::string>&)> question;
    std::function<std::string(const api::Category&, const std::vector<std::string>&)> done;
};

} // namespace

// Asks the server on each call and keeps nothing, so a caller that needs the list twice should
// hold on to the result.
std::vector<api::Category> App::categories(const Context& ctx)
{
    CategoriesEnvelope envelope;
    api(ctx).Fetch(ctx, "project_categories", {}, envelope);
    return envelope.categories;
}

// Resolves a typed name to an id with the same pick call and name accessor that the rename, move
// and delete commands use, so a name is matched alike in both places.
std::int64_t App::categoryID(const Context& ctx, std::string_view name)
{
    const std::vector<api::Category> all = categories(ctx);
    return pick(name, all, [](const api::Category& category) { return category.name; }, "category").id;
}

// Builds the whole category subtree and hands ownership to the caller. The Run callbacks capture
// this App by pointer, so the App must outlive the returned command.
std::unique_ptr<Command> App::categoryCommand()
{
    auto category = std::make_unique<Command>("category", "The categories a company groups its Projects into");
    category->Aliases = {"categories"};
    category->Long = "The categories a company groups its Projects into. Everyone in the company\n"
                     "sees the same categories in the same order. Only company admins change them,\n"
                     "so those commands ask you to confirm at a terminal. Put a Project in a\n"
                     "category with: kestrove project edit PROJECT --category NAME";

    auto list = std::make_unique<Command>("list", "List the categories in order");
    list->Args = args(0, 0, "");
    list->Run = [this](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const api::Response response = api(ctx).Get(ctx, "project_categories");
        // The raw response goes to answer along with the callback, and decoding happens only
        // inside that callback.
        answer(response, [&] {
            CategoriesEnvelope envelope;
            response.Decode(envelope);
            // An empty list gets a sentence of its own, so the person doesn't face blank output.
            if (envelope.categories.empty()) {
                say("No categories. The company's Projects sit in one list.");
                return;
            }
            for (const auto& each : envelope.categories) say("%s", shown(each.name));
        });
    };
    category->AddCommand(std::move(list));

    auto create = std::make_unique<Command>("create NAME", "Add a category; it goes first");
    create->Args = args(1, 1, "NAME");
    create->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        const std::string& name = arguments.front();
        // Must stay ahead of the Post: if the confirmation throws, nothing has been sent.
        confirmPerson("Adding a category", ui::Sprintf("Add the category %s for everyone in the company?", name));
        const api::Response response =
            client.Post(ctx, "project_categories", nlohmann::json{{"category", {{"name", name}}}});
        answer(response, [&] { say("Added the category %s.", name); });
    };
    category->AddCommand(std::move(create));

    // Builds rename, move and delete from their differing parts. The shared flow is to fetch the
    // list, pick the category, build the body, confirm, send, then report.
    auto change = [this](CategoryChange parts) {
        auto command = std::make_unique<Command>(parts.name + " " + parts.synopsis, parts.shortHelp);
        // Counts the words of the synopsis by their first letters, so runs of blanks don't matter.
        // "CATEGORY NEW-NAME" gives 2 and "CATEGORY" gives 1, which becomes both the minimum and
        // the maximum.
        int words = 0;
        bool inWord = false;
        for (char c : parts.synopsis) {
            if (c == ' ') {
                inWord = false;
            } else if (!inWord) {
                inWord = true;
                ++words;
            }
        }
        command->Args = args(words, words, parts.synopsis);
        // parts is captured by copy because the parameter is gone once this factory returns, while
        // Run is called later.
        command->Run = [this, parts](Command& self, const std::vector<std::string>& arguments) {
            const auto& ctx = self.Context();
            api::Client& client = api(ctx);
            const std::vector<api::Category> all = categories(ctx);
            const api::Category chosen =
                pick(arguments.front(), all, [](const api::Category& each) { return each.name; }, "category");
            // Built before the question, so a bad position is refused without first asking the
            // person to confirm a change that can't be sent.
            const std::optional<nlohmann::json> body = parts.body(arguments);
            confirmPerson("Changing a category", parts.question(chosen, arguments));
            // The path carries the id, not the name; for id 7 it is project_categories/7.
            const std::string path = ui::Sprintf("project_categories/%d", chosen.id);
            // A missing body is what selects deletion; a change that returns a body is sent as a
            // patch wrapped under "category".
            const api::Response response = body ? client.Patch(ctx, path, nlohmann::json{{"category", *body}})
                                                : client.Delete(ctx, path);
            answer(response, [&] { say("%s", shown(parts.done(chosen, arguments))); });
        };
        return command;
    };

    category->AddCommand(change(CategoryChange{
        "rename", "Rename a category", "CATEGORY NEW-NAME",
        [](const std::vector<std::string>& arguments) -> std::optional<nlohmann::json> {
            // Index 1 relies on the two-word synopsis, which sets the rule to exactly two
            // arguments.
            return nlohmann::json{{"name", arguments[1]}};
        },
        [](const api::Category& chosen, const std::vector<std::string>& arguments) {
            return ui::Sprintf("Rename %s to %s for everyone in the company?", chosen.name, arguments[1]);
        },
        [](const api::Category& chosen, const std::vector<std::string>& arguments) {
            return chosen.name + " is now " + arguments[1] + ".";
        }}));
    category->AddCommand(change(CategoryChange{
        "move", "Move a category to a place in the order, counting from 0", "CATEGORY POSITION",
        [](const std::vector<std::string>& arguments) -> std::optional<nlohmann::json> {
            // "0" passes, "-1" parses but is refused as negative, and "first" has no value at all;
            // the last two give the same usage error.
            const auto position = wholeNumber(arguments[1]);
            if (!position || *position < 0) throw usageError("A position is a number, counting from 0.");
            return nlohmann::json{{"position", *position}};
        },
        [](const api::Category& chosen, const std::vector<std::string>&) {
            return ui::Sprintf("Move %s for everyone in the company?", chosen.name);
        },
        [](const api::Category& chosen, const std::vector<std::string>&) { return chosen.name + " moved."; }}));
    // The only change whose body is empty, so it takes the Delete branch, and its one-word
    // synopsis asks for a single argument.
    category->AddCommand(change(CategoryChange{
        "delete", "Delete a category; its Projects become uncategorised", "CATEGORY",
        [](const std::vector<std::string>&) -> std::optional<nlohmann::json> { return std::nullopt; },
        [](const api::Category& chosen, const std::vector<std::string>&) {
            return ui::Sprintf("Delete %s? Its Projects move to Uncategorised; nothing else is deleted.",
                               chosen.name);
        },
        [](const api::Category& chosen, const std::vector<std::string>&) {
            return "Deleted " + chosen.name + ". Its Projects are uncategorised.";
        }}));
    return category;
}

} // namespace kestrove::cli
