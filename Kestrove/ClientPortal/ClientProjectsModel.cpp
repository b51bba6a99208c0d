/*
 * Works out what one row shows from the Project's record, the store's Projects and a switch change
 * still being sent, as a plain value that two calls can be compared by.
 */
#include "Kestrove/ClientPortal/ClientProjectsModel.h"

#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyConcoursePreview.h"

namespace kestrove::app {

namespace C = Copy::Concourse;

ClientProjectFace clientProjectFace(const ConcourseProject& project, const std::vector<ProjectSummary>& projects,
                                    const std::optional<bool>& sending)
{
    ClientProjectFace face;
    for (const auto& summary : projects)
        if (summary.id == project.id) {
            face.route = summary.routeColour;
            break;
        }
    face.name = project.name;
    const std::string client = project.clientCompanyName.value_or("");
    face.client = C::clientCell(client, project.open, project.clientPeopleCount);
    face.clientDimmed = !project.open;
    const std::int64_t waiting = project.requestsToRead.value_or(0);
    face.waiting = C::requestsToRead(waiting);
    face.waitingHighlighted = waiting > 0;
    // The value being sent wins over the record: with a closed Project and true on its way, the
    // switch shows open and busy while clientDimmed, read from the record, stays true.
    face.open = sending.value_or(project.open);
    face.switchBusy = sending.has_value();
    face.switchLabel = C::Client::openTo(project.name, client);
    return face;
}

} // namespace kestrove::app
