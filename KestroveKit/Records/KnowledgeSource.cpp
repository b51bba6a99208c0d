/*
 * Cuts an opened source down to its listed form.
 */
#include "KestroveKit/Records/KnowledgeSource.h"

namespace kestrove {

KnowledgeSource KnowledgeSourceDetail::source() const
{
    // Values are matched by position, so their order must follow KnowledgeSource's declaration;
    // swapping two bools would still compile.
    return KnowledgeSource{id,          reference, projectId,  kind,      title,          summary,
                           authority,   aiAccess,  shareable,  origin,    originUrl,      occurredAt,
                           addedBy,     archivedAt, reading,   currentVersion, createdAt, updatedAt};
}

} // namespace kestrove
