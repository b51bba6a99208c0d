#pragma once

// How a fuzz input becomes what a reader reads: the bytes as text, a run of frames, or a small
// tree of files in a scratch folder of its own.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A promise of a reader that did not hold: says which, then aborts, so the input is a finding.
void promise(bool holds, const char* what);

// One off-screen application object for the process, widgets and all, whichever entry asks first.
void ensureApplication();

// The pieces between lines that read "--frame"; an input without one is one frame.
std::vector<std::string_view> framesOf(std::string_view input);

struct FuzzFile {
    std::filesystem::path name;  // relative, without "." or ".." parts
    std::string_view content;
};

// Each "--file NAME" line starts a file that holds everything up to the next such line (its last
// line break belongs to the separator). Text before the first one and unusable names are dropped.
std::vector<FuzzFile> filesOf(std::string_view input);

// A fresh folder under the temporary folder, removed with everything in it when this ends.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes the files below `under` (relative to the folder); a file that cannot be written, its
    // name taken by a folder say, is left out.
    void write(const std::vector<FuzzFile>& files, const std::filesystem::path& under = {}) const;

private:
    std::filesystem::path path_;
};

} // namespace kestrove::fuzz
