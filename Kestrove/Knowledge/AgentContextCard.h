#pragma once

// The Task's context for coding agents, as the inspector shows it: how large it is against its
// token budget, what it draws on, and the three ways of handing it to an agent (copy, preview,
// connect). It asks the store for the pack while it is shown, again whenever the Task's
// `updatedAt` changes, and shows a loading row until the store holds one.

#include "KestroveKit/Async/Task.h"
#include "Platform/Time.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;
class QLabel;

namespace kestrove {
struct ContextPack;
struct TaskDetail;
class WorkspaceStore;
} // namespace kestrove

namespace kestrove::app {

class LayoutMotion;

class AppModel;
class FirstFit;
class KeyedTaskBase;
class StyledButton;

// The size bar's filled share: 0 without a budget, else used over budget, at most 1.
double tokenBudgetFraction(std::int64_t used, std::int64_t budget);
// Above 95 % of the budget the bar turns to the attention colour.
bool tokenBudgetOverflows(double fraction);

// What the loaded card shows of a pack.
struct AgentContextCardFace {
    double fraction = 0;
    bool overflows = false;
    // "~1,240 tokens of 8,000", over the bar.
    std::string barHelp;
    // "1240 of 8000 tokens", the bar's spoken value.
    std::string barValue;
    std::string summary;

    friend bool operator==(const AgentContextCardFace&, const AgentContextCardFace&) = default;
};
AgentContextCardFace agentContextCardFace(const ContextPack& pack, std::string_view locale);

// The thin capsule of the context's size against its budget; a change of `used` slides the fill.
class TokenBudgetBar final : public QWidget {
public:
    TokenBudgetBar(std::int64_t used, std::int64_t budget, double height, QWidget* parent = nullptr);

    // `slides` false draws the new share at once, for values the user has not seen the bar without.
    void setValues(std::int64_t used, std::int64_t budget, bool slides = true);
    std::int64_t used() const noexcept { return used_; }
    std::int64_t budget() const noexcept { return budget_; }
    // The share drawn now (between two values while the fill slides).
    double shownFraction() const noexcept { return shown_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t used_;
    std::int64_t budget_;
    double height_;
    double shown_;
};

// What the card reads of its Task. Its pack loads again for a new `updatedAt`.
struct AgentContextTask {
    std::int64_t id = 0;
    std::string identifier;
    platform::Instant updatedAt{};

    static AgentContextTask of(const TaskDetail& task);
    friend bool operator==(const AgentContextTask&, const AgentContextTask&) = default;
};

// The key of the card's load.
struct AgentContextKey {
    std::int64_t taskId = 0;
    platform::Instant updatedAt{};
    friend bool operator==(const AgentContextKey&, const AgentContextKey&) = default;
};

// One load of the card: the store's load of the Task's pack, with the server's default budget;
// the pack is kept only while `stillWanted` says so.
Task<void> loadAgentContext(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                            std::function<bool()> stillWanted);

class AgentContextCard final : public QWidget {
public:
    AgentContextCard(AppModel& model, AgentContextTask task, QWidget* parent = nullptr);
    ~AgentContextCard() override;

    void setTask(AgentContextTask task);
    const AgentContextTask& task() const noexcept { return task_; }
    AgentContextKey key() const;
    // The load of the current key runs.
    bool loading() const;

    // The pack the store holds for the Task; null while there is none.
    const ContextPack* pack() const;
    bool previewing() const noexcept { return previewing_; }
    bool connecting() const noexcept { return connecting_; }

    QWidget* loadingRow() const noexcept { return loadingRow_; }
    QWidget* content() const noexcept { return content_; }
    TokenBudgetBar* budgetBar() const noexcept { return bar_; }
    QLabel* summaryLabel() const noexcept { return summary_; }
    FirstFit* actions() const noexcept { return actions_; }
    // The buttons of the arrangement shown.
    StyledButton* copyButton() const;
    StyledButton* previewButton() const;
    StyledButton* connectButton() const;

    void copy();
    void openPreview();
    void openConnect(QWidget* anchor = nullptr);

private:
    struct Arrangement {
        StyledButton* copy = nullptr;
        StyledButton* preview = nullptr;
        StyledButton* connect = nullptr;
    };
    Arrangement makeArrangement(QWidget* holder);
    void refresh();
    static Task<void> presentPreview(QPointer<AgentContextCard> card);
    static Task<void> presentConnect(QPointer<AgentContextCard> card, QPointer<QWidget> anchor);

    AppModel& model_;
    AgentContextTask task_;
    bool previewing_ = false;
    bool connecting_ = false;
    // Whether the loaded content or the loading row shows; none before the first refresh.
    std::optional<bool> shownLoaded_;
    KeyedTaskBase* load_ = nullptr;
    // Plays the swap of the loading row and the content, the card's height following.
    LayoutMotion* swap_ = nullptr;
    QWidget* loadingRow_ = nullptr;
    QWidget* content_ = nullptr;
    TokenBudgetBar* bar_ = nullptr;
    QLabel* summary_ = nullptr;
    FirstFit* actions_ = nullptr;
    Arrangement oneRow_;
    Arrangement twoRows_;
};

} // namespace kestrove::app
