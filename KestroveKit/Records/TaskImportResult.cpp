/*
 * Compares an imported Task's old and new references, and reads and writes the envelope around an
 * import result, reporting errors with the path of the failing member.
 */
#include "KestroveKit/Records/TaskImportResult.h"

namespace kestrove {

bool ImportedTask::identifierChanged() const { return from && !textEquals(*from, identifier); }

TaskImportEnvelope JSONCoding<TaskImportEnvelope>::decode(const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = coding::decodeObject(value, path);
    for (const std::string_view key : {std::string_view("import"), std::string_view("result")})
        if (const JSONValue* member = object.findPresent(key)) {
            const CodingPath memberPath(path, key);
            return {coding::decodeValue<TaskImportResult>(*member, memberPath)};
        }
    // Reached once "result" has failed too: an "import" key that findPresent passed over is
    // reported as a missing value, not a missing key.
    if (object.find("import")) coding::throwValueNotFound(CodingPath(path, "import"));
    coding::throwKeyNotFound(path, "import");
}

JSONValue JSONCoding<TaskImportEnvelope>::encode(const TaskImportEnvelope& envelope)
{
    return JSONValue::object({{"import", encodeRecord(envelope.result)}});
}

} // namespace kestrove
