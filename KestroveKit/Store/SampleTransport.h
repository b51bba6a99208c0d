#pragma once

#include "KestroveKit/API/HTTPTransport.h"
#include "KestroveKit/Store/SampleData.h"
#include "Platform/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// Answers the server API from the sample data, with no server and no delay: reads from the sample
// files and the generated content, a few harmless writes acknowledged without storing anything,
// every other change refused with readOnlyCode. Only the method and the URL's path are read: a
// knowledge search answers the same sample passages whatever it asks for.
// `asGuest` shapes every answer as a company guest sees the workspace. Keeps no state between
// requests and may answer several at once.
class SampleTransport final : public HTTPTransport {
public:
    static constexpr std::string_view readOnlyCode = "sample_read_only";
    static constexpr std::string_view readOnlyMessage =
        "Sample data is read-only. Sign in to a Kestrove server to make changes.";

    using Clock = std::function<platform::Instant()>;

    // A null clock reads the system clock; the files default to the bundled samples folder.
    explicit SampleTransport(bool asGuest = false, Clock clock = nullptr, SampleFiles files = SampleData::files());

    bool asGuest() const noexcept { return asGuest_; }

    // Never throws: every failure is an answer with an error status.
    Task<HTTPResponse> send(HTTPRequest request) override;
    // What send answers, worked out at once.
    HTTPResponse answer(HTTPMethod method, std::string_view url) const;

    // The file "<name>.json" at `status`, in the guest's form when asGuest; 404 without it.
    HTTPResponse fileAnswer(std::string_view name, int status) const;
    // {"error": {"code", "message", "details": {}}} at `status`.
    static HTTPResponse errorAnswer(int status, std::string_view code, std::string_view message);
    // The guest's form of a JSON answer, chosen by the name of the file it came from; bytes that
    // are no JSON object come back unchanged.
    static std::string guestView(const std::string& bytes, std::string_view name);
    // The pieces of the URL's path after "/api/v1/", empty pieces dropped.
    static std::vector<std::string> pathPieces(std::string_view url);
    // The moment its dated answers are built for.
    platform::Instant now() const;

private:
    HTTPResponse read(std::string_view remaining, const std::vector<std::string_view>& segments) const;
    HTTPResponse write(HTTPMethod method, const std::vector<std::string_view>& segments) const;

    bool asGuest_;
    Clock clock_;
    SampleFiles files_;
};

} // namespace kestrove
