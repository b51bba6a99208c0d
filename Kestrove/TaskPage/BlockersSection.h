#pragma once

// The Task page's Blockers: each open Blocker as a red card with "Resolve…", the resolved ones
// folded under one line, and "Raise a Blocker…" for a person who may edit. Raising and resolving
// are requests whose answers the store keeps; the section redraws from them.

#include "KestroveKit/Records/TaskDetail.h"
#include "Platform/Time.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

class AppModel;
class KeyedRows;
class PlanPlainButton;
class PlanPopoverForm;
class SectionHeader;
class StyledButton;

struct BlockerCardModel {
    std::int64_t id = 0;
    std::string description;
    // "Raised by Ana · 2 hr. ago".
    std::string line;
    bool showsResolve = false;

    friend bool operator==(const BlockerCardModel&, const BlockerCardModel&) = default;
};

struct ResolvedBlockerModel {
    std::int64_t id = 0;
    std::string description;
    // "Resolved by Ana: what changed".
    std::string line;

    friend bool operator==(const ResolvedBlockerModel&, const ResolvedBlockerModel&) = default;
};

struct BlockersSectionModel {
    // Open Blockers; none when none is open.
    std::optional<int> count;
    bool showsRaise = false;
    std::vector<BlockerCardModel> open;
    // "2 resolved" over the folded list; none without resolved Blockers.
    std::optional<std::string> resolvedLabel;
    std::vector<ResolvedBlockerModel> resolved;

    friend bool operator==(const BlockersSectionModel&, const BlockersSectionModel&) = default;
};
// The raising times are read against `now` and written in `locale`.
BlockersSectionModel blockersSectionModel(const TaskDetail& task, platform::Instant now, std::string_view locale);

class LayoutMotion;

class BlockerCard final : public QWidget {
public:
    BlockerCard(BlockerCardModel card, std::function<void()> resolve, QWidget* parent = nullptr);
    void setCard(BlockerCardModel card);
    const BlockerCardModel& card() const noexcept { return card_; }
    StyledButton* resolveButton() const noexcept { return resolve_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCard(bool crossFading);

    BlockerCardModel card_;
    LayoutMotion* motion_ = nullptr;
    QWidget* description_ = nullptr;
    QWidget* line_ = nullptr;
    StyledButton* resolve_ = nullptr;
};

class BlockersSection final : public QWidget {
public:
    BlockersSection(AppModel& model, TaskDetail task, QWidget* parent = nullptr);
    ~BlockersSection() override;

    void setTask(TaskDetail task);
    const BlockersSectionModel& shown() const noexcept { return shown_; }

    SectionHeader* header() const noexcept { return header_; }
    // Null for a person who may not edit.
    StyledButton* raiseButton() const;
    BlockerCard* card(std::int64_t blockerId) const;
    // The disclosure line; null without resolved Blockers.
    PlanPlainButton* resolvedToggle() const;
    // The unfolded list; null while folded (and while it fades out).
    QWidget* resolvedList() const;

    bool raising() const noexcept { return raising_; }
    std::optional<std::int64_t> resolving() const noexcept { return resolving_; }
    const std::string& resolution() const noexcept { return resolution_; }
    bool showsResolved() const noexcept { return showsResolved_; }
    void setShowsResolved(bool shows);
    // The open resolve form; null while none is.
    PlanPopoverForm* resolveForm() const;

    void raise();
    void openResolve(std::int64_t blockerId);

private:
    void apply(bool animated);
    // The cards, then the fold line and, unfolded, the resolved list, as `shown_` has them.
    void place(bool animated);
    PlanPlainButton* makeToggle();
    void showToggle(PlanPlainButton& toggle);
    void resolve(std::int64_t blockerId);
    void closeResolve();

    AppModel& model_;
    TaskDetail task_;
    BlockersSectionModel shown_;
    SectionHeader* header_ = nullptr;
    StyledButton* raise_ = nullptr;
    // The open Blockers' cards, then the fold line and the unfolded list, in their box.
    QWidget* cardsBox_ = nullptr;
    KeyedRows* cards_ = nullptr;
    bool raising_ = false;
    std::optional<std::int64_t> resolving_;
    std::string resolution_;
    bool showsResolved_ = false;
    QPointer<PlanPopoverForm> resolveForm_;
};

} // namespace kestrove::app
