/*
 * Turns the brief, settings, clock and motion preferences into plain values that say what the page
 * shows and does. dailyBriefPage picks one of three states first, then fills the fields that
 * differ from the struct's defaults, calling briefSections and briefEndText when there is a brief.
 * The arrival functions stand apart: one decides what an appearance starts, one whether a load
 * brought counts to show, one which frame a running arrival is at. Nothing is kept between calls,
 * and the time is passed in.
 */
#include "Kestrove/Brief/DailyBriefModel.h"

#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Design/MorningArrivalRun.h"
#include "Platform/DateFormatting.h"

namespace kestrove::app {

BriefPageState briefPageState(bool hasBrief, bool briefUnavailable)
{
    // A brief in hand wins over the unavailable flag, so it stays on show even when both are set.
    if (hasBrief) return BriefPageState::brief;
    return briefUnavailable ? BriefPageState::unavailable : BriefPageState::loading;
}

std::vector<NumberedBriefSection> briefSections(const DailyBrief& brief)
{
    // The array's order is the page's order. Moved and waiting go by their counts, the others by
    // whether their lists hold items.
    const std::pair<BriefSection, bool> candidates[] = {
        {BriefSection::moved, brief.moved.count > 0},
        {BriefSection::waiting, brief.waiting.count > 0},
        {BriefSection::due, !brief.dueItems().empty()},
        {BriefSection::stuck, !brief.stuck.empty()},
        {BriefSection::next, !brief.next.empty()},
    };
    std::vector<NumberedBriefSection> kept;
    // The number is taken from the size before the push, so skipped sections leave no gap: with
    // only due and next filled, due is 1 and next is 2.
    for (const auto& [section, hasSomething] : candidates)
        if (hasSomething) kept.push_back({static_cast<int>(kept.size()) + 1, section});
    return kept;
}

std::string briefEndText(const DailyBrief& brief, const std::optional<BriefSettings>& settings,
                         const std::optional<CompanyRef>& company, platform::Instant now,
                         const platform::Calendar& reference, const platform::Calendar& current)
{
    // The two sentences use different calendars: `reference` for the time since, `current` for the
    // next brief. Swapping them could name the wrong day or hour.
    std::string text = Copy::Brief::thatIsEverything(brief.since, reference);
    if (!settings) return text;
    if (const auto next = settings->nextEmailAt(company))
        text += " " + Copy::Brief::nextBriefLine(*next, now, settings->quiet, current);
    return text;
}

DailyBriefPage dailyBriefPage(const DailyBriefInputs& inputs)
{
    DailyBriefPage page;
    page.state = briefPageState(inputs.brief.has_value(), inputs.briefUnavailable);
    switch (page.state) {
    case BriefPageState::loading:
        page.title = std::string(Copy::Brief::dailyBrief);
        page.statement = std::string(Copy::Brief::loading);
        break;
    case BriefPageState::brief: {
        // This state is chosen only when the optional holds a value, so the dereference needs no
        // check of its own.
        const auto& brief = *inputs.brief;
        page.title = Copy::Brief::movedSince(brief.moved.count, brief.since, brief.generatedAt, inputs.reference);
        // The number of listed decisions and the waiting count are passed separately; neither is
        // derived from the other.
        page.statement = Copy::Brief::waitingAndStuck(static_cast<std::int64_t>(brief.waiting.decisions.size()),
                                                      brief.waiting.count,
                                                      static_cast<std::int64_t>(brief.stuck.size()));
        page.note = Copy::Brief::header(brief.generatedAt, brief.since, inputs.reference);
        page.sections = briefSections(brief);
        // The legend fills in only when no section has anything to show.
        page.legend = page.sections.empty();
        page.weekSign = true;
        page.endText = briefEndText(brief, inputs.settings, inputs.company, inputs.now, inputs.reference,
                                    inputs.current);
        page.settingsLink = inputs.settings.has_value();
        break;
    }
    case BriefPageState::unavailable:
        page.title = std::string(Copy::Brief::noBriefYet);
        page.statement = std::string(Copy::Brief::arrivesWithUpdate);
        // The date is today's by the computer's calendar, since there is no brief whose making
        // could be written here.
        page.note = platform::formatDateSkeleton(inputs.now, "EEEdMMM", inputs.locale, inputs.current.identifier()) +
                    " \u00B7 " + std::string(Copy::Brief::serverUpdateNeeded);
        page.followsArrival = false;
        page.legend = true;
        page.endText = std::string(Copy::Brief::dashboardMeanwhile);
        page.dashboardButton = true;
        page.movementBottom = 44;
        break;
    }
    return page;
}

BriefAppearance briefAppearance(const std::optional<std::string>& dueDay, bool sheetShown, bool reduceMotion,
                                bool flapMotion)
{
    BriefAppearance appearance;
    // Under a sheet the arrival stays due for the next appearance.
    if (!dueDay || sheetShown) return appearance;
    // The day is marked for the fade as well as for the full arrival, so with reduced motion it
    // still counts as arrived. From here exactly one of fadeIn and beginArrival is set; on the
    // early return neither is.
    appearance.markArrived = true;
    appearance.arrivalDay = dueDay;
    if (reduceMotion || !flapMotion)
        appearance.fadeIn = true;
    else
        appearance.beginArrival = true;
    return appearance;
}

std::optional<std::vector<std::int64_t>> briefArrivalCounts(const std::optional<platform::Instant>& before,
                                                            const std::optional<DailyBrief>& after)
{
    // The test is for a different generatedAt, not a later one. With nothing held before, a brief
    // that loads gives its counts; the same brief loaded again gives none.
    if (!after || (before && *before == after->generatedAt)) return std::nullopt;
    const auto& counts = after->moved.stageCounts;
    // The counts are positional, so whoever reads them relies on this stage order.
    return std::vector<std::int64_t>{counts.backlog, counts.ready, counts.inProgress, counts.review, counts.complete};
}

std::optional<MorningArrival::Frame> briefArrivalFrame(const MorningArrivalRun& run, const MorningArrival& arrival,
                                                       platform::Instant now)
{
    // The run yields a clock only while it plays; its two elapsed times then place the frame along
    // the arrival's stops.
    const auto clock = run.clock(now);
    if (!clock) return std::nullopt;
    return MorningArrival::frame(arrival.stops, clock->sinceDeparture, clock->sinceOpening);
}

} // namespace kestrove::app
