#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectReference.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

struct PersonalWeekCompany {
    std::int64_t id = 0;
    std::string name;
};
KESTROVE_RECORD(PersonalWeekCompany, (id, name));

struct PersonalWeekCompleted {
    std::int64_t id = 0;
    std::string identifier;
    std::string title;
    ProjectReference project;
    CalendarDate completedOn;
};
KESTROVE_RECORD(PersonalWeekCompleted, (id, identifier, title, project, completedOn));

struct PersonalWeekMoved {
    std::int64_t id = 0;
    std::string identifier;
    std::string title;
    ProjectReference project;
    // The stage the Task moved to.
    Stage stage;
    CalendarDate movedOn;
};
KESTROVE_RECORD(PersonalWeekMoved, (id, identifier, title, project, stage, movedOn));

struct PersonalWeekCredits {
    std::vector<Person> people;
    bool reviewed = false;
    bool approved = false;
    bool answered = false;
};
KESTROVE_RECORD(PersonalWeekCredits, (people, reviewed, approved, answered));

// One person's working week in one company, as the week sign draws it.
struct PersonalWeek {
    using Company = PersonalWeekCompany;
    using Completed = PersonalWeekCompleted;
    using Moved = PersonalWeekMoved;
    using Credits = PersonalWeekCredits;

    CalendarDate from;
    CalendarDate to;
    // Today in the requested time zone.
    CalendarDate today;
    std::string timeZone;
    // 0 for the current week.
    std::int64_t weeksAgo = 0;
    // The first day of the earliest week there is to show.
    CalendarDate firstWeek;
    Person person;
    Company company;
    std::vector<Completed> completed;
    std::optional<std::int64_t> inReview;
    std::vector<Moved> movedForward;
    Credits credits;
    std::int64_t reviewedForOthers = 0;

    // The current week, on a Friday, with something completed: moves alone do not count.
    bool isFridayWithCompletions() const noexcept;
    bool hasEarlierWeek() const noexcept { return firstWeek < from; }
    bool hasLaterWeek() const noexcept { return weeksAgo > 0; }
    CalendarDate previousWeek() const noexcept { return from.addingDays(-7); }
    CalendarDate nextWeek() const noexcept { return from.addingDays(7); }
};
KESTROVE_RECORD(PersonalWeek, (from, to, today, timeZone, weeksAgo, firstWeek, person, company, completed, inReview,
                               movedForward, credits, reviewedForOthers));

KESTROVE_ENVELOPE(PersonalWeekEnvelope, week, PersonalWeek);

} // namespace kestrove
