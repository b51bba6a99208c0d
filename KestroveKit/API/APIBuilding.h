#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <cstdint>
#include <string>
#include <string_view>

// Pieces shared by the builders of every area.
namespace kestrove::API::detail {

inline std::string projectPath(std::string_view projectRef)
{
    return "projects/" + percentEncodedPathSegment(projectRef);
}

inline std::string taskPath(std::string_view taskRef) { return "tasks/" + percentEncodedPathSegment(taskRef); }

inline std::string sub(std::string base, std::string_view rest) { return base.append("/").append(rest); }

inline std::string sub(std::string base, std::string_view rest, std::int64_t id)
{
    return base.append("/").append(rest).append("/").append(std::to_string(id));
}

// {"key": inner}.
inline JSONValue wrapped(const char* key, JSONValue inner) { return JSONValue::object({{key, std::move(inner)}}); }

// The many calls that answer the whole changed Task.
inline Endpoint<TaskDetail> answeringTask(HTTPMethod method, std::string path)
{
    return Endpoint<TaskDetail>(method, std::move(path), decodeInEnvelope<TaskEnvelope>());
}

} // namespace kestrove::API::detail
