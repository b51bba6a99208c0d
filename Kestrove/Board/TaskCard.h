#pragma once

// The card of one Task on a Project board, its owners' marks and the drag image of one or several
// cards. What the card shows is decided by taskCardContent from its inputs and the clock; the
// widget lays that out and paints its rounded frame, which lifts while hovered.

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/AgentStep.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <QPixmap>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPushButton;

namespace kestrove::app {

class AppModel;
class AgentStepSlot;
class CardDrawnItem;
class ChangeMark;
class DepartureBoardStatus;
class DiscoveredMarker;
class HoverFade;
class IdentifierText;
class LiftFace;
class PullRequestMarker;
class ShadowHost;
class SmallChangesCounter;
class ThemedLabel;
struct Animation;

// The present as the card writes it: days and times in this calendar, zone and locale.
struct CardClock {
    platform::Instant now;
    platform::Calendar calendar = platform::Calendar::utc();
    std::string zoneId = "UTC";
    std::string locale = "en_GB";

    // The user's own calendar, zone and locale at `now`.
    static CardClock current(platform::Instant now);
};

struct TaskCardInputs {
    TaskSummary task;
    ProjectDetail project;
    std::optional<TaskCode> code;
    bool offersReview = false;
    bool isSelected = false;
    bool isDragPreview = false;
    std::optional<BoardChange> change;
    bool changeCascades = false;
    std::function<void()> changeLanded;
    std::function<void()> review;
};

// One line among the card's signals.
struct CardSignal {
    std::string symbol;
    std::string text;
    ThemedColor colour;
    std::string help;

    friend bool operator==(const CardSignal&, const CardSignal&) = default;
};

struct CardChecklist {
    std::string text;
    std::string spoken;
    // Every step done: drawn in the positive tone.
    bool complete = false;

    friend bool operator==(const CardChecklist&, const CardChecklist&) = default;
};

struct CardOwnersLook {
    std::optional<std::string> agent;
    Person person;
    std::string help;

    friend bool operator==(const CardOwnersLook&, const CardOwnersLook&) = default;
};
CardOwnersLook cardOwnersLook(const std::optional<std::string>& agent, const Person& person);

struct TaskCardContent {
    bool hasCover = false;
    bool coverCachedOnly = false;
    std::string identifier;
    std::optional<TaskLabel> label;
    std::string labelHelp;
    bool discovered = false;
    bool pullRequest = false;
    std::string title;
    // The Deliverable's letter and title.
    std::optional<std::pair<std::string, std::string>> deliverable;
    std::vector<CardSignal> lines;
    std::optional<Maintenance> smallChanges;
    bool processing = false;
    bool processingCascades = false;

    bool hasFooter = false;
    std::optional<CardChecklist> checklist;
    // The time in stage and its tooltip; none outside In Progress and Review.
    std::optional<std::string> timeInStage;
    std::string timeInStageHelp;
    std::optional<CardOwnersLook> owners;

    bool review = false;
    bool changeCascades = false;
    // The whole card read aloud: what comes before the agent's step or the time in stage, that
    // part, and what comes after.
    std::string spoken;
    std::string spokenLead;
    std::string spokenStep;
    std::string spokenTail;
    // What the pointer finds over its parts and the name does not say (a report's message, why it
    // is processing, since when it is in its stage): heard after the name.
    std::string spokenHelp;

    // Any of the signals' stack applies.
    bool hasSignals() const { return !lines.empty() || smallChanges.has_value(); }
};
TaskCardContent taskCardContent(const TaskCardInputs& inputs, const CardClock& clock);
// What the footer's slot says while it shows `step` (none: the time in stage, if any).
std::string taskCardStepSpoken(const TaskCardContent& content, const std::optional<AgentStep>& step);

// The frame by state: selection wins over hover; Reduce Motion keeps the card in place.
struct TaskCardFrameLook {
    bool tinted = false;
    ThemedColor border;
    double borderOpacity = 1;
    double shadowOpacity = 0.04;
    double shadowRadius = 1;
    double shadowOffset = 1;
    double lift = 0;

    friend bool operator==(const TaskCardFrameLook&, const TaskCardFrameLook&) = default;
};
TaskCardFrameLook taskCardFrameLook(bool isSelected, bool hovered, bool reduceMotion);

// How many times card titles were laid out on this thread (for tests).
std::size_t taskCardTitleLayouts();

class TaskCard final : public QWidget {
public:
    static constexpr double radius = 10;
    // Room around the frame for its shadow; a column overlaps its cards by it.
    static constexpr int marginX = 4;
    static constexpr int marginTop = 2;
    static constexpr int marginBottom = 8;

    TaskCard(AppModel& model, TaskCardInputs inputs, const CardClock& clock, QWidget* parent = nullptr);
    ~TaskCard() override;

    const TaskCardInputs& inputs() const noexcept { return inputs_; }
    const TaskCardContent& content() const noexcept { return content_; }
    bool hovered() const noexcept { return hovered_; }
    TaskCardFrameLook frameLook() const;
    // The card's frame inside the widget (the shadow's room around it, the lift applied).
    QRectF frameRect() const;

    // How far the selection's look has faded in, 0 to 1.
    double selectionLevel() const noexcept;
    void setSelected(bool selected);

    // Shows a new record in place: the card stays the same widget, so its hover, its selection
    // and the focus in it stay; "Processing" and the change mark fade in and out on `animation`
    // (the short ease under Reduce Motion), a change mark of the same change keeps playing, and
    // the agent's step riffles to a new word. The card's height is its holder's to animate.
    void setInputs(AppModel& model, TaskCardInputs inputs, const CardClock& clock, const Animation& animation);
    // The height the frame is drawn to while the card grows or shrinks, its shadow's room
    // included; none draws it to the widget's own height.
    void setShownHeight(std::optional<double> height);
    const std::optional<double>& shownHeight() const noexcept { return shownHeight_; }

    // What the card draws itself, and its title among them.
    const std::vector<CardDrawnItem*>& drawnItems() const noexcept { return drawnItems_; }
    const CardDrawnItem* titleItem() const noexcept { return title_; }
    QPushButton* reviewButton() const noexcept { return reviewButton_; }
    ChangeMark* changeMark() const noexcept { return changeMark_; }
    AgentStepSlot* agentSlot() const noexcept { return agentSlot_; }
    IdentifierText* identifierText() const noexcept { return identifier_; }
    PullRequestMarker* pullRequestMarker() const noexcept { return pullRequest_; }
    SmallChangesCounter* smallChangesCounter() const noexcept { return smallChanges_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Lets go of the card's picture of itself; the next paint draws it afresh.
    void forgetPicture();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What a new record keeps of the card it replaces, shown with the new content; none made anew.
    struct Kept {
        IdentifierText* identifier = nullptr;
        DiscoveredMarker* discovered = nullptr;
        PullRequestMarker* pullRequest = nullptr;
        SmallChangesCounter* smallChanges = nullptr;
        ThemedLabel* quiet = nullptr;
        QWidget* cover = nullptr;
        DepartureBoardStatus* processing = nullptr;
        AgentStepSlot* agentSlot = nullptr;
        QPushButton* review = nullptr;
        ChangeMark* changeMark = nullptr;
    };
    void build(AppModel& model, const CardClock& clock, const Kept& kept);
    QString spokenNow() const;
    CardDrawnItem* keep(CardDrawnItem* item, std::string key, Qt::Alignment alignment = {});
    // Glides the parts a new record left on the card from where they were drawn (`partsStood`,
    // `itemsStood`) to the places its layout gives them now.
    void glidePartsFrom(const std::map<QWidget*, QPoint>& partsStood, const std::map<std::string, QPointF>& itemsStood,
                        const Animation& animation);
    void paintFace(QPainter& painter);
    void applyLift();
    double liftShown() const;
    QRectF restingFrameRect() const;
    // Cuts the pictures of parts that went off at the frame's shown edge: the card below glides
    // into the room under it.
    void keepLeavingPartsInFrame();
    // The host that draws the hover's shadow around the card; none in a drag image or flight.
    ShadowHost* shadowHost() const;
    void castHoverShadow();

    TaskCardInputs inputs_;
    TaskCardContent content_;
    LiftFace* face_ = nullptr;
    bool hovered_ = false;
    std::optional<double> shownHeight_;
    HoverFade* hoverFade_ = nullptr;
    // The selection's tint and border fade in and out.
    HoverFade* selectionFade_ = nullptr;
    // The card at rest as last drawn, and what it was drawn from: a card that has not changed is
    // drawn again from it (a board's cards are drawn again under every page and picture that
    // passes over them).
    QPixmap picture_;
    std::size_t pictureKey_ = 0;
    int built_ = 0;
    // Owned by the card's layouts.
    std::vector<CardDrawnItem*> drawnItems_;
    // Owns the glide of the drawn items a new record moved.
    QObject* itemsGlide_ = nullptr;
    // Owns the fade of the drawn items a new record brought.
    QObject* itemsFade_ = nullptr;
    CardDrawnItem* title_ = nullptr;
    // The time in stage, while the card draws it itself (no slot).
    CardDrawnItem* quietLine_ = nullptr;
    QWidget* cover_ = nullptr;
    IdentifierText* identifier_ = nullptr;
    DiscoveredMarker* discovered_ = nullptr;
    PullRequestMarker* pullRequest_ = nullptr;
    SmallChangesCounter* smallChanges_ = nullptr;
    DepartureBoardStatus* processing_ = nullptr;
    QPushButton* reviewButton_ = nullptr;
    ChangeMark* changeMark_ = nullptr;
    AgentStepSlot* agentSlot_ = nullptr;
};

// Where a drag image's pieces go for a drag of `count` cards: the card 240 points wide, one or two
// card edges peeking out below and to the right, and the count's badge at the top-trailing corner.
struct DragPreviewLayout {
    double padding = 0;
    // The peeking edges, from the farthest (drawn first) to the nearest.
    std::vector<double> peekOffsets;
    std::optional<std::string> badge;

    friend bool operator==(const DragPreviewLayout&, const DragPreviewLayout&) = default;
};
DragPreviewLayout dragPreviewLayout(int count);

class DragPreview final : public QWidget {
public:
    static constexpr int cardWidth = 240;

    // Takes `card` (drawn with isDragPreview).
    DragPreview(int count, QWidget* card, QWidget* parent = nullptr);
    const DragPreviewLayout& layoutPlan() const noexcept { return plan_; }
    QWidget* card() const noexcept { return card_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DragPreviewLayout plan_;
    QWidget* card_;
};

} // namespace kestrove::app
