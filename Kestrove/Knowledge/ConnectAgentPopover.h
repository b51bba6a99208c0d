#pragma once

// How a coding agent fetches a Task's context from the workspace server by itself: a title, what
// connecting allows, the command that adds the server to Claude Code, and what follows it.

#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

class QLabel;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class CommandBox;

struct ConnectAgentPopoverFace {
    std::string title;
    std::string explanation;
    std::string command;
    std::string note;

    friend bool operator==(const ConnectAgentPopoverFace&, const ConnectAgentPopoverFace&) = default;
};
// The sample data has no server an agent could reach: the note says so, the command stays.
ConnectAgentPopoverFace connectAgentPopoverFace(std::string_view server, bool isSample);

class ConnectAgentPopover final : public QWidget {
public:
    static constexpr int width = 440;
    static constexpr int padding = 18;

    ConnectAgentPopover(std::string server, bool isSample, std::shared_ptr<Executor> executor,
                        QWidget* parent = nullptr);

    const ConnectAgentPopoverFace& face() const noexcept { return face_; }
    CommandBox* commandBox() const noexcept { return box_; }
    QLabel* noteLabel() const noexcept { return note_; }
    // As tall as its content at its fixed width.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ConnectAgentPopoverFace face_;
    CommandBox* box_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace kestrove::app
