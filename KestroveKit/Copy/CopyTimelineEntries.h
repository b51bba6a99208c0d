#pragma once

#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Records/TimelineCredit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrove::platform {
class Calendar;
}

namespace kestrove::Copy::Timeline {

// The item that waits on the user, else the first.
std::optional<ComingNextItem> leadItem(const std::vector<ComingNextItem>& items);
std::string itemPhrase(const ComingNextItem& item);
// What else is coming besides the lead; nothing when it is alone.
std::optional<std::string> alsoLine(const ComingNextItem& lead, std::int64_t inReview, std::int64_t inProgress);
std::string comingNextSummary(std::int64_t inReview, std::int64_t inProgress);
std::string itemDetail(const ComingNextItem& item, Instant now);
std::string stageDuration(ComingNextItem::Stage stage, Instant since, Instant now);
std::string showAll(std::int64_t items);
std::string moreOnBoard(std::int64_t count);
std::optional<std::string> statusTag(TimelineEntry::Status status);
// Local times follow the user's locale, in the calendar's zone.
std::string since(Instant instant, const platform::Calendar& calendar, TimeReference reference);
std::string since(Instant instant, const platform::Calendar& calendar, TimeReference reference,
                  std::string_view userLocale);
std::string metaLine(std::string_view identifier, const std::optional<TimelinePullRequest>& pullRequest);
std::string creditNames(const std::vector<Person>& people);
// The text split after its first ". ": the first sentence with its full stop, and the rest.
std::optional<std::pair<std::string, std::string>> firstSentence(std::string_view text);
// Whether a fact reports that the work was not checked.
bool soundsUnchecked(std::string_view text);

} // namespace kestrove::Copy::Timeline
