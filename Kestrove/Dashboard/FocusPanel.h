#pragma once

// What stands behind the signal chosen on the dashboard's signal board: the first six things that
// wait on the user, or every company Task in review, with open Blockers or unconfirmed. The panel
// keeps nothing of its own; it reads the store and follows its changes. It starts no loading.

#include "Kestrove/Dashboard/OverviewSignal.h"
#include "Platform/Time.h"

#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class DecisionRow;
class KeyedRows;
class LayoutMotion;
class StoreWatch;
class StyledButton;
class TaskLine;
class ThemedLabel;
struct FocusPanelContent;

struct FocusPanelInputs {
    OverviewSignal focus = OverviewSignal::decisions;

    friend bool operator==(const FocusPanelInputs&, const FocusPanelInputs&) = default;
};

class FocusPanel final : public QWidget {
public:
    // The decision rows' hover wash reaches this far past the column on either side: the host
    // lets the panel stand out of its column by as much, and everything else keeps to the column.
    static constexpr int bleed = 8;

    FocusPanel(AppModel& model, FocusPanelInputs inputs, QWidget* parent = nullptr);
    ~FocusPanel() override;

    // A new focus replaces the list as a whole, fading the old one out and the new one in.
    void setInputs(FocusPanelInputs inputs);
    const FocusPanelInputs& inputs() const noexcept { return inputs_; }

    // What shows now, for the dashboard's tests and the panel's own.
    const FocusPanelContent& content() const noexcept { return *content_; }
    ThemedLabel* title() const noexcept { return title_; }
    // Hidden while there is nothing to count.
    ThemedLabel* count() const noexcept { return count_; }
    StyledButton* seeAll() const noexcept { return seeAll_; }
    QWidget* list() const noexcept { return list_; }
    const std::vector<DecisionRow*>& decisionRows() const noexcept { return decisionRows_; }
    // Null without seven items or more.
    StyledButton* moreWaiting() const noexcept { return moreWaiting_; }
    const std::vector<TaskLine*>& taskLines() const noexcept { return taskLines_; }

private:
    void storeChanged();
    // `kindChanged`: the store brought another kind of list, which cross-fades with the one shown.
    // `computed`: the content already read from the store for this change, if any.
    void render(bool focusChanged, bool kindChanged = false, std::unique_ptr<FocusPanelContent> computed = nullptr);
    void renderHeader(bool focusChanged);
    QWidget* buildList();
    void showDecisionRows(bool animated);
    void showTaskLines(bool animated);
    DecisionRow* decisionRow(std::size_t index, QWidget* parent);
    platform::Instant now() const;
    void retire(QWidget* view, bool fades);

    AppModel& model_;
    FocusPanelInputs inputs_;
    std::unique_ptr<FocusPanelContent> content_;
    StoreWatch* watch_ = nullptr;
    // Plays a change of focus: the header's texts and the panel's height move on its curve.
    LayoutMotion* motion_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* count_ = nullptr;
    StyledButton* seeAll_ = nullptr;
    QWidget* listHost_ = nullptr;
    QWidget* list_ = nullptr;
    // The rows of the list shown; they go with it.
    KeyedRows* decisionKeyed_ = nullptr;
    KeyedRows* taskKeyed_ = nullptr;
    std::vector<DecisionRow*> decisionRows_;
    StyledButton* moreWaiting_ = nullptr;
    std::vector<TaskLine*> taskLines_;
};

} // namespace kestrove::app
