#pragma once

#include "internal/api/Coding.h"
#include "internal/api/Error.h"

#include "Platform/Http.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrove::api {

// A successful answer (status below 400).
struct Response {
    int Status = 0;
    platform::HttpHeaders Header;
    std::string Body;

    // The first value of a header, names in any case; "" when absent.
    std::string HeaderValue(std::string_view name) const;

    // Reads the body into `destination` by the records' rules. A blank body reads nothing;
    // anything that fails throws DecodeError.
    template <class T>
    void Decode(T& destination) const
    {
        if (isBlank(Body)) return;
        try {
            Unmarshal(Body, destination);
        } catch (const std::exception& error) {
            throw DecodeError(error);
        }
    }

    // Space, tab, CR, LF, VT, FF, NEL, NBSP and the other Unicode white space, as Go's TrimSpace.
    static bool isBlank(std::string_view body);
};

} // namespace kestrove::api
