#pragma once

#include <cstdint>
#include <string>

namespace kestrove::app {

// One accepted (or rejected) Knowledge proposal: its inbox key and its Knowledge item.
struct SettledProposal {
    std::string key;
    std::int64_t knowledgeId = 0;

    friend bool operator==(const SettledProposal&, const SettledProposal&) = default;
};

} // namespace kestrove::app
