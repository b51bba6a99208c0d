#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How far a whole Task has come: its Readiness Approval and the server's delivery facts.
namespace kestrove {

// Taken as sent; never reconciled with the Task's own readinessStatus.
struct Readiness {
    ReadinessStatus status = ReadinessStatus::unknown;
    std::optional<Person> approvedBy;
    std::optional<Instant> approvedAt;
    // Recorded by an agent rather than by a person's decision; absent reads as false.
    std::optional<bool> automatic;
    std::optional<std::string> agentName;
    std::optional<std::string> scope;
    // When an earlier approval stopped holding, and the server's sentence saying why (the move
    // rules put it in front of their own refusal).
    std::optional<Instant> invalidatedAt;
    std::optional<std::string> invalidatedReason;
};
KESTROVE_RECORD(Readiness,
                (status, approvedBy, approvedAt, automatic, agentName, scope, invalidatedAt, invalidatedReason));

// The state words below are open sets, stored and compared as received text.

struct DeliveryFactsExecution {
    std::string state;
    // 0: no attempt yet.
    std::int64_t attemptCount = 0;
};
KESTROVE_RECORD(DeliveryFactsExecution, (state, attemptCount));

struct DeliveryFactsVerification {
    // "none": nothing verified yet.
    std::string state;
};
KESTROVE_RECORD(DeliveryFactsVerification, (state));

struct DeliveryFactsAcceptance {
    // "not_requested": acceptance not asked for yet.
    std::string state;
};
KESTROVE_RECORD(DeliveryFactsAcceptance, (state));

// A deployment without an environment still counts as one.
struct DeliveryFactsDeployment {
    std::optional<std::string> environment;
    std::optional<Instant> deployedAt;
};
KESTROVE_RECORD(DeliveryFactsDeployment, (environment, deployedAt));

struct DeliveryFacts {
    using Execution = DeliveryFactsExecution;
    using Verification = DeliveryFactsVerification;
    using Acceptance = DeliveryFactsAcceptance;
    using Deployment = DeliveryFactsDeployment;

    Execution execution;
    Verification verification;
    Acceptance acceptance;
    // In server order; empty when deployed nowhere.
    std::vector<Deployment> deployments;
};
KESTROVE_RECORD(DeliveryFacts, (execution, verification, acceptance, deployments));

} // namespace kestrove
