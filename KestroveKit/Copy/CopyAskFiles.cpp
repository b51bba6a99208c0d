/*
 * Builds the texts for attached files, from upload messages to readable sizes. Sizes use powers of
 * 1000, and the unit is chosen after allowing for rounding.
 */
#include "KestroveKit/Copy/CopyAskFiles.h"

#include <cmath>
#include <cstdio>

namespace kestrove::Copy::AskFiles {

std::string failedHelp(std::string_view filename)
{
    return std::string(filename) + " didn't upload. Remove it or attach it again.";
}

std::string removeLabel(std::string_view filename)
{
    return "Remove " + std::string(filename);
}

std::string chipLabel(bool picture, std::string_view filename, std::string_view stateWord)
{
    return std::string(picture ? "Picture " : "File ") + std::string(filename) + ", " + std::string(stateWord);
}

std::string couldNotRead(std::string_view filename, std::string_view reason)
{
    return std::string(filename) + " could not be read. " + std::string(reason);
}

namespace {

// Rounds to `digits` fraction digits and drops trailing zeros: 2.40 -> "2.4", 3.00 -> "3".
std::string askFileSizeNumber(double value, int digits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    std::string text = buffer;
    // Only zeros after a decimal point may go. Without this test, 100 KB, formatted as "100",
    // would shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

} // namespace

std::string fileSize(std::int64_t bytes)
{
    if (bytes <= 0) return "Zero KB";
    if (bytes == 1) return "1 byte";
    if (bytes < 1000) return std::to_string(bytes) + " bytes";
    const double value = static_cast<double>(bytes);
    // The limits sit where rounding would reach 1000. 999,499 bytes give "999 KB", while 999,500
    // would round to "1000 KB" and so becomes "1 MB". The next limit does the same for one
    // decimal, turning 999,950,000 bytes into "1 GB".
    if (value < 999'500) return askFileSizeNumber(value / 1e3, 0) + " KB";
    if (value < 999'950'000) return askFileSizeNumber(value / 1e6, 1) + " MB";
    return askFileSizeNumber(value / 1e9, 2) + " GB";
}

} // namespace kestrove::Copy::AskFiles
