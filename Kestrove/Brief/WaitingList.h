#pragma once

// The brief's "Waiting on you" section: the decisions, the questions asked of the user and the
// panel of work that can be reviewed in one run.

#include "Kestrove/Brief/BriefListsModel.h"

#include <QWidget>

#include <vector>

namespace kestrove::app {

class AppModel;
class DecisionRow;
class StyledButton;

// "Ready to batch": one row per kind of waiting work and the button that reviews it all in a row.
class BatchPanel final : public QWidget {
public:
    BatchPanel(AppModel& model, std::vector<BriefBatch> batches, bool primary, QWidget* parent = nullptr);
    const BatchPanelContent& content() const noexcept { return content_; }
    StyledButton* button() const noexcept { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BatchPanelContent content_;
    StyledButton* button_ = nullptr;
};

class WaitingList final : public QWidget {
public:
    WaitingList(AppModel& model, BriefWaiting waiting, QWidget* parent = nullptr);
    const WaitingListContent& content() const noexcept { return content_; }
    // The decision rows, then the question rows.
    const std::vector<DecisionRow*>& rows() const noexcept { return rows_; }
    // Null without batches.
    BatchPanel* batchPanel() const noexcept { return batchPanel_; }

private:
    WaitingListContent content_;
    std::vector<DecisionRow*> rows_;
    BatchPanel* batchPanel_ = nullptr;
};

} // namespace kestrove::app
