#pragma once

// The sample workspace's client portal of its Projects: the Project's client settings start as the
// bundled sample and take the changes sent to them, so that the client form can be tried on sample
// data. One per sample transport; it lives on the executor's thread.

#include "KestroveKit/API/HTTPTransport.h"
#include "Platform/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

class SampleClientPortal {
public:
    // `initial`: the bundled settings of every Project, as JSON.
    explicit SampleClientPortal(std::optional<std::string> initial);

    // The answer to a client-portal request at `path` (below the API prefix, no query); none for a
    // request of another kind.
    std::optional<HTTPResponse> answer(HTTPMethod method, std::string_view path, const std::optional<std::string>& body);

private:
    std::optional<std::string> initial_;
    // Each Project's settings once changed, as JSON.
    std::map<std::int64_t, std::string> changed_;
    std::int64_t nextPersonId_ = 900;
};

} // namespace kestrove
