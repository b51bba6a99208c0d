#pragma once

// The brief's "Waiting on you" section: the decisions, the questions asked of the user and the
// panel of work that can be reviewed in one run.

#include "Kestrove/Brief/BriefListsModel.h"

#include <QWidget>

#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;
class DecisionRow;
class KeyedRows;
class StyledButton;
class TierLabel;

// "Ready to batch": one row per kind of waiting work and the button that reviews it all in a row.
class BatchPanel final : public QWidget {
public:
    BatchPanel(AppModel& model, std::vector<BriefBatch> batches, bool primary, QWidget* parent = nullptr);
    // A newer brief's batches: each kind still waiting keeps its row, taking its words in place.
    void setBatches(const std::vector<BriefBatch>& batches);
    const BatchPanelContent& content() const noexcept { return content_; }
    StyledButton* button() const noexcept { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeRows(bool animated);

    BatchPanelContent content_;
    std::vector<InboxItem> items_;
    KeyedRows* rows_ = nullptr;
    StyledButton* button_ = nullptr;
};

class WaitingList final : public QWidget {
public:
    WaitingList(AppModel& model, BriefWaiting waiting, QWidget* parent = nullptr);
    // What a list must show the same to take a newer record in place: its tiers.
    static std::string shape(const BriefWaiting& waiting);
    // A newer record of the same shape: the tiers take their counts and their rows in place, a
    // row staying with its item, and the batch panel its batches.
    void setWaiting(BriefWaiting waiting);
    const WaitingListContent& content() const noexcept { return content_; }
    // The decision rows, then the question rows.
    const std::vector<DecisionRow*>& rows() const noexcept { return rows_; }
    // Null without batches.
    BatchPanel* batchPanel() const noexcept { return batchPanel_; }

private:
    struct Tier {
        TierLabel* label = nullptr;
        QWidget* box = nullptr;
        KeyedRows* rows = nullptr;
    };
    void placeRows(const BriefWaiting& waiting, bool animated);

    AppModel& model_;
    WaitingListContent content_;
    std::vector<Tier> tiers_;
    std::vector<DecisionRow*> rows_;
    BatchPanel* batchPanel_ = nullptr;
};

} // namespace kestrove::app
