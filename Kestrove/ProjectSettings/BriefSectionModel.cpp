/*
 * Works out what the Brief section shows from the record, the right to manage and a task count,
 * without widgets, as a value that refresh() can compare with the last one.
 */
#include "Kestrove/ProjectSettings/BriefSectionModel.h"

#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <cstdio>

namespace kestrove::app {

namespace PB = Copy::ProjectBrief;

BriefSectionFace briefSectionFace(const ProjectDetail& detail, bool manages, std::int64_t taskCount)
{
    BriefSectionFace face;
    face.why.paragraphs = PB::paragraphs(detail.brief.value_or(""));
    face.criteria.paragraphs = PB::paragraphs(detail.completionCriteria.value_or(""));
    // Empty criteria get no items, as the section then shows the empty note.
    if (!face.criteria.paragraphs.empty()) face.criteria.items = PB::listItems(detail.completionCriteria.value_or(""));
    // For those who cannot manage, the text stays empty, which showButton takes as no button.
    for (auto* text : {&face.why, &face.criteria})
        if (manages) text->button = std::string(text->paragraphs.empty() ? PB::write : PB::edit);
    face.why.emptyNote = std::string(manages ? PB::whyEmptyForLead : PB::whyEmptyForOthers);
    face.criteria.emptyNote = std::string(manages ? PB::completionEmptyForLead : PB::completionEmptyForOthers);
    face.addDeliverable = manages;
    face.deliverablesNote = PB::noDeliverables(static_cast<int>(taskCount));
    return face;
}

std::string criteriaNumber(std::size_t index)
{
    char number[24];
    // Two digits are a minimum: index 0 gives 01, 9 gives 10 and 99 gives 100.
    std::snprintf(number, sizeof number, "%02zu", index + 1);
    return number;
}

} // namespace kestrove::app
