/*
 * Both choices depend on their arguments alone, so the pane can repeat them at every refresh.
 */
#include "Kestrove/ClientPortal/ClientSettingsPaneModel.h"

#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Records/CompanyConcourse.h"

namespace kestrove::app {

ClientPaneFace clientPaneFace(const ProjectConcourse* record, bool read)
{
    // A record wins over `read`: one already held shows its face even while the host's load runs.
    // Without one, true gives notLoaded and false gives nothing.
    if (record) return record->concourseOn ? ClientPaneFace::form : ClientPaneFace::concourseOff;
    return read ? ClientPaneFace::notLoaded : ClientPaneFace::nothing;
}

ConcourseOffNoticeFace concourseOffNoticeFace(const std::optional<CompanyRef>& company)
{
    ConcourseOffNoticeFace face;
    face.title = Copy::Concourse::Client::offFor(company ? company->name : std::string());
    face.opensSettings = company && company->role == CompanyRole::admin;
    return face;
}

} // namespace kestrove::app
