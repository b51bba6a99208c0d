#include "fuzz/entries/FuzzInput.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KESTROVE_FUZZ_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVE_FUZZ_LEAK_CHECK 1
#endif
#endif
#ifdef KESTROVE_FUZZ_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace kestrove::fuzz {

namespace fs = std::filesystem;

namespace {

// The text before the first line that begins with `marker` (or is exactly it, when `wholeLine`),
// then one piece per such line: the rest of that line, and what follows it up to the line break
// before the next one.
struct Piece {
    std::string_view head;
    std::string_view body;
};

std::vector<Piece> piecesOf(std::string_view input, std::string_view marker, bool wholeLine)
{
    std::vector<std::size_t> starts;
    for (std::size_t line = 0; line <= input.size();) {
        const std::size_t end = input.find('\n', line);
        const std::size_t length = (end == std::string_view::npos ? input.size() : end) - line;
        if (input.compare(line, marker.size(), marker) == 0 && (!wholeLine || length == marker.size()))
            starts.push_back(line);
        if (end == std::string_view::npos) break;
        line = end + 1;
    }
    // A piece ends before the line break that precedes the next marker.
    const auto endBefore = [&](std::size_t next, std::size_t from) {
        return std::max(from, next == 0 ? 0 : next - 1);
    };
    std::vector<Piece> pieces;
    pieces.push_back({{}, input.substr(0, starts.empty() ? input.size() : endBefore(starts[0], 0))});
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t headStart = starts[i] + marker.size();
        std::size_t lineEnd = input.find('\n', headStart);
        if (lineEnd == std::string_view::npos) lineEnd = input.size();
        const std::size_t bodyStart = std::min(lineEnd + 1, input.size());
        const std::size_t bodyEnd = i + 1 < starts.size() ? endBefore(starts[i + 1], bodyStart) : input.size();
        pieces.push_back({input.substr(headStart, lineEnd - headStart), input.substr(bodyStart, bodyEnd - bodyStart)});
    }
    return pieces;
}

} // namespace

void ensureApplication()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kestrove-fuzz";
    static char* argv[] = {name, nullptr};
#ifdef KESTROVE_FUZZ_LEAK_CHECK
    // fontconfig keeps what it reads of the fonts behind pointers in its mapped cache files, where
    // the leak check does not look: the fonts are loaded once here, outside the check.
    __lsan_disable();
#endif
    // Never taken down: the process ends with it, and what Qt holds for it stays reachable.
    static QApplication* application = new QApplication(argc, argv);
    (void)QFontMetrics(application->font()).height();
#ifdef KESTROVE_FUZZ_LEAK_CHECK
    __lsan_enable();
#endif
}

void promise(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

std::vector<std::string_view> framesOf(std::string_view input)
{
    const auto pieces = piecesOf(input, "--frame", true);
    std::vector<std::string_view> frames;
    // Without a marker the whole input is the one frame; with one, text before it is a frame too
    // unless it is empty.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (i > 0 || pieces.size() == 1 || !pieces[0].body.empty()) frames.push_back(pieces[i].body);
    return frames;
}

std::vector<FuzzFile> filesOf(std::string_view input)
{
    std::vector<FuzzFile> files;
    const auto pieces = piecesOf(input, "--file ", false);
    // The text before the first marker has no name.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        fs::path name;
        std::string_view rest = pieces[i].head;
        int depth = 0;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos) continue;
            name /= std::string(part);
            ++depth;
        }
        if (name.empty() || depth > 12 || name.native().size() > 400) continue;
        files.push_back({std::move(name), pieces[i].body});
    }
    return files;
}

ScratchFolder::ScratchFolder()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "kestrove-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    fs::remove_all(path_, error);
}

void ScratchFolder::write(const std::vector<FuzzFile>& files, const fs::path& under) const
{
    for (const FuzzFile& file : files) {
        const fs::path target = path_ / under / file.name;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (fs::is_directory(target, error)) continue;
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) continue;
        out.write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
    }
}

} // namespace kestrove::fuzz
