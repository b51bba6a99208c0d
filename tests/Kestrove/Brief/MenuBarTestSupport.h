#pragma once

// Small fixtures of the menu-bar panel: agents at work, an overview that lists them and an inbox.

#include "KestroveKit/Records/AgentAtWork.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <string>
#include <vector>

namespace kestrove::test {

// The Task of "KV-<n>" has the id 100 + n.
inline AgentAtWork menuBarAgent(const std::string& identifier, const std::string& agent, AgentStepWord word,
                                const char* stepAt, std::string fact = "3 commits")
{
    AgentAtWork entry;
    entry.task.identifier = identifier;
    entry.task.id = 100 + std::stoll(identifier.substr(identifier.rfind('-') + 1));
    entry.task.title = "Task " + identifier;
    entry.agent = agent;
    entry.step = AgentStep{word, std::move(fact), at(stepAt)};
    return entry;
}

inline Overview menuBarOverview(std::vector<AgentAtWork> agents)
{
    Overview overview;
    overview.generatedAt = at("2026-03-05T09:59:00Z");
    overview.board = Board{3, 1, 2, 0, 2};
    overview.yourAgents = std::move(agents);
    return overview;
}

// `count` items "item-1" …; the second is a decision request, the others reviews of Tasks.
inline Inbox menuBarInbox(std::size_t count)
{
    const char* titles[] = {"KV-18 Record work from the pushes to git", "Keep screenshots after a request closes?",
                            "KV-21 Nightly export of the board", "KV-30 Retry uploads on a flaky network"};
    Inbox inbox;
    for (std::size_t i = 0; i < count; ++i) {
        InboxItem item;
        item.key = "item-" + std::to_string(i + 1);
        item.kind = i == 1 ? InboxKind::decisionRequest : InboxKind::review;
        item.title = titles[i % std::size(titles)];
        item.actionLabel = i == 1 ? "Decide" : "Review";
        item.project.id = 1;
        if (i != 1) item.task = TaskReference{static_cast<std::int64_t>(200 + i), "KV-" + std::to_string(18 + i), item.title};
        inbox.items.push_back(item);
    }
    return inbox;
}

} // namespace kestrove::test
