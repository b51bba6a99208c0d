#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/AIJob.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectReference.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

struct AIProviderInfo {
    std::string name;
    // A partial form of the stored key for display; the key itself never comes back.
    std::string keyHint;
    std::string model;
    std::optional<Person> approvedBy;
    Instant approvedAt{};
};
KESTROVE_RECORD(AIProviderInfo, (name, keyHint, model, approvedBy, approvedAt));

struct AIModelOption {
    std::string id;
    std::string name;
};
KESTROVE_RECORD(AIModelOption, (id, name));

struct AIMonth {
    Instant startsAt{};
    Instant resetsAt{};
    double spentUSD = 0;
    std::optional<double> warnAtUSD;
};
KESTROVE_RECORD(AIMonth, (startsAt, resetsAt, spentUSD, warnAtUSD));
KESTROVE_FIELD_RULES(AIMonth, {.field = "spentUSD", .key = "spentUsd"}, {.field = "warnAtUSD", .key = "warnAtUsd"});

// AI use of one Project; identified in lists by `project.id`.
struct AIProjectUsage {
    ProjectReference project;
    std::optional<Person> lead;
    bool aiEnabled = false;
    std::optional<Instant> switchedAt;
    std::optional<Person> switchedBy;
    std::int64_t jobs = 0;
    double spentUSD = 0;
};
KESTROVE_RECORD(AIProjectUsage, (project, lead, aiEnabled, switchedAt, switchedBy, jobs, spentUSD));
KESTROVE_FIELD_RULES(AIProjectUsage, {.field = "spentUSD", .key = "spentUsd"});

// The company's AI: provider, models, cap, this month's spending, use per Project, latest jobs.
struct CompanyAI {
    std::optional<AIProviderInfo> provider;
    std::vector<AIModelOption> models;
    // None means no cap.
    std::optional<double> monthlyCapUSD;
    bool newProjectsUseAI = false;
    AIMonth month;
    std::vector<AIProjectUsage> projects;
    std::vector<AIJob> recentJobs;
    std::optional<std::vector<AIJob>> companyJobs;

    bool hasProvider() const noexcept { return provider.has_value(); }
    std::int64_t projectsUsingAI() const noexcept;
    // Both lists joined, newest first (then larger id first); a job in both lists stands twice.
    std::vector<AIJob> allJobs() const;
};
KESTROVE_RECORD(CompanyAI,
                (provider, models, monthlyCapUSD, newProjectsUseAI, month, projects, recentJobs, companyJobs));
KESTROVE_FIELD_RULES(CompanyAI, {.field = "monthlyCapUSD", .key = "monthlyCapUsd"},
                     {.field = "newProjectsUseAI", .key = "newProjectsUseAi"});

KESTROVE_ENVELOPE(CompanyAIEnvelope, ai, CompanyAI);

// A change to the company's AI; members left none are not sent.
struct CompanyAIChange {
    std::optional<std::string> apiKey = std::nullopt;
    std::optional<std::string> model = std::nullopt;
    std::optional<double> monthlyCapUSD = std::nullopt;
    std::optional<bool> newProjectsUseAI = std::nullopt;

    // {"ai": {...}} with one entry per member that is set; never a null.
    JSONValue body() const;

    friend bool operator==(const CompanyAIChange&, const CompanyAIChange&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::CompanyAIChange> {
    std::size_t operator()(const kestrove::CompanyAIChange& change) const noexcept;
};
