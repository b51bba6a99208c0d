#pragma once

// What stands behind the signal chosen on the dashboard's signal board: the first six things that
// wait on the user, or every company Task in review, with open Blockers or unconfirmed. The panel
// keeps nothing of its own; it reads the store and follows its changes. It starts no loading.

#include "Kestrove/Dashboard/OverviewSignal.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class DecisionRow;
class StoreWatch;
class TaskLine;

struct FocusPanelInputs {
    OverviewSignal focus = OverviewSignal::decisions;

    friend bool operator==(const FocusPanelInputs&, const FocusPanelInputs&) = default;
};

class FocusPanel final : public QWidget {
public:
    FocusPanel(AppModel& model, FocusPanelInputs inputs, QWidget* parent = nullptr);
    ~FocusPanel() override;

    // A new focus replaces the list as a whole, fading the old one out and the new one in.
    void setInputs(FocusPanelInputs inputs);
    const FocusPanelInputs& inputs() const noexcept { return inputs_; }

    // What shows now, for the dashboard's tests and the panel's own.
    QWidget* list() const noexcept { return list_; }
    const std::vector<DecisionRow*>& decisionRows() const noexcept { return decisionRows_; }
    const std::vector<TaskLine*>& taskLines() const noexcept { return taskLines_; }

private:
    void rebuild();
    void rebuildHeader();
    void rebuildList();

    AppModel& model_;
    FocusPanelInputs inputs_;
    StoreWatch* watch_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* list_ = nullptr;
    std::vector<DecisionRow*> decisionRows_;
    std::vector<TaskLine*> taskLines_;
};

} // namespace kestrove::app
