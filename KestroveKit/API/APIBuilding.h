#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

inline std::string companyPath(std::int64_t companyId) { return "companies/" + std::to_string(companyId); }

// Ids as JSON numbers, in the order given.
inline JSONValue numbers(const std::vector<std::int64_t>& ids)
{
    JSONValue::Array array;
    array.reserve(ids.size());
    for (auto id : ids) array.emplace_back(id);
    return JSONValue(std::move(array));
}

// {"key": inner}.
inline JSONValue wrapped(const char* key, JSONValue inner) { return JSONValue::object({{key, std::move(inner)}}); }

// The bytes themselves are the body, even when there are none; the name travels in the query.
template <class T>
Endpoint<T> uploading(HTTPMethod method, std::string path, std::string_view filename, std::string bytes,
                      AnswerReading<T> reading)
{
    return Endpoint<T>(method, std::move(path), std::move(reading))
        .withQuery({{"filename", std::string(filename)}})
        .withUpload(std::move(bytes));
}

// The many calls that answer the whole changed Task.
inline Endpoint<TaskDetail> answeringTask(HTTPMethod method, std::string path)
{
    return Endpoint<TaskDetail>(method, std::move(path), decodeInEnvelope<TaskEnvelope>());
}

} // namespace kestrove::API::detail
