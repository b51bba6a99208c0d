#include "KestroveKit/Records/ProjectTimeline.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_set>

namespace kestrove {

namespace {

// The entry as the server writes it, before the fallbacks and clean-ups.
struct TimelineEntryWire {
    std::int64_t taskId = 0;
    std::string identifier;
    std::optional<Instant> completedAt;
    // Read only when the keys before them leave the answer open.
    JSONValue inReviewSince;
    std::optional<std::string> status;
    JSONValue inReview;
    std::optional<bool> reviewWaitsOnYou;
    std::optional<bool> small;
    std::string headline;
    std::optional<std::string> body;
    std::optional<bool> written;
    std::optional<bool> writing;
    std::optional<std::vector<std::string>> worthKnowing;
    std::optional<TimelinePicture> picture;
    std::optional<TimelineCredit> credit;
    std::optional<TimelineCode> code;
    std::optional<TimelineShare> share;
};
KESTROVE_RECORD(TimelineEntryWire, (taskId, identifier, completedAt, inReviewSince, status, inReview,
                                    reviewWaitsOnYou, small, headline, body, written, writing, worthKnowing,
                                    picture, credit, code, share));
KESTROVE_FIELD_RULES(TimelineEntryWire, {.field = "inReviewSince", .absentAsDefault = true},
                     {.field = "inReview", .absentAsDefault = true});

std::optional<std::string> withoutBlank(std::optional<std::string> text)
{
    if (text && isBlankText(*text))
        return std::nullopt;
    return text;
}

std::vector<std::string> withoutBlankItems(std::vector<std::string> items)
{
    std::erase_if(items, [](const std::string& item) { return isBlankText(item); });
    return items;
}

} // namespace

TimelineEntry::TimelineEntry(std::int64_t taskId, std::string identifier, Instant completedAt, Status status,
                             bool reviewWaitsOnYou, bool small, std::string headline,
                             std::optional<std::string> body, bool written, bool writing,
                             std::vector<std::string> worthKnowing, std::optional<TimelinePicture> picture,
                             std::optional<TimelineCredit> credit, std::optional<TimelineCode> code,
                             std::optional<TimelineShare> share)
    : taskId(taskId), identifier(std::move(identifier)), completedAt(completedAt), status(status),
      reviewWaitsOnYou(reviewWaitsOnYou), small(small), headline(std::move(headline)),
      body(withoutBlank(std::move(body))), written(written), writing(writing),
      worthKnowing(withoutBlankItems(std::move(worthKnowing))), picture(std::move(picture)),
      credit(std::move(credit)), code(std::move(code)), share(std::move(share))
{
}

bool operator==(const TimelineEntry& a, const TimelineEntry& b)
{
    return coding::fieldsEqual(&a, &b, coding::fieldTable<TimelineEntry>);
}

TimelineEntry JSONCoding<TimelineEntry>::decode(const JSONValue& value, const CodingPath& path)
{
    TimelineEntryWire wire = coding::decodeRecordValue<TimelineEntryWire>(value, path);
    Instant completedAt{};
    if (wire.completedAt) {
        completedAt = *wire.completedAt;
    } else {
        const CodingPath keyPath(path, "inReviewSince");
        if (wire.inReviewSince.isNull())
            coding::throwKeyNotFound(path, "inReviewSince");
        completedAt = decodeTimestamp(wire.inReviewSince, keyPath);
    }

    std::optional<TimelineEntry::Status> status;
    if (wire.status)
        status = fromRawValue<TimelineEntry::Status>(*wire.status);
    if (!status) {
        const CodingPath keyPath(path, "inReview");
        if (!wire.inReview.isNull() && coding::decodeBool(wire.inReview, keyPath))
            status = TimelineEntry::Status::inReview;
        else
            status = wire.completedAt ? TimelineEntry::Status::complete : TimelineEntry::Status::sentBack;
    }

    return TimelineEntry(wire.taskId, std::move(wire.identifier), completedAt,
                         *status, wire.reviewWaitsOnYou.value_or(false), wire.small.value_or(false),
                         std::move(wire.headline), std::move(wire.body), wire.written.value_or(false),
                         wire.writing.value_or(false), std::move(wire.worthKnowing).value_or(std::vector<std::string>{}),
                         std::move(wire.picture), std::move(wire.credit), std::move(wire.code), std::move(wire.share));
}

JSONValue JSONCoding<TimelineEntry>::encode(const TimelineEntry& entry)
{
    return coding::encodeFields(&entry, coding::fieldTable<TimelineEntry>);
}

void JSONCoding<TimelineEntry>::feedHash(Hasher& hasher, const TimelineEntry& entry)
{
    coding::feedFields(hasher, &entry, coding::fieldTable<TimelineEntry>);
}

bool ProjectTimeline::hasInReview() const
{
    return std::ranges::any_of(entries, [](const TimelineEntry& entry) { return entry.isInReview(); });
}

bool ProjectTimeline::isNew(const TimelineEntry& entry) const { return !readAt || entry.completedAt > *readAt; }

std::vector<Person> ProjectTimeline::creditedPeople() const
{
    std::vector<Person> people;
    std::unordered_set<std::int64_t> taken;
    for (const TimelineEntry& entry : entries) {
        if (!entry.credit)
            continue;
        for (const Person& person : entry.credit->people)
            if (taken.insert(person.id).second)
                people.push_back(person);
    }
    return people;
}

ProjectTimeline ProjectTimeline::appending(const ProjectTimeline& earlier) const
{
    std::unordered_set<std::int64_t> held;
    for (const TimelineEntry& entry : entries)
        held.insert(entry.taskId);

    ProjectTimeline result = *this;
    bool added = false;
    for (const TimelineEntry& entry : earlier.entries) {
        if (held.contains(entry.taskId))
            continue;
        result.entries.push_back(entry);
        added = true;
    }
    result.nextBefore = added ? earlier.nextBefore : std::nullopt;
    return result;
}

ProjectTimeline ProjectTimeline::merging(const ProjectTimeline& fresh) const
{
    std::unordered_set<std::int64_t> freshIds;
    for (const TimelineEntry& entry : fresh.entries)
        freshIds.insert(entry.taskId);

    std::vector<TimelineEntry> merged = fresh.entries;
    bool keptOlder = false;
    if (fresh.nextBefore && !fresh.entries.empty()) {
        const TimelineEntry& last = fresh.entries.back();
        for (const TimelineEntry& entry : entries) {
            if (freshIds.contains(entry.taskId))
                continue;
            const bool older = entry.completedAt < last.completedAt
                               || (entry.completedAt == last.completedAt && entry.taskId < last.taskId);
            if (older) {
                merged.push_back(entry);
                keptOlder = true;
            }
        }
    }

    // Newness by the held read time throughout.
    std::set<std::int64_t> newBefore;
    for (const TimelineEntry& entry : entries)
        if (isNew(entry))
            newBefore.insert(entry.taskId);
    std::set<std::int64_t> newAfter;
    for (const TimelineEntry& entry : merged)
        if (isNew(entry))
            newAfter.insert(entry.taskId);
    std::int64_t change = 0;
    for (std::int64_t id : newAfter)
        if (!newBefore.contains(id))
            ++change;
    for (std::int64_t id : newBefore)
        if (!newAfter.contains(id))
            --change;
    // The server's count may be anything; keep the sum in range.
    std::int64_t count = 0;
    if (__builtin_add_overflow(newCount, change, &count))
        count = change > 0 ? std::numeric_limits<std::int64_t>::max() : 0;

    ProjectTimeline result;
    result.generatedAt = fresh.generatedAt;
    result.readAt = readAt;
    result.newCount = std::max<std::int64_t>(count, 0);
    result.newInReviewCount = fresh.newInReviewCount;
    result.inProgressCount = fresh.inProgressCount;
    result.inReviewCount = fresh.inReviewCount;
    result.comingNext = fresh.comingNext;
    result.entries = std::move(merged);
    result.nextBefore = keptOlder ? nextBefore : fresh.nextBefore;
    result.client = fresh.client;
    return result;
}

} // namespace kestrove
