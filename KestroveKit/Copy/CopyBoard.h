/*
 * Holds fixed texts only: short names for a board's signals and longer explanations of three
 * sections. They are views of string literals, so they can be kept and passed around without
 * copying.
 */
#pragma once

#include <string_view>

namespace kestrove::Copy {

namespace Board {
// The signals' names, drawn in capitals and heard as written.
inline constexpr std::string_view decisions = "Decisions";
inline constexpr std::string_view inReview = "In Review";
inline constexpr std::string_view blocked = "Blocked";
inline constexpr std::string_view unconfirmed = "Unconfirmed";
inline constexpr std::string_view agents = "Agents";
} // namespace Board

namespace Sections {
// The compiler joins these pieces without a separator, so each one except the last ends in its own
// space.
inline constexpr std::string_view waiting =
    "What waits on you to answer, decide, review or confirm. Each decision is recorded in Work History under your "
    "name.";
inline constexpr std::string_view knowledge =
    "What this Project has agreed, what is still open and what has only been proposed, with the sources behind it. "
    "Agents read it, with your access, before they work on a Task.";
inline constexpr std::string_view history =
    "Everything that has happened in this Project, newest first: who did it, and whether a person or an agent did "
    "it for them.";
} // namespace Sections

} // namespace kestrove::Copy
