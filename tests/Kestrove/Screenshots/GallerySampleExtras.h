#pragma once

// What a gallery may picture beyond the sample workspace, answered on top of the sample transport
// so that every load and reload sees it: a second Project still without Tasks, two connected
// agents, and a fuller timeline (work in Review and sent back, shares with the client, what is on
// its way). A guest gets no second Project and no agents. The screenshot mode shows the sample
// data as it is.

#include "KestroveKit/API/HTTPTransport.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace kestrove {
class SampleTransport;
}

namespace kestrove::test {

// The staged Project without Tasks.
inline constexpr std::int64_t galleryNewProjectId = 2;

class GallerySampleTransport final : public HTTPTransport {
public:
    explicit GallerySampleTransport(std::shared_ptr<SampleTransport> sample);

    Task<HTTPResponse> send(HTTPRequest request) override;
    // The sample answer with the extras put in.
    HTTPResponse answer(HTTPMethod method, std::string_view url) const;

private:
    HTTPResponse newProjectAnswer(HTTPMethod method, std::string_view url, std::string_view sub) const;

    std::shared_ptr<SampleTransport> sample_;
};

} // namespace kestrove::test
