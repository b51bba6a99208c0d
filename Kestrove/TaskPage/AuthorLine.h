#pragma once

// Who wrote a question or an answer and when: the name (an agent's "for" the person), and the
// time, today's clock or the day, by the chosen time reference.

#include "Kestrove/TaskPage/TaskDiscussionModel.h"

#include <QWidget>

namespace kestrove::app {

class AppModel;
class ThemedLabel;

class AuthorLine final : public QWidget {
public:
    AuthorLine(AppModel& model, Person person, std::optional<std::string> agentName, platform::Instant date,
               bool edited, QWidget* parent = nullptr);

    void setInputs(Person person, std::optional<std::string> agentName, platform::Instant date, bool edited);
    // Reads the clock and the time reference again.
    void refresh();
    const AuthorLineText& text() const noexcept { return text_; }

private:
    AppModel& model_;
    Person person_;
    std::optional<std::string> agentName_;
    platform::Instant date_;
    bool edited_;
    AuthorLineText text_;
    ThemedLabel* name_;
    ThemedLabel* behalf_;
    ThemedLabel* time_;
    ThemedLabel* editedLabel_;
};

} // namespace kestrove::app
