#pragma once

// The twin sheets that join a company with an invitation code or start a new one: one text,
// handed on as typed; the sheet only decides when it may be sent.

#include <string>
#include <string_view>

namespace kestrove::app {

enum class CompanyEntry { join, start };

struct CompanyEntryTexts {
    std::string_view title;
    std::string_view explanation;
    std::string_view fieldTitle;
    std::string_view prompt;
    std::string_view action;
    std::string_view busyAction;
};

const CompanyEntryTexts& companyEntryTexts(CompanyEntry entry);

// A code loses spaces and tabs at its ends; a name loses line breaks too.
std::string companyEntryTrimmed(CompanyEntry entry, std::string_view text);

struct CompanyEntryFace {
    std::string_view action;
    // Sending: the button waits for the answer, keeping the keyboard that pressed it.
    bool actionBusy = false;
    // Whether the text may be sent, the sending aside.
    bool actionEnabled = false;

    friend bool operator==(const CompanyEntryFace&, const CompanyEntryFace&) = default;
};

bool canSubmitCompanyEntry(CompanyEntry entry, std::string_view text, bool busy);
CompanyEntryFace companyEntryFace(CompanyEntry entry, std::string_view text, bool busy);

} // namespace kestrove::app
