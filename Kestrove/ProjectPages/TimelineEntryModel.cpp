/*
 * Turns a timeline entry's records into plain values that say what to show, without touching a
 * widget. timelineEntryLook gathers a whole entry from the smaller functions for its tag, clock,
 * steps and sharing controls, and smallFixesLook does the same for a day's short rows. Both kinds
 * of sharing control go through shareLook, and differ in the form they offer before sharing and in
 * whether viewers are named. The results compare by value, so a caller can tell what changed
 * between two of them.
 */
#include "Kestrove/ProjectPages/TimelineEntryModel.h"

#include "Kestrove/ProjectPages/TimelineEntryView.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Copy/CopyTimelineEntries.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

#include <algorithm>
#include <set>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace Share = Copy::Concourse::Share;
namespace T = Copy::Timeline;

// The copy decides whether a status has a tag at all. One that has none ends here, and any tagged
// status other than inReview takes the attention colour.
std::optional<StatusTagLook> statusTagLook(TimelineEntry::Status status)
{
    auto text = T::statusTag(status);
    if (!text) return std::nullopt;
    return StatusTagLook{std::move(*text), status == TimelineEntry::Status::inReview ? P::accentInk : P::attention};
}

// completedAt serves both cases: the moment the entry has been waiting since while in Review, and
// its clock time otherwise.
std::string timelineClockText(const TimelineEntry& entry, const platform::Calendar& calendar,
                              TimeReference reference, std::string_view locale)
{
    if (entry.isInReview()) return T::since(entry.completedAt, calendar, reference, locale);
    return T::clockTime(entry.completedAt, calendar, reference, locale);
}

namespace {

// Many entries carry the same words, so the identifier tells them apart when heard: "Review" and
// "AB-12" give "Review AB-12".
std::string spoken(std::string_view words, std::string_view identifier)
{
    return std::string(words) + " " + std::string(identifier);
}

// The marker while the share is on with a date; otherwise `otherwise`.
TimelineShareLook shareLook(const TimelineShare& share, const TimelineSharing& sharing, std::string_view identifier,
                            bool stopping, TimelineShareForm otherwise)
{
    TimelineShareLook look;
    look.client = sharing.client.companyName;
    // Both are needed: a share marked as shared but without a date still gets the offer to share,
    // since the marker has no time to show.
    if (share.shared && share.sharedAt) {
        look.form = TimelineShareForm::marker;
        look.sharedAt = *share.sharedAt;
        look.stopBusy = stopping;
        look.title = std::string(Share::stopSharing);
    } else {
        look.form = otherwise;
        look.title = otherwise == TimelineShareForm::shareButton ? Share::shareWith(look.client)
                                                                  : std::string(Share::shareAsMaintenance);
        // Only the button can be primary, and only when someone asked for the entry. A maintenance
        // link stays plain even then.
        look.primary = otherwise == TimelineShareForm::shareButton && share.wasAskedFor();
    }
    look.spokenTitle = spoken(look.title, identifier);
    return look;
}

} // namespace

TimelineShareLook entryShareLook(const TimelineShare& share, const TimelineSharing& sharing,
                                 std::string_view identifier, bool stopping)
{
    auto look = shareLook(share, sharing, identifier, stopping, TimelineShareForm::shareButton);
    // Left unset on the button form, so seenBy carries a value only beside the marker.
    if (look.form == TimelineShareForm::marker) look.seenBy = share.seenBy;
    return look;
}

TimelineShareLook smallFixShareLook(const TimelineShare& share, const TimelineSharing& sharing,
                                    std::string_view identifier, bool stopping)
{
    return shareLook(share, sharing, identifier, stopping, TimelineShareForm::maintenanceLink);
}

TimelineFactLook timelineFactLook(const std::string& fact)
{
    TimelineFactLook look;
    // An ordinary fact goes wholly into rest. A warning of two sentences puts the first in lead
    // and the second in rest, and a warning that does not split is all lead.
    look.warning = T::soundsUnchecked(fact);
    if (!look.warning) {
        look.rest = fact;
    } else if (auto split = T::firstSentence(fact)) {
        look.lead = std::move(split->first);
        look.rest = std::move(split->second);
    } else {
        look.lead = fact;
    }
    return look;
}

HowToTryLook howToTryLook(const TimelineShare& share)
{
    HowToTryLook look;
    look.spokenNote = Share::writtenNote(share.wording == ConcourseShareWording::person);
    look.note = look.spokenNote + " \u00B7";
    look.steps = share.steps;
    // Runs parallel to steps, index by index: three steps give "1.", "2." and "3.".
    for (std::size_t i = 0; i < share.steps.size(); ++i) look.numbers.push_back(std::to_string(i + 1) + ".");
    // An empty address counts as none, so the box never has to tell the two apart.
    if (share.tryUrl && !share.tryUrl->empty()) look.address = share.tryUrl;
    return look;
}

TimelineEntryLook timelineEntryLook(const TimelineEntryInputs& inputs, bool stopping, std::string_view locale)
{
    const TimelineEntry& entry = inputs.entry;
    TimelineEntryLook look;
    look.tag = statusTagLook(entry.status);
    look.clock = timelineClockText(entry, inputs.calendar, inputs.reference, locale);
    look.waitsOnYou = entry.reviewWaitsOnYou;
    look.reviewSpoken = spoken(T::review, entry.identifier);
    look.headline = entry.headline;
    look.headlineOpensTask = entry.credit.has_value();
    look.openTaskSpoken = spoken(T::openTask, entry.identifier);
    look.writing = entry.writing;
    look.body = entry.body;
    // A picture wins when an entry has both a picture and code.
    look.visual = entry.picture ? TimelineVisual::picture : entry.code ? TimelineVisual::code : TimelineVisual::none;
    look.worthKnowing = entry.worthKnowing;
    // Needs no credit, unlike the sharing controls below: an uncredited entry can still show its
    // steps.
    if (inputs.sharing && entry.share && !entry.share->steps.empty()) look.howToTry = howToTryLook(*entry.share);
    if (entry.credit) {
        look.showsCredit = true;
        const auto& people = entry.credit->people;
        // The smaller of the two counts keeps the range inside the list: two people give two
        // avatars, five give the first three. The names below are still made from all the people.
        look.avatars.assign(people.begin(), people.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                                 people.size(), 3)));
        look.creditNames = T::creditNames(people);
        look.creditRecord = T::metaLine(entry.identifier, entry.credit->pullRequest);
        if (entry.share && entry.share->wasAskedFor())
            look.creditRecord += " \u00B7 " + Share::askedForIt(*entry.share->askedBy);
        // Stands inside the credit branch, so an entry without credit has no sharing controls even
        // when it has a share.
        if (inputs.sharing && entry.share)
            look.share = entryShareLook(*entry.share, *inputs.sharing, entry.identifier, stopping);
    }
    return look;
}

SmallFixesLook smallFixesLook(const std::vector<TimelineEntry>& entries,
                              const std::optional<TimelineSharing>& sharing,
                              const std::set<std::int64_t>& stopping)
{
    SmallFixesLook look;
    look.heading = T::smallFixes(static_cast<std::int64_t>(entries.size()), true);
    for (const TimelineEntry& entry : entries) {
        SmallFixRowLook row;
        row.taskId = entry.taskId;
        row.headline = entry.headline;
        row.identifier = entry.identifier;
        row.opensTask = entry.credit.has_value();
        row.help = spoken(T::openTask, entry.identifier);
        if (sharing && entry.share) {
            // Each row looks up its own Task, so one running request makes only that row busy.
            row.share = smallFixShareLook(*entry.share, *sharing, entry.identifier, stopping.contains(entry.taskId));
        }
        look.rows.push_back(std::move(row));
    }
    return look;
}

} // namespace kestrove::app
