/*
 * Builds the sentences shown when proposals and questions are settled, by joining a title, name or
 * count to fixed text. The outcome lines share one helper that puts the title first, while the two
 * functions about other people hand their name lists to helpers from the general copy code.
 */
#include "KestroveKit/Copy/CopySettle.h"

#include "KestroveKit/Copy/Copy.h"

namespace kestrove::Copy::Settle {

namespace {
// The tail brings its own leading space and full stop, because nothing is added between the two
// parts.
std::string titled(std::string_view title, std::string_view tail)
{
    std::string out(title);
    out += tail;
    return out;
}
} // namespace

std::string accepted(std::string_view title) { return titled(title, " accepted."); }
std::string rejected(std::string_view title) { return titled(title, " rejected."); }
std::string waitsOnYouAgain(std::string_view title) { return titled(title, " waits on you again."); }
std::string settledElsewhere(std::string_view title) { return titled(title, " was settled by someone else."); }
std::string proposedBy(std::string_view name) { return "Proposed by " + std::string(name); }

std::string acceptCountQuestion(std::int64_t count) { return "Accept " + std::to_string(count) + " proposals?"; }
std::string proposalsAccepted(std::int64_t count) { return std::to_string(count) + " proposals accepted."; }
std::string proposalsWaitAgain(std::int64_t count) { return std::to_string(count) + " proposals wait on you again."; }

std::optional<std::string> alsoWaitingOn(const std::vector<std::string>& names)
{
    // Returns before the prefix is built, so callers never get "Also waiting on" with no one after
    // it.
    if (names.empty()) return std::nullopt;
    return "Also waiting on " + nameList(names);
}

std::optional<std::string> whoeverDecides(const std::vector<std::string>& names)
{
    return whoeverClearsIt(names, "decides");
}

} // namespace kestrove::Copy::Settle
