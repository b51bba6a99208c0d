#pragma once

#include <cstddef>
#include <string>

namespace kestrove {

// The one-line status of a Task question; the Task page picks the line's look from its kind.
struct QuestionStatusLine {
    enum class Kind { waitingOnYou, waitingOnOthers, answered, withdrawn };

    Kind kind = Kind::waitingOnOthers;
    std::string text;

    friend bool operator==(const QuestionStatusLine&, const QuestionStatusLine&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::QuestionStatusLine> {
    std::size_t operator()(const kestrove::QuestionStatusLine& line) const noexcept;
};
