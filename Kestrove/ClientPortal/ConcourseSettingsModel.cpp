/*
 * Holds the pane's decisions as plain functions from records and typed text to states, words and
 * changes, without touching a widget or the store. concoursePaneState() picks the state that
 * concourseNotice() puts into words, and turnOnFace() works out what turnOnChange() sends. The
 * preview functions fall back to saved or sample values where nothing usable is given.
 */
#include "Kestrove/ClientPortal/ConcourseSettingsModel.h"

#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Records/ConcourseColour.h"
#include "Platform/Text.h"

namespace kestrove::app {

namespace C = Copy::Concourse;

ConcoursePaneState concoursePaneState(const std::optional<CompanyRef>& company,
                                      const std::optional<CompanyConcourse>& concourse, bool unavailable)
{
    // Tested first, so someone who is not an admin gets this state even when a record is at hand.
    if (!company || company->role != CompanyRole::admin) return ConcoursePaneState::notForThisUser;
    // `unavailable` counts only while there is no record; one already held stays on show.
    if (!concourse) return unavailable ? ConcoursePaneState::unavailable : ConcoursePaneState::loading;
    return concourse->on ? ConcoursePaneState::pageOn : ConcoursePaneState::pageOff;
}

std::optional<std::string> concourseNotice(ConcoursePaneState state)
{
    switch (state) {
    case ConcoursePaneState::notForThisUser: return std::string(C::setUpByAdmin);
    case ConcoursePaneState::loading: return std::string(Copy::Brief::loading);
    case ConcoursePaneState::unavailable: return std::string(C::serverHasNoConcourse);
    case ConcoursePaneState::pageOff:
    case ConcoursePaneState::pageOn: break;
    }
    return std::nullopt;
}

bool concourseCanLoad(AppPhase phase, const std::optional<CompanyRef>& company)
{
    return phase == AppPhase::workspace && company && company->role == CompanyRole::admin;
}

ConcourseHeaderFace concourseHeaderFace(const std::string& companyName, const CompanyConcourse& concourse)
{
    ConcourseHeaderFace face;
    face.label = C::pageTitle(companyName);
    face.title = C::headerLine(concourse.on, concourse.brand.name);
    face.statement = C::statusLine(concourse.on, concourse.brand.ready, concourse.openProjectCount(),
                                   static_cast<std::int64_t>(concourse.projects.size()));
    // Being on wins over readiness: a portal that is on reads as on even if its brand is not
    // ready.
    face.pill = std::string(concourse.on ? C::on : concourse.brand.ready ? C::off : C::notSetUp);
    face.dot = concourse.on;
    face.intro = !concourse.on;
    return face;
}

CaptionFace brandCaption(bool on)
{
    if (on) return {std::string(C::yourBrand), std::string(C::yourBrandDetail)};
    return {std::string(C::stepBrand), std::nullopt};
}

TurnOnFace turnOnFace(const ConcourseBrand& brand, const std::string& typedColour)
{
    const bool savedUsable = ConcourseColour::isReadable(brand.colour);
    const bool typedUsable = ConcourseColour::isReadable(typedColour);
    TurnOnFace face;
    const bool hasUsableColour = savedUsable || typedUsable;
    // A ready brand is enough by itself. Otherwise a logo is needed, plus a readable colour, saved
    // or typed: with a logo, no saved colour and a readable typed one, this is true and the typed
    // colour is sent along.
    face.canTurnOn = brand.ready || (brand.hasLogo() && hasUsableColour);
    face.note = C::brandMissing(brand.hasLogo(), hasUsableColour);
    if (typedUsable) {
        auto typed = ConcourseColour::normalized(typedColour);
        // Compared in normalized form, so another spelling of the saved colour is not sent again.
        if (typed != brand.colour) face.colourToSend = std::move(typed);
    }
    return face;
}

ConcourseBrandChange turnOnChange(const TurnOnFace& face)
{
    ConcourseBrandChange change;
    change.on = true;
    change.colour = face.colourToSend;
    return change;
}

std::string previewBrandName(const std::string& typedName, const std::string& companyName)
{
    std::string name = platform::trimmed(typedName);
    // A name of nothing but spaces trims to empty and shows the company's name.
    return name.empty() ? companyName : name;
}

std::optional<std::string> previewColour(const std::string& typedColour, const std::optional<std::string>& saved)
{
    // Readability is not asked for here, unlike in turnOnFace(). Text that does not normalize,
    // such as a half-typed colour, leaves the saved one in the drawing.
    if (auto typed = ConcourseColour::normalized(typedColour)) return typed;
    return saved;
}

std::string previewPlace(const std::vector<ConcourseProject>& projects)
{
    // The first project with a client name wins, open or not; the sample pair stands in when there
    // is none.
    for (const auto& project : projects)
        if (project.clientCompanyName && !project.clientCompanyName->empty())
            return C::Preview::clientAndProject(*project.clientCompanyName, project.shownName());
    return C::Preview::clientAndProject(C::Preview::sampleClient, C::Preview::sampleProject);
}

std::optional<std::int64_t> previewProject(const CompanyConcourse& concourse)
{
    if (!concourse.on) return std::nullopt;
    for (const auto& project : concourse.projects)
        if (project.open && project.clientPeopleCount > 0) return project.id;
    return std::nullopt;
}

RowPadding nameRowPadding(bool on)
{
    return on ? RowPadding{8, 8} : RowPadding{10, 12};
}

std::optional<std::string> nameRowCommit(const std::string& text, const std::string& saved)
{
    std::string trimmed = platform::trimmed(text);
    // No value means nothing to save, while an empty string is still a commit. With "North" saved,
    // " North " gives no value and "  " gives "".
    if (trimmed == saved) return std::nullopt;
    return trimmed;
}

std::optional<std::string> logoSizeRefusal(std::optional<std::uint64_t> size)
{
    // An unknown size is let through, and so is a file of exactly the maximum.
    if (size && *size > static_cast<std::uint64_t>(ConcourseLogo::maxBytes)) return std::string(C::logoRule);
    return std::nullopt;
}

RowPadding logoRowPadding(bool hasLogo, bool refused)
{
    if (!hasLogo) return {12, 12};
    return {10, refused ? 12.0 : 10.0};
}

std::string logoLetter(const std::string& name)
{
    const auto characters = platform::characters(name);
    // front() needs at least one character, so an empty name returns an empty string first.
    if (characters.empty()) return {};
    return platform::uppercased(characters.front());
}

} // namespace kestrove::app
