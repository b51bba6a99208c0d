#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts of the question composer's own controls and of the files attached while a question is
// written.
namespace kestrove::Copy::AskFiles {

inline constexpr std::string_view attachHelp = "Attach images or files. You can also drop them here.";
inline constexpr std::string_view attachLabel = "Attach files";
inline constexpr std::string_view fieldLabel = "Question";
inline constexpr std::string_view ask = "Ask";
inline constexpr std::string_view save = "Save";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view notUploaded = "Not uploaded";
inline constexpr std::string_view chooseFiles = "Attach files";

// "<name> didn't upload. Remove it or attach it again."
std::string failedHelp(std::string_view filename);
// "Remove <name>"
std::string removeLabel(std::string_view filename);
// "Picture <name>, attached" / "File <name>, Uploading" / "... not uploaded".
std::string chipLabel(bool picture, std::string_view filename, std::string_view stateWord);
inline constexpr std::string_view attachedWord = "attached";
inline constexpr std::string_view notUploadedWord = "not uploaded";
// "<name> could not be read. <reason>"
std::string couldNotRead(std::string_view filename, std::string_view reason);
inline constexpr std::string_view notARegularFile = "It is not a regular file.";
inline constexpr std::string_view grewTooLarge = "It is now larger than 20 MB.";
// A file size as the file browser writes it: "512 bytes", "14 KB", "2.4 MB", "1.25 GB" (powers of
// 1000).
std::string fileSize(std::int64_t bytes);

} // namespace kestrove::Copy::AskFiles
