#pragma once

// The Project screen while it only shows the board: the board of the destination's Project once
// the store holds the Project and its Tasks, following every change of them.

#include <QWidget>

#include <cstdint>

namespace kestrove::app {

class AppModel;
class ProjectBoard;

class ProjectBoardScreen final : public QWidget {
    Q_OBJECT

public:
    ProjectBoardScreen(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr);
    ~ProjectBoardScreen() override;

    // None until the Project and its Tasks are loaded.
    ProjectBoard* board() const noexcept { return board_; }

private:
    void showBoard();

    AppModel& model_;
    std::int64_t projectId_ = 0;
    ProjectBoard* board_ = nullptr;
};

} // namespace kestrove::app
