/*
 * Compares two UTF-8 texts with an ICU collator made anew for each call, so threads share no
 * collator.
 */
#include "Platform/Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>
#include <string>

namespace kestrove::platform {

int localizedStandardCompare(std::string_view a, std::string_view b, std::string_view locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(std::string(locale).c_str()), status));
    if (U_FAILURE(status) || !collator) {
        // Without a collator the order falls back to plain bytes, where "10" sorts before "9" and
        // letter case counts.
        const int plain = a.compare(b);
        return plain < 0 ? -1 : (plain > 0 ? 1 : 0);
    }
    // Secondary strength keeps accents apart but lets case differences compare equal.
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    const auto order = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                             icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    // A failure in turning on numeric collation or in comparing makes the texts count as equal.
    if (U_FAILURE(status)) return 0;
    return order == UCOL_LESS ? -1 : (order == UCOL_GREATER ? 1 : 0);
}

} // namespace kestrove::platform
