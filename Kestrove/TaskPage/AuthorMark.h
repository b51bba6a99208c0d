#pragma once

// Who wrote a question or an answer, as a mark: an agent's mark for an agent, else the person's
// avatar.

#include "KestroveKit/Records/Person.h"

#include <QWidget>

#include <optional>
#include <string>

namespace kestrove::app {

class AuthorMark final : public QWidget {
public:
    AuthorMark(const Person& person, const std::optional<std::string>& agentName, double size,
               QWidget* parent = nullptr);
    // True when it shows an agent's mark.
    bool showsAgent() const noexcept { return agent_; }

private:
    bool agent_;
};

} // namespace kestrove::app
