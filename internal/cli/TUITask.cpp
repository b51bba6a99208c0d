// The Task screen: the Task page and its latest Work History as the command line prints them,
// in a scrolling view, with the Task's actions.
#include "internal/cli/App.h"
#include "internal/cli/Errors.h"
#include "internal/cli/TUIModel.h"

#include "internal/api/Coding.h"
#include "internal/ui/Text.h"

#include "Platform/NlohmannJSON.h"
#include "Platform/Text.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kestrove::cli {

using ui::Block;

namespace {

// The page is read back for its own escape codes, so every text the server wrote is made plain
// before it is printed there: none of its control characters can style or cut the page.
void plainServerTexts(std::string& text)
{
    text = ui::Printable(text);
}

// Walks the whole JSON tree in place: strings are replaced, arrays and objects are descended into,
// and numbers, booleans and null stay as they are.
void plainServerTexts(nlohmann::json& value)
{
    if (value.is_string()) {
        value = ui::Printable(value.get<std::string>());
    } else if (value.is_structured()) {
        // Keys are read by the printers, never shown, so only the values need it.
        for (auto& item : value) plainServerTexts(item);
    }
}

void plainServerTexts(api::RawJSON& raw)
{
    nlohmann::json value = nlohmann::json::parse(raw.text, nullptr, false);
    if (value.is_discarded()) return;
    plainServerTexts(value);
    raw.text = value.dump();
}

// Takes the types that have no overload of their own and picks a branch at compile time. A
// described struct is walked through its public and inherited members, so a text field added to
// its description is covered without a change here. A type that fits no branch passes through
// untouched.
template <class T>
void plainServerTexts(T& value)
{
    if constexpr (api::detail::Described<T>) {
        using namespace boost::describe;
        boost::mp11::mp_for_each<describe_members<T, mod_public | mod_inherited>>(
            [&](auto member) { plainServerTexts(value.*member.pointer); });
    } else if constexpr (api::detail::IsOptional<T>::value) {
        if (value) plainServerTexts(*value);
    } else if constexpr (api::detail::IsVector<T>::value) {
        for (auto& item : value) plainServerTexts(item);
    } else if constexpr (api::detail::IsTextMap<T>::value) {
        for (auto& [key, item] : value) plainServerTexts(item);
    }
    // Numbers, flags and times carry no text.
}

} // namespace

// Builds the scrolling page from task and history. It has to run again after either of them or the
// width changes, because the printed lines are laid out for one width. The cleaning is done on
// copies, so the stored Task keeps the server's text for requests and later actions.
void tui::renderTask()
{
    if (!task) return;
    api::Task shownTask = *task;
    std::vector<api::HistoryEntry> shownHistory = history;
    plainServerTexts(shownTask);
    plainServerTexts(shownHistory);
    std::ostringstream buffer;
    {
        // Two columns are held back from the screen, with a floor of 40: a width of 100 prints at
        // 98, a width of 30 at 40. The inner scope ends the printer before the buffer is read.
        auto printer = renderer(buffer, std::max(40, width - 2));
        printer->printTask(shownTask);
        if (!shownHistory.empty()) {
            printer->IO.Section("Work History");
            printer->printHistory(shownHistory, false);
        }
    }
    const std::string page = "\n" + ui::Indent(buffer.str(), " ");
    const auto& s = styles();
    ui::EscapeStyles escapes{s.bold, s.dim, s.red, s.green, s.orange, ui::Style{}.Fg(routeColour("blue"))};
    taskView.SetContent(ui::FromEscaped(page, escapes));
}

// Drawing works on a copy of the view fitted to the body's height, so this const method leaves the
// stored scroll position alone. Until loadTask has delivered a Task, a placeholder line is shown.
Block tui::taskScreenView(int bodyHeight) const
{
    if (!task) return {{}, indented("  ", "Reading the Task.", styles().dim)};
    ui::Viewport view = taskView;
    view.Width = width;
    view.Height = bodyHeight;
    view.SetYOffset(view.YOffset());
    return view.View();
}

// Turns the typed line into the request body. Leading @words become mention ids and the rest is
// joined with single spaces: "@Ana @Ben Is it ready?" gives two ids and the body "Is it ready?".
// It is called inside an act job, so a throw from here ends up as a notice through explain.
nlohmann::json tui::question(const api::Context& ctx, const api::Project* inProject, const std::string& text) const
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<std::int64_t> mentioned;
    std::size_t at = 0;
    // The scan stops at the first word that is not a mention, so an @name later in the sentence
    // stays in the text. A lone "@" has one character, fails the length test and starts the body.
    while (at < words.size() && words[at].rfind("@", 0) == 0 && platform::characterCount(words[at]) >= 2) {
        mentioned.push_back(app.person(ctx, inProject, words[at].substr(1)).id);
        ++at;
    }
    // Holds for empty text and for mentions alone: "@Ana" leaves at equal to 1, the number of
    // words.
    if (at == words.size()) throw usageError("Type the question after the name.");
    std::string body;
    for (std::size_t i = at; i < words.size(); ++i) body += (i > at ? " " : "") + words[i];
    nlohmann::json out{{"body", body}};
    if (!mentioned.empty()) out["mention_ids"] = mentioned;
    return out;
}

Cmd tui::taskKey(const ui::Key& message)
{
    const std::string& name = message.name;
    // Leaving is handled before the check for a Task, so the user can go back while the Task is
    // still being read. The screen returned to is the one openTask stored in from.
    if (name == "esc" || name == "backspace" || name == "left") {
        current = from;
        return {};
    }
    if (!task) return {};
    const std::string identifier = task->identifier;
    const std::string path = "tasks/" + api::PathEscape(identifier);
    // The client, path and identifier are captured by value below, because the prompt is submitted
    // and the job runs later, when a reload may have replaced task.
    api::Client api = client;
    tui* self = this;
    static const std::string actionKeys[] = {"s", "t", "a", "m", "<", ">", ",", "."};
    for (const auto& actionKey : actionKeys)
        if (name == actionKey) return taskAction(name, *task, taskProject ? &*taskProject : nullptr);
    if (name == "u") {
        // Works in two stages: the outer function runs when the prompt is submitted, the inner one
        // as act's job. Passing false makes promptKey turn down empty text before either runs.
        ask("Human Update on " + identifier, false, [self, api, path, identifier](const std::string& text) {
            return self->act([api, path, identifier, text](const api::Context& run) {
                api.Post(run, path + "/human_updates", nlohmann::json{{"kind", "progress"}, {"body", text}});
                return "Reported progress on " + identifier + ", as human-reported.";
            });
        });
        return {};
    }
    if (name == "b") {
        ask("What blocks " + identifier, false, [self, api, path, identifier](const std::string& text) {
            return self->act([api, path, identifier, text](const api::Context& run) {
                api.Post(run, path + "/blockers", nlohmann::json{{"description", text}});
                return "Blocker raised on " + identifier + ".";
            });
        });
        return {};
    }
    if (name == "Q") {
        // The Project is copied for the same reason as the path; the pointer handed to question
        // refers to the lambda's own copy.
        std::optional<api::Project> inProject = taskProject;
        ask("Ask on " + identifier + " (start with @Name to put it to someone)", false,
            [self, api, path, identifier, inProject](const std::string& text) {
                return self->act([self, api, path, identifier, inProject, text](const api::Context& run) {
                    const nlohmann::json body = self->question(run, inProject ? &*inProject : nullptr, text);
                    api.Post(run, path + "/questions", body);
                    return "Asked on " + identifier + ".";
                });
            });
        return {};
    }
    if (name == "A") {
        // The open questions are copied, so a menu position still means the same question if a
        // reload replaces the Task while the menu is open.
        std::vector<api::Question> open;
        for (const auto& asked : task->questions)
            if (asked.status == "open") open.push_back(asked);
        if (open.empty()) {
            notice = identifier + " has no open questions.";
            noticeTone.clear();
            return {};
        }
        // Shared by the single-question case and the menu. It opens a prompt and returns an empty
        // command; the request starts when that prompt is submitted.
        auto answer = [self, api, path, identifier](std::int64_t questionID) {
            self->ask(ui::Sprintf("Answer to question %d", questionID), false,
                      [self, api, path, identifier, questionID](const std::string& text) {
                          return self->act([api, path, identifier, questionID, text](const api::Context& run) {
                              api.Post(run, ui::Sprintf("%s/questions/%d/answers", path, questionID),
                                       nlohmann::json{{"body", text}});
                              return ui::Sprintf("Answered question %d on %s.", questionID, identifier);
                          });
                      });
            return Cmd{};
        };
        if (open.size() == 1) return answer(open.front().id);
        cli::menu opened;
        opened.title = "Answer which question";
        for (const auto& asked : open)
            opened.options.push_back(ui::Truncate(ui::Sprintf("Question %d: %s", asked.id, asked.body), 60));
        // Options were added in the order of open, so the chosen position indexes it directly.
        opened.choose = [open, answer](int i) -> Cmd {
            if (i < 0 || i >= static_cast<int>(open.size())) return {};
            return answer(open[static_cast<std::size_t>(i)].id);
        };
        menu = std::move(opened);
        return {};
    }
    if (name == "j") taskView.LineDown(1);
    else if (name == "k") taskView.LineUp(1);
    else if (name == "G" || name == "end") taskView.GotoBottom();
    else if (name == "g" || name == "home") taskView.GotoTop();
    else taskView.Update(message);
    return {};
}

} // namespace kestrove::cli
