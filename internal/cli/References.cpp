// Reading the record's references back from arguments, and the small file and time helpers
// of the record and Project commands.
#include "internal/cli/Knowledge.h"

#include "internal/cli/Errors.h"

#include "Platform/Text.h"

#include <re2/re2.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace kestrove::cli {

namespace {

// One optional letter and then only digits, with the digits captured. The expression is compiled
// on the first call and shared afterwards.
const RE2& entryForm()
{
    static const RE2 form("^(?i)[drcaq]?(\\d+)$");
    return form;
}

const RE2& sourceForm()
{
    // There is no end anchor, and sourceID uses PartialMatch, so text after the number is
    // accepted: "S4v2, page 3" gives "4". The version is matched but not captured.
    static const RE2 form("^(?i)s?(\\d+)(?:v\\d+)?");
    return form;
}

// The system's reason as Go words it: strerror's text with a small first letter.
std::string goReason(int error)
{
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

} // namespace

// The letter is checked and then dropped, so "D12", "d12" and "12" all give "12". The number stays
// text, which means its length is not limited by an integer type.
std::string itemID(std::string_view reference)
{
    const std::string trimmed = platform::trimmed(reference);
    std::string number;
    if (!RE2::FullMatch(trimmed, entryForm(), &number))
        throw usagef("%q is not an entry in the record. Entries are named like D12, R5, C3, A7 or Q9.", reference);
    return number;
}

std::string sourceID(std::string_view reference)
{
    const std::string trimmed = platform::trimmed(reference);
    std::string number;
    if (!RE2::PartialMatch(trimmed, sourceForm(), &number))
        throw usagef("%q is not a source. Sources are named like S4.", reference);
    return number;
}

std::string normalizeReference(std::string_view reference)
{
    std::string text = platform::lowercased(platform::trimmed(reference));
    for (const std::string_view gone : {"·", ".", ":"}) {
        // The search resumes at the same offset because the erase has moved the following text
        // there. Erasing gone.size() bytes matters for the middle dot, which is longer than one
        // byte in UTF-8. "D.12:" ends as "d12", while spaces inside the text stay.
        for (auto at = text.find(gone); at != std::string::npos; at = text.find(gone, at)) text.erase(at, gone.size());
    }
    return text;
}

// A Markdown file is named by its first top-level heading, looked for in the first 20 lines.
// Otherwise the file name serves, without its folder and last extension: "notes/sign_in-plan.txt"
// becomes "sign in plan".
std::string titleOf(std::string_view path, std::string_view content)
{
    const auto slash = path.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = base.rfind('.');
    const std::string extension =
        dot == std::string_view::npos ? std::string() : platform::lowercased(base.substr(dot));
    if (extension == ".md" || extension == ".markdown") {
        std::size_t start = 0;
        for (int line = 0; line < 20 && start <= content.size(); ++line) {
            auto end = content.find('\n', start);
            if (end == std::string_view::npos) end = content.size();
            const std::string text = platform::trimmed(content.substr(start, end - start));
            // The space is part of the test, so "## Plan" does not count as a title.
            if (text.starts_with("# ")) {
                std::string title = platform::trimmed(std::string_view(text).substr(2));
                if (!title.empty()) return title;
            }
            if (end == content.size()) break;
            start = end + 1;
        }
    }
    std::string title(dot == std::string_view::npos ? base : base.substr(0, dot));
    std::replace_if(title.begin(), title.end(), [](char c) { return c == '_' || c == '-'; }, ' ');
    return title;
}

std::vector<std::string> upperAll(const std::vector<std::string>& texts)
{
    std::vector<std::string> upper;
    upper.reserve(texts.size());
    for (const auto& text : texts) upper.push_back(platform::uppercased(text));
    return upper;
}

std::string readNamedFile(const std::filesystem::path& folder, const std::string& typed)
{
    std::filesystem::path path(typed);
    if (path.is_relative() && !folder.empty()) path = folder / path;
    std::error_code status;
    // On POSIX systems opening a directory for reading can succeed and fail only at the read, so
    // it is caught here to give a clear reason.
    if (std::filesystem::is_directory(path, status))
        throw std::runtime_error("couldn't read " + typed + ": read " + typed + ": is a directory");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // The value is copied at once, since building the message could change errno.
        const int error = errno;
        throw std::runtime_error("couldn't read " + typed + ": open " + typed + ": " + goReason(error));
    }
    std::ostringstream bytes;
    // An empty file sets the fail state on the string stream, not on the file, so it passes the
    // check below and reads as "".
    bytes << file.rdbuf();
    if (file.bad()) throw std::runtime_error("couldn't read " + typed + ": read " + typed + ": input/output error");
    return bytes.str();
}

std::string utcSeconds(platform::Instant instant)
{
    // Rounding down drops the fraction without ever moving to a later second: 12:00:00.9 is
    // written as 12:00:00Z.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(instant));
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace kestrove::cli
