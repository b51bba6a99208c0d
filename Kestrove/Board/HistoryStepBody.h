#pragma once

// The views that draw one step of a Task's Work History: the step (symbol, then its words and
// chips, or an agent's hand-off), the symbol column, the hand-off card, a person's avatar, the
// "With <agent>" capsule and a stage move drawn as a stretch of route.

#include "KestroveKit/Records/HistoryStepLine.h"
#include "KestroveKit/Records/HistoryStory.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"

#include "KestroveKit/Design/RGBA.h"

#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

enum class Tone;
class PullRequestButton;

struct AttributionPill {
    std::string label;
    std::string symbol;
    Tone tone;

    friend bool operator==(const AttributionPill&, const AttributionPill&) = default;
};
// None for an observed step.
std::optional<AttributionPill> attributionPill(Attribution attribution);

// A run of a styled text; `weight` as CSS writes it (400 regular, 500 medium, 600 semibold).
struct HistoryRun {
    std::string text;
    ThemedColor colour;
    int weight = 400;
};

// Wrapping, selectable text of runs in one size; its colours follow the appearance shown.
class HistoryRichText final : public QLabel {
public:
    HistoryRichText(std::vector<HistoryRun> runs, double points, QWidget* parent = nullptr);
    void setRuns(std::vector<HistoryRun> runs);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    std::vector<HistoryRun> runs_;
};

// Every part is text or strong: the line is one wrapping, selectable text.
bool isPlainStepLine(const HistoryStepLine& line);
// "<from> to <to>".
std::string stageMoveSpoken(std::string_view from, std::string_view to);

class HistoryStepBody final : public QWidget {
public:
    HistoryStepBody(const WorkHistoryEntry& entry, std::optional<std::int64_t> you, RouteColour route,
                    bool showsSymbol, bool showsPullRequest, QWidget* parent = nullptr);

    bool hasHandOff() const noexcept { return handOff_; }
    // The views of its line read on their own, after the line: its chips, each a keyboard's stop.
    std::vector<QWidget*> readApart() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    bool handOff_ = false;
    QWidget* line_ = nullptr;
};

class StepSymbol final : public QWidget {
public:
    explicit StepSymbol(std::optional<std::string> name, QWidget* parent = nullptr);
    const std::optional<std::string>& name() const noexcept { return name_; }
    QSize sizeHint() const override { return {16, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::string> name_;
};

class HandOffCard final : public QWidget {
public:
    HandOffCard(const HandOff& handOff, const HistoryPerson& person, std::optional<std::int64_t> you,
                bool showsPullRequest, bool showsRemaining, QWidget* parent = nullptr);

    // Takes another hand-off's words in place: a line that stays keeps its view and shows the new
    // words, one more is made, one fewer hides, so that what holds the card can play the change.
    void update(const HandOff& handOff, const HistoryPerson& person, std::optional<std::int64_t> you,
                bool showsPullRequest);
    // Tells the work left open, under its heading after what changed, or leaves it out, in place.
    void setShowsRemaining(bool shows);
    // The words of the work left open shown; none while left out.
    QWidget* remaining() const noexcept { return remainingWords_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Puts the card's views in the column in their order, with the gaps between them.
    void lay();

    std::optional<std::string> remaining_;
    bool showsRemaining_ = false;
    QWidget* heading_ = nullptr;
    std::vector<QLabel*> changes_;
    QWidget* remainingHeading_ = nullptr;
    QLabel* remainingWords_ = nullptr;
    QWidget* rule_ = nullptr;
    HistoryRichText* said_ = nullptr;
    // The reported-by sentence said_ shows, with the agent stressed in it.
    std::string saidKey_;
    PullRequestButton* pullRequest_ = nullptr;
};

// The shared avatar of a person named in a story; -1 for a person without an id.
class HistoryAvatar final : public QWidget {
public:
    HistoryAvatar(const HistoryPerson& person, double size, QWidget* parent = nullptr);
    static Person avatarPerson(const HistoryPerson& person);
};

class AgentBadge final : public QWidget {
public:
    explicit AgentBadge(std::string agent, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string agent_;
    QString text_;
};

class StageMoveMark final : public QWidget {
public:
    StageMoveMark(std::string from, std::string to, RouteColour route, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string from_;
    std::string to_;
    RouteColour route_;
};

} // namespace kestrove::app
