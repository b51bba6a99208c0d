#pragma once

// The review run's operations on the app model: each reads the model's session, changes a copy
// and stores it back as one change. Approving, sending back and taking back queue their server
// actions one behind the other on the model (reviewRunQueue), so they reach the server in the
// order they were taken; a result changes the run only while the run that queued it is shown.

#include "KestroveKit/Records/Inbox.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Time.h"

class QLoggingCategory;

namespace kestrove {
struct ReviewRun;
}

namespace kestrove::app {

class AppModel;
struct ReviewRunSession;

// "inc.tovra.kestrove.review-run-finish": one info line each time a run's finish is considered
// and each time a key or click stops a playing one.
const QLoggingCategory& reviewRunFinishLog();

// From the Decisions view: the items in their own order; an empty list does nothing at all.
void startReviewRunInOrder(AppModel& model, std::vector<InboxItem> items);
// What will still wait on the user once the run's verdicts reached the server; never below 0.
std::int64_t reviewRunStillWaits(const AppModel& model, const ReviewRun& run);
// "Skip for now".
void skipReviewRunStop(AppModel& model);
// "Leave the run": the Decisions view then focuses the item the run stood on, if it still waits.
void leaveReviewRun(AppModel& model);
// "Open the Task" of the current item, when it names one.
void openReviewRunTask(AppModel& model);
// The Inbox changed under the run: items answered elsewhere settle their stops, items that came
// back reopen them (or skip them, when the run has passed them).
void reconcileReviewRun(AppModel& model, const std::set<std::string>& left, const std::set<std::string>& arrived);
// On a copy about to be stored: starts the finish once no stop is open, and logs why.
void finishReviewRunIfDone(ReviewRunSession& session, std::string_view reason, const AppModel& model);
// True when a playing finish was stopped.
bool interruptReviewRunFinish(AppModel& model);
// Ends the playing that started at `startedAt` only, so a later one survives.
void endReviewRunFinish(AppModel& model, platform::Instant startedAt);

// Approve (or send back) the current stop; true when the verdict was taken.
bool decideReviewRunStop(AppModel& model, bool sendBack);
// "Undo the last one".
void takeBackReviewRunStop(AppModel& model);

} // namespace kestrove::app
