#pragma once

// Tasks on their way to a timeline, as the strip's tests and galleries give them.

#include "KestroveKit/Records/ProjectTimeline.h"

#include <cstdint>
#include <string>

namespace kestrove::test {

// "Task <id>", identified "KV-<id>", with no person and no time in its stage.
inline ComingNextItem comingNextItem(std::int64_t id, ComingNextItem::Stage stage, bool reviewWaits = false,
                                     bool question = false)
{
    ComingNextItem made;
    made.taskId = id;
    made.identifier = "KV-" + std::to_string(id);
    made.title = "Task " + std::to_string(id);
    made.stage = stage;
    made.reviewWaitsOnYou = reviewWaits;
    made.questionForYou = question;
    return made;
}

} // namespace kestrove::test
