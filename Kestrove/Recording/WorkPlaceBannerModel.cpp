/*
 * Chooses the banner for a Project page and turns it into texts, colours and a flag for its
 * buttons. shownWorkBanner() decides whether there is a banner; workPlaceBannerFace() then gives
 * it words. Both work from their arguments alone and keep no state.
 */
#include "Kestrove/Recording/WorkPlaceBannerModel.h"

#include "Kestrove/Recording/RecordingLook.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "Platform/DateFormatting.h"

namespace kestrove::app {

namespace RCol = RecordingColor;
namespace WP = Copy::WorkPlace;

std::optional<WorkBanner> shownWorkBanner(const ProjectDetail& project, const MacRecording& memory,
                                          const ArrivalMemory& arrivals, bool asks)
{
    auto banner = WorkBanner::of(project, memory, arrivals.waiting, arrivals.celebrated);
    // Only the question depends on `asks`: a first arrival or the note about this computer still
    // comes through when it is false.
    if (banner && std::holds_alternative<WorkBanner::Ask>(banner->value) && !asks) return std::nullopt;
    return banner;
}

WorkPlaceBannerFace workPlaceBannerFace(const WorkBanner& banner, std::string_view projectName)
{
    WorkPlaceBannerFace face;
    if (const auto* ask = std::get_if<WorkBanner::Ask>(&banner.value)) {
        face.question = true;
        // At 0 the count stays unset and its label empty, so a caller tests face.count before
        // drawing either.
        if (ask->unrecorded >= 1) {
            face.count = platform::formatNumber(static_cast<double>(ask->unrecorded), platform::userLocale());
            face.countLabel = WP::noCodeCount(static_cast<int>(ask->unrecorded));
        }
        face.title = WP::notBeingRecorded(projectName);
        face.titleColour = RCol::ink;
        std::optional<std::string_view> lead;
        if (ask->leadName) lead = *ask->leadName;
        // Whoever can answer gets the offer to link and the buttons; anyone else reads about the
        // lead, with `lead` empty when no name is known.
        face.detail = ask->canAnswer ? std::string(WP::linkFromToday) : WP::leadCanLink(lead);
        face.buttons = ask->canAnswer;
    } else if (const auto* arrival = std::get_if<WorkBanner::FirstArrival>(&banner.value)) {
        face.title = WP::firstLanded(arrival->push);
        face.titleColour = RCol::green;
        std::optional<std::string_view> task;
        if (arrival->task) task = *arrival->task;
        face.detail = WP::seeThemOn(task);
    } else {
        face.title = WP::thisMacNotRecording(projectName);
        face.titleColour = RCol::ink;
        face.detail = std::string(WP::pushesDontReach);
        face.buttons = true;
    }
    return face;
}

} // namespace kestrove::app
