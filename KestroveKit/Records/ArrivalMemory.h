#pragma once

#include "KestroveKit/Records/RecordingSignal.h"
#include "KestroveKit/Records/UserDefaults.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace kestrove {

struct ProjectDetail;
struct MacRecording;

// Which Projects this Mac's app saw waiting for their first push or design, and which first
// arrivals it already celebrated; one memory per server, user and company.
struct ArrivalMemory {
    std::set<std::int64_t> waiting;
    // Only grows.
    std::set<std::int64_t> celebrated;

    // "workArrivals.<server URL>.<user id>.<company id>"; the URL's text exactly as given.
    static std::string key(std::string_view serverURL, std::int64_t userId, std::int64_t companyId);
    // The stored memory, or an empty one when nothing is stored or the data does not decode.
    static ArrivalMemory load(std::string_view serverURL, std::int64_t userId, std::int64_t companyId,
                              const UserDefaults& defaults);
    // Leaves the stored data as it was when the memory cannot be encoded.
    void save(std::string_view serverURL, std::int64_t userId, std::int64_t companyId, UserDefaults& defaults) const;

    // The stored form: {"waiting": [...], "celebrated": [...]}, both required.
    static ArrivalMemory fromStoredData(const std::optional<std::string>& data);
    std::optional<std::string> storedData() const;

    // Remembers a Project seen waiting. True when the memory changed (and wants saving).
    bool note(const RecordingSignal& signal, std::int64_t projectId);
    // True when the memory changed.
    bool celebrate(std::int64_t projectId);

    friend bool operator==(const ArrivalMemory&, const ArrivalMemory&) = default;
};

// The one banner a Project page may show about where the Project's work happens.
struct WorkBanner {
    // Nobody has said where the work happens.
    struct Ask {
        bool canAnswer = false;
        // The Project's first lead, who can answer, when there is one.
        std::optional<std::string> leadName;
        // Tasks finished in the last 30 days with no code on record.
        std::int64_t unrecorded = 0;
        friend bool operator==(const Ask&, const Ask&) = default;
    };
    // The first push (`push`) or design arrived.
    struct FirstArrival {
        // The Task text the server gives with the last push.
        std::optional<std::string> task;
        bool push = false;
        friend bool operator==(const FirstArrival&, const FirstArrival&) = default;
    };
    // The Project records pushes, but not from this Mac.
    struct ThisMacIsntRecording {
        friend bool operator==(const ThisMacIsntRecording&, const ThisMacIsntRecording&) = default;
    };

    std::variant<Ask, FirstArrival, ThisMacIsntRecording> value;

    // None for guests, archived Projects, Projects without a work record, and whenever nothing
    // is worth saying. A first arrival shows only for a Project seen waiting and not yet
    // celebrated.
    static std::optional<WorkBanner> of(const ProjectDetail& project, const MacRecording& memory,
                                        const std::set<std::int64_t>& waiting,
                                        const std::set<std::int64_t>& celebrated);

    friend bool operator==(const WorkBanner&, const WorkBanner&) = default;
};

} // namespace kestrove
