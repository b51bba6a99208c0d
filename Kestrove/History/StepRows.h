#pragma once

// One row per step of a Task's Work History, after a day heading where a new day starts: the
// clock column, then either a pushed commit (its short hash a link to the code host) or an entry
// with the actor's chip and its words, a hand-off folding out into its card.

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/History/WorkHistoryModel.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskHistoryStory.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class DisclosureChevron;
class HandOffCard;
class LayoutMotion;

// A plain text of one line in the system face.
ThemedLabel* stepText(const std::string& text, double points, ThemedColor colour, QWidget* parent,
                      QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::standard);
// A borderless button drawn by the widgets laid inside it; clicks anywhere on it count.
QPushButton* plainButton(QWidget* parent);
// A plain button of a medium-weight text and a chevron in the primary ink, at its ideal size.
QPushButton* chevronButton(const std::string& text, double points, const char* chevron, double chevronPoints,
                           int spacing, QWidget* parent);

// The day's text in spaced capitals, a heading.
class StepDay final : public QWidget {
public:
    explicit StepDay(const std::string& text, QWidget* parent = nullptr);
};

// "Pushed", the short hash (a link when the address may be opened) and the title.
class CommitStep final : public QWidget {
public:
    explicit CommitStep(const PushedCommit& commit, QWidget* parent = nullptr);
    // None when the commit's address is not a web address.
    QAbstractButton* link() const noexcept { return link_; }

private:
    QAbstractButton* link_ = nullptr;
};

// "Handed off the work." and, while read, the hand-off card.
class HandOffStep final : public QWidget {
public:
    struct Reading {
        bool open = false;
        std::function<void()> toggle;
    };
    HandOffStep(AppModel& model, const HandOff& handOff, const WorkHistoryEntry& entry, bool offersReading,
                bool showsRemaining, Reading reading, QWidget* parent = nullptr);

    // None when the card at the top already shows this hand-off.
    QAbstractButton* readButton() const noexcept { return read_; }
    // None while not read; a closing card is no longer it.
    QWidget* card() const noexcept { return card_; }
    bool reading() const noexcept { return reading_; }
    // The read button's chevron, in degrees: 0 closed, 90 read.
    double chevronTurn() const;

    // Opens or closes the card where it stands: it fades while the chevron turns.
    void setReading(bool open);
    // Offers the reading or not, and has the card tell the remaining work or not, in place.
    void setRole(bool offersReading, bool showsRemaining, const Animation& animation);
    // `element`, read as one and holding this step, reads the open card on its own after it.
    void readCardApartFrom(QWidget& element);

private:
    void readCardApart();
    void makeReadButton();

    std::function<void()> toggle_;
    bool showsRemaining_ = true;
    std::function<QWidget*(QWidget*)> makeCard_;
    QHBoxLayout* summary_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QAbstractButton* read_ = nullptr;
    ThemedLabel* readWords_ = nullptr;
    DisclosureChevron* chevron_ = nullptr;
    QWidget* card_ = nullptr;
    // The card itself, inside its inset.
    HandOffCard* cardBody_ = nullptr;
    QPointer<QWidget> element_;
    bool reading_ = false;
};

class StepRow final : public QWidget {
public:
    struct Setup {
        bool showsTime = false;
        RouteColour route = RouteColour::unknown;
        bool handOffAtTop = false;
        // Whether this row's hand-off is being read, and how to flip that.
        HandOffStep::Reading reading;
        // What a change of the row's part in the story moves on: the history's change.
        Animation change = Animation::gentle();
    };
    StepRow(AppModel& model, const TaskHistoryStory::Step& step, const TaskHistoryStory& story, Setup setup,
            QWidget* parent = nullptr);

    // Shows the step as it now stands: its clock and its actor's chip change in place; false when
    // anything else it draws changed, and the row has to be made again.
    bool update(AppModel& model, const TaskHistoryStory::Step& step, const TaskHistoryStory& story,
                const Setup& setup);

    const std::string& clock() const noexcept { return clock_; }
    // None without one.
    QWidget* actorChip() const noexcept { return chip_; }
    HandOffStep* handOffStep() const noexcept { return handOff_; }
    CommitStep* commitStep() const noexcept { return commit_; }
    // The entry shown; none for a commit.
    std::optional<std::int64_t> entryId() const noexcept { return entryId_; }


private:
    // Everything the row draws but its clock.
    struct Shape {
        TaskHistoryStory::Step step;
        std::optional<ActorChip> chip;
        std::optional<HandOffStepRole> role;
        RouteColour route = RouteColour::unknown;
        std::optional<std::int64_t> you;

        friend bool operator==(const Shape&, const Shape&) = default;
    };
    static Shape shapeOf(AppModel& model, const TaskHistoryStory::Step& step, const TaskHistoryStory& story,
                         const Setup& setup);
    QWidget* makeChip(const ActorChip& chip);

    Shape shape_;
    std::string clock_;
    ThemedLabel* time_ = nullptr;
    QWidget* chip_ = nullptr;
    // The entry's line, chip first, and the motion its chip changes on.
    QHBoxLayout* body_ = nullptr;
    LayoutMotion* parts_ = nullptr;
    HandOffStep* handOff_ = nullptr;
    CommitStep* commit_ = nullptr;
    std::optional<std::int64_t> entryId_;
};

} // namespace kestrove::app
