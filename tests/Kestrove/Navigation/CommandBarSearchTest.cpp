#include "Kestrove/Navigation/CommandBarSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

using app::CommandBarCommand;

CommandBarCommand barEntry(std::string id, std::string section, std::string title,
                           std::optional<std::string> subtitle = std::nullopt,
                           std::optional<std::string> identifier = std::nullopt)
{
    CommandBarCommand command;
    command.id = std::move(id);
    command.section = std::move(section);
    command.title = std::move(title);
    command.subtitle = std::move(subtitle);
    command.identifier = std::move(identifier);
    command.symbol = "circle";
    return command;
}

std::vector<std::string> rankedIds(const std::vector<CommandBarCommand>& commands)
{
    std::vector<std::string> ids;
    for (const auto& command : commands) ids.push_back(command.id);
    return ids;
}

// Go-to entries and Projects, then Tasks, then actions, as the catalogue orders them.
std::vector<CommandBarCommand> searchCatalogue()
{
    return {
        barEntry("go-brief", "Go to", "Daily brief"),
        barEntry("go-overview", "Go to", "Dashboard"),
        barEntry("go-decisions", "Go to", "Waiting on you", "3 items"),
        barEntry("project-1", "Go to", "Kestrel Vista", "KV"),
        barEntry("project-2", "Go to", "Harbour", "HB"),
        barEntry("task-10", "Tasks", "Keyboard shortcuts for items", "Ready", "KV-10"),
        barEntry("task-11", "Tasks", "Line items on invoices", "Backlog", "HB-11"),
        barEntry("task-12", "Tasks", "Kv migration", "Doing", "HB-12"),
        barEntry("task-13", "Tasks", "Tidy the kv store", "Done", "HB-13"),
        barEntry("refresh", "Actions", "Refresh", "Ctrl+R"),
        barEntry("appearance", "Actions", "Use dark appearance"),
    };
}

TEST(CommandBarSearch, RanksIdentifierThenTitlePrefixThenContainsThenSubtitle)
{
    const std::vector<std::string> idle{"go-brief", "go-overview", "go-decisions", "project-1", "project-2",
                                        "refresh",  "appearance",  "task-10",      "task-11",   "task-12",
                                        "task-13"};
    const struct {
        const char* query;
        std::vector<std::string> ids;
    } cases[] = {
        {"", idle},
        // Blanks and tabs alone are no query.
        {"  \t ", idle},
        {"kv", {"task-10", "task-12", "task-13", "project-1"}},
        {" KV\t", {"task-10", "task-12", "task-13", "project-1"}},
        // A subtitle match comes after every title that holds the word.
        {"items", {"task-10", "task-11", "go-decisions"}},
        {"da", {"go-brief", "go-overview", "appearance"}},
        {"ctrl", {"refresh"}},
        {"brief", {"go-brief"}},
        // A line break is not trimmed, and nothing holds one.
        {"\nkv", {}},
        {"kv\n", {}},
        // Characters match only in order, and neither id nor section is searched.
        {"vk", {}},
        {"go-", {}},
        {"actions", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rankedIds(app::rankCommandBarEntries(searchCatalogue(), c.query)), c.ids) << '"' << c.query << '"';
}

TEST(CommandBarSearch, CapsTasksWithoutAQueryAndMatchesWithOne)
{
    std::vector<CommandBarCommand> catalogue{barEntry("go-overview", "Go to", "Dashboard")};
    for (int i = 0; i < 50; ++i)
        catalogue.push_back(barEntry("task-" + std::to_string(i), "Tasks", "Task number " + std::to_string(i)));
    catalogue.push_back(barEntry("refresh", "Actions", "Refresh"));

    // No query: everything but Tasks in order, then the first eight Tasks.
    const auto idle = rankedIds(app::rankCommandBarEntries(catalogue, ""));
    std::vector<std::string> expected{"go-overview", "refresh"};
    for (int i = 0; i < 8; ++i) expected.push_back("task-" + std::to_string(i));
    EXPECT_EQ(idle, expected);

    // Fifty equal matches: the first forty, in catalogue order.
    const auto matched = rankedIds(app::rankCommandBarEntries(catalogue, "task number"));
    ASSERT_EQ(matched.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(matched[static_cast<std::size_t>(i)], "task-" + std::to_string(i));

    // The cap applies after ranking: the last entry of the catalogue, matched by its identifier, leads.
    catalogue.push_back(barEntry("late", "Tasks", "Late one", std::nullopt, "Task number 99"));
    const auto ranked = rankedIds(app::rankCommandBarEntries(catalogue, "task number"));
    ASSERT_EQ(ranked.size(), 40u);
    EXPECT_EQ(ranked.front(), "late");
    EXPECT_EQ(ranked.back(), "task-38");
}

TEST(CommandBarSearch, SectionHeadersRecurWhenRanksInterleaveSections)
{
    const std::vector<CommandBarCommand> catalogue{
        barEntry("alpha", "Go to", "Alpha"),
        barEntry("beta", "Go to", "Beta alpha"),
        barEntry("alpine", "Tasks", "Alpine", std::nullopt, "AL-1"),
        barEntry("gamma", "Actions", "Gamma"),
    };
    const auto ranked = app::rankCommandBarEntries(catalogue, "alp");
    // Go to, Tasks, then Go to again.
    ASSERT_EQ(rankedIds(ranked), (std::vector<std::string>{"alpha", "alpine", "beta"}));
    std::vector<bool> heads;
    for (std::size_t i = 0; i < ranked.size(); ++i) heads.push_back(app::headsCommandBarSection(ranked, i));
    EXPECT_EQ(heads, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(app::headsCommandBarSection(ranked, 3));

    const auto idle = app::rankCommandBarEntries(catalogue, "");
    heads.clear();
    for (std::size_t i = 0; i < idle.size(); ++i) heads.push_back(app::headsCommandBarSection(idle, i));
    // Go to, Go to, Actions, then the Tasks moved to the end.
    EXPECT_EQ(rankedIds(idle), (std::vector<std::string>{"alpha", "beta", "gamma", "alpine"}));
    EXPECT_EQ(heads, (std::vector<bool>{true, false, true, true}));
}

} // namespace
} // namespace kestrove::test
