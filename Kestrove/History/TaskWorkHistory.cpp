#include "Kestrove/History/TaskWorkHistory.h"

#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KestroveClock.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/History/HumanUpdates.h"
#include "Kestrove/History/QuietLine.h"
#include "Kestrove/History/StepRows.h"
#include "Kestrove/History/StepsHeader.h"
#include "Kestrove/Inspector/CodeSummaryCard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;

constexpr const char* loadingText = "Loading Work History";
constexpr const char* emptyTitle = "No Work History yet";
constexpr const char* loadingEarlierText = "Loading";

Task<void> loadFirstPage(std::shared_ptr<WorkspaceStore> store, HistoryScope scope)
{
    if (!store) co_return;
    co_await store->loadHistory(scope, false);
}

// Started by the button: runs to its end even when the view goes, then clears the view's flag
// unless the view has since moved to another Task.
Task<void> loadEarlierPage(std::shared_ptr<WorkspaceStore> store, HistoryScope scope, QPointer<QWidget> view,
                           std::function<void()> done)
{
    co_await store->loadHistory(scope, true);
    if (view && done) done();
}

// The steps section: 14 points of room under a full-width rule. The rule is a line of its own
// laid over the top edge: the section draws no ground, so what leaves it fades whole as its room
// closes, not cut at its edge as at a card's.
class StepsSection final : public QWidget {
public:
    explicit StepsSection(QWidget* parent) : QWidget(parent), rule_(new Hairline(P::line, this))
    {
        setObjectName(QStringLiteral("stepsSection"));
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        rule_->setGeometry(0, 0, width(), 1);
        rule_->raise();
    }

private:
    Hairline* rule_;
};

// The fold moves on the fold's own motion; a change of the loaded entries keeps its curve under
// Reduce Motion, what comes and goes only fading there.
Animation historyChange(bool foldChanged, bool entriesChanged)
{
    return foldChanged      ? Animation::standard()
           : entriesChanged ? Animation::gentle().keepingCurve()
                            : Animation::gentle();
}

} // namespace

TaskWorkHistory::TaskWorkHistory(AppModel& model, Inputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("taskWorkHistory"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);
    codeCard_ = new CodeSummaryCard(model_, inputs_.taskId, inputs_.projectName, inputs_.repository, 0, this);
    column_->addWidget(codeCard_);
    // The code card opens its room as it comes: the history below glides down as it fades in.
    auto* cardRoom = new LayoutMotion(*this);
    connect(cardRoom, &LayoutMotion::resized, this, [this] { updateGeometry(); });

    firstPage_ = new KeyedTask<HistoryScope>(*this, model_.executor(), scope(), [this](HistoryScope key) {
        fixFold();
        refresh();
        return loadFirstPage(model_.store(), key);
    });

    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::histories || property == StoreProperty::taskCommits ||
            property == StoreProperty::account || property == StoreProperty::connection)
            refresh();
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference || property == AppProperty::store) refresh();
    });
    refresh();
}

TaskWorkHistory::~TaskWorkHistory() { minute_.cancel(); }

HistoryScope TaskWorkHistory::scope() const { return HistoryScope::task(inputs_.taskId); }

void TaskWorkHistory::setInputs(Inputs inputs)
{
    if (inputs == inputs_) return;
    const bool anotherTask = inputs.taskId != inputs_.taskId;
    const bool codeChanged = anotherTask || inputs.projectName != inputs_.projectName ||
                             inputs.repository != inputs_.repository;
    inputs_ = std::move(inputs);
    if (anotherTask) {
        stepsOpen_.reset();
        loading_ = false;
        frame_.reading.clear();
        ++generation_;
        // Another Task's history is drawn afresh, not moved on from this one's.
        dropSteps();
        afresh_ = true;
    }
    if (codeChanged) {
        auto* card = new CodeSummaryCard(model_, inputs_.taskId, inputs_.projectName, inputs_.repository, 0, this);
        delete column_->replaceWidget(codeCard_, card);
        codeCard_->deleteLater();
        codeCard_->hide();
        codeCard_ = card;
    }
    static_cast<KeyedTask<HistoryScope>*>(firstPage_)->setKey(scope());
    refresh();
}

void TaskWorkHistory::fixFold()
{
    if (!stepsOpen_) stepsOpen_ = !TaskHistoryStory::startsFolded(inputs_.stage);
}

void TaskWorkHistory::toggleSteps()
{
    stepsOpen_ = !open();
    refresh();
}

void TaskWorkHistory::loadEarlier()
{
    const auto store = model_.store();
    if (!store || loading_) return;
    loading_ = true;
    refresh();
    const auto generation = generation_;
    spawn<void>(model_.executor(),
                loadEarlierPage(store, scope(), QPointer<QWidget>(this), [this, generation] {
                    if (generation != generation_) return;
                    loading_ = false;
                    refresh();
                }));
}

void TaskWorkHistory::toggleReading(std::int64_t entryId)
{
    if (!frame_.reading.erase(entryId)) frame_.reading.insert(entryId);
    // The step opens or closes its card where it stands; the rest of the history stays as drawn.
    for (auto* row : rows_)
        if (row->entryId() == entryId && row->handOffStep()) row->handOffStep()->setReading(frame_.reading.contains(entryId));
    updateGeometry();
}

TaskWorkHistory::Frame TaskWorkHistory::makeFrame() const
{
    Frame frame;
    frame.reading = frame_.reading;
    frame.reference = model_.timeReference();
    frame.open = open();
    frame.loading = loading_;
    const auto store = model_.store();
    const HistoryFeed* feed = nullptr;
    const TaskCommits* code = nullptr;
    if (store) {
        const auto& histories = store->histories();
        if (const auto found = histories.find(scope()); found != histories.end()) feed = &found->second;
        const auto& commits = store->taskCommits();
        if (const auto found = commits.find(inputs_.taskId); found != commits.end()) code = &found->second;
        frame.you = signedInId(model_);
    }
    frame.story = TaskHistoryStory(feed ? feed->entries : std::vector<WorkHistoryEntry>{},
                                   code ? code->commits : std::vector<PushedCommit>{});
    frame.body = workHistoryBody(feed, code, frame.story);
    frame.handOffAtTop = handOffAtTop(frame.story, code);
    if (frame.story.handOff && feed)
        frame.cardShowsPullRequest = handOffCardShowsPullRequest(*frame.story.handOff, feed->entries);
    frame.hasEarlier = feed && feed->hasMore();
    const Instant now = model_.wallClock()->now();
    if (const auto since = quietSince(inputs_.stage, feed, now)) {
        frame.quietSince = *since;
        const auto reference = frame.reference;
        const auto calendar = reference == TimeReference::zulu ? platform::Calendar::utc() : model_.calendar();
        frame.quiet = Copy::TaskPage::nothingRecordedSince(*since, now, reference, calendar, platform::userLocale());
    }
    frame.days = workHistoryDays(frame.story, frame.reference, now, platform::userLocale(),
                                 platform::currentZoneIdentifier());
    if (feed)
        for (const auto& entry : feed->entries) frame.entryIds.push_back(entry.id);
    return frame;
}

void TaskWorkHistory::refresh()
{
    Frame next = makeFrame();
    scheduleMinute();
    if (built_ && next == frame_) return;
    const bool foldChanged = built_ && next.open != frame_.open;
    const bool entriesChanged = built_ && next.entryIds != frame_.entryIds;
    frame_ = std::move(next);
    rebuild(foldChanged, entriesChanged);
}

void TaskWorkHistory::scheduleMinute()
{
    minute_.cancel();
    if (TaskHistoryStory::startsFolded(inputs_.stage)) return;
    minute_ = model_.executor()->postAfter(untilNextMinute(model_.wallClock()->now()),
                                           [view = QPointer<TaskWorkHistory>(this)] {
                                               if (view) view->refresh();
                                           });
}

void TaskWorkHistory::dropSteps()
{
    if (!stepsSection_) return;
    stepsSection_->hide();
    stepsSection_->deleteLater();
    stepsSection_ = nullptr;
    header_ = nullptr;
    quiet_ = nullptr;
    stepsList_ = nullptr;
    stepRows_ = nullptr;
    loadEarlier_ = nullptr;
    rows_.clear();
}

void TaskWorkHistory::rebuild(bool foldChanged, bool entriesChanged)
{
    const bool redraw = content_ != nullptr && !afresh_;
    built_ = true;
    afresh_ = false;
    if (!content_) {
        content_ = new QWidget(this);
        content_->setObjectName(QStringLiteral("workHistoryContent"));
        auto* column = new QVBoxLayout(content_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column_->addWidget(content_);
        // What comes and goes fades, the hand-off card and the steps list included, and the lines
        // inside the blocks glide with them. They glide in the content's own frame: the code card
        // above moves the content as a whole, what fades in it included, so a card that grows at
        // once under Reduce Motion carries them down with it, never over or past them.
        contentMotion_ = new LayoutMotion(*content_, {.depth = 2, .ownFrame = true});
        connect(contentMotion_, &LayoutMotion::resized, this, [this] { updateGeometry(); });
    }
    // The whole history moves with a change: what stays glides from where it was drawn, what
    // goes fades where it stood while its room closes, and the height follows.
    const bool loadingGoes = redraw && loadingRow_ && loadingRow_->isVisible() && frame_.body != WorkHistoryBody::loading;
    const QRect loadingStood =
        loadingGoes ? QRect(loadingRow_->mapTo(window(), QPoint(0, 0)), loadingRow_->size()) : QRect();
    const Animation change = historyChange(foldChanged, entriesChanged);
    redrawing_ = redraw;
    contentMotion_->play(change, [&] { place(foldChanged, entriesChanged); }, redraw);
    redrawing_ = false;
    comeWhole();
    // What comes over the room of the loading row fades in once the row's picture fading there is
    // too faint to be seen: the words of the two never lie over each other.
    const auto pictured = [&] {
        const auto pictures = window()->findChildren<QWidget*>(QStringLiteral("leavingPicture"));
        return std::any_of(pictures.begin(), pictures.end(), [&](const QWidget* picture) {
            return picture->isVisible() && QRect(picture->mapTo(window(), QPoint(0, 0)), picture->size()) == loadingStood;
        });
    };
    if (loadingGoes && !standsStill(change, reducesMotion()) && pictured()) {
        const Animation& moving = motion(change, reducesMotion());
        QLayout& column = *content_->layout();
        for (int at = 0; at < column.count(); ++at)
            if (QWidget* block = column.itemAt(at)->widget();
                block && QRect(block->mapTo(window(), QPoint(0, 0)), block->size()).intersects(loadingStood))
                changeLookAfter(*block, {0, {}}, {}, moving, LayoutMotion::untilFaded(moving));
    }
    // Pages that place their column by hand hear of the new height this way.
    updateGeometry();
}

void TaskWorkHistory::comeWhole()
{
    // The history's own parts come in whole: while a neighbour glides across their room, an edge
    // that opens it grows over them or what went there still fades, they wait unseen.
    for (QWidget* part : {static_cast<QWidget*>(handOffCard_), static_cast<QWidget*>(quiet_), stepsList_,
                          static_cast<QWidget*>(header_ ? header_->routeStops() : nullptr)})
        if (part) LayoutMotion::comeWhenClear(*part);
}

void TaskWorkHistory::place(bool foldChanged, bool entriesChanged)
{
    auto& column = *static_cast<QVBoxLayout*>(content_->layout());
    // The steps section stays while steps are shown, keeping its rows, and so does every block
    // that is still shown: a block that goes hides, and the motion leaves its picture fading.
    if (frame_.body != WorkHistoryBody::steps) dropSteps();
    const auto drop = [](QWidget*& widget) {
        if (!widget) return;
        widget->hide();
        widget->deleteLater();
        widget = nullptr;
    };
    if (frame_.body != WorkHistoryBody::loading) drop(loadingRow_);
    if (frame_.body != WorkHistoryBody::empty) drop(empty_);

    std::vector<QWidget*> shown;
    placeHandOffCard(shown);
    placeLines(shown);
    switch (frame_.body) {
    case WorkHistoryBody::loading:
        if (!loadingRow_) {
            auto* row = new QWidget(content_);
            row->setObjectName(QStringLiteral("workHistoryLoading"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 12, 0, 12);
            line->setSpacing(8);
            auto* spinner = new ProgressSpinner(14, row);
            line->addWidget(spinner, 0, Qt::AlignVCenter);
            auto* words = new ThemedLabel(QString::fromUtf8(loadingText), P::text3, row);
            spinner->saidBy(*words);
            words->setFont(systemFont(12));
            line->addWidget(words, 0, Qt::AlignVCenter);
            line->addStretch(1);
            loadingRow_ = row;
        }
        shown.push_back(loadingRow_);
        break;
    case WorkHistoryBody::empty:
        if (!empty_) {
            empty_ = new EmptyState(emptyTitle, std::nullopt, std::string("clock"), content_);
            empty_->setObjectName(QStringLiteral("workHistoryEmpty"));
        }
        shown.push_back(empty_);
        break;
    case WorkHistoryBody::none: break;
    case WorkHistoryBody::steps: break;
    }
    // The blocks in their order, each kept where it was.
    while (auto* item = column.takeAt(0)) delete item;
    for (QWidget* block : shown) column.addWidget(block);
    if (frame_.body == WorkHistoryBody::steps) buildSteps(column, foldChanged, entriesChanged);
    for (QWidget* block : shown)
        if (block->isHidden() && content_->isVisible()) block->show();
    content_->setVisible(column.count() > 0);
}

// The card stands at the top while the rule holds, and comes and goes with the history's motion; a
// newer hand-off, or another way of telling it, is taken in place, what it tells anew fading in
// as what it told no more fades where it stood.
void TaskWorkHistory::placeHandOffCard(std::vector<QWidget*>& shown)
{
    const auto& story = frame_.story;
    if (!frame_.handOffAtTop) {
        if (handOffCard_) {
            // Gone for good, what glides up into its room waits until it has faded, never drawn
            // across it.
            LayoutMotion::setKeepsRoomUntilFaded(*handOffCard_);
            handOffCard_->hide();
            handOffCard_->deleteLater();
            handOffCard_ = nullptr;
        }
        return;
    }
    const HistoryPerson person = handOffCardPerson(story);
    if (handOffCard_) {
        handOffCard_->update(*story.handOff, person, frame_.you, frame_.cardShowsPullRequest);
    } else {
        auto* card = new HandOffCard(*story.handOff, person, frame_.you, frame_.cardShowsPullRequest, false, content_);
        card->setObjectName(QStringLiteral("workHistoryHandOff"));
        // It comes with the history as the code card above moves all of it.
        LayoutMotion::setWaitsCarried(*card);
        handOffCard_ = card;
    }
    shown.push_back(handOffCard_);
}

// The left-open line and the human updates, each kept by what it tells: a line that stays shows
// its words as they are now, a new one fades in, one that goes fades where it stood.
void TaskWorkHistory::placeLines(std::vector<QWidget*>& shown)
{
    const auto& story = frame_.story;
    if (!story.leftOpen && story.updates.empty()) {
        if (lines_) {
            lines_->hide();
            lines_->deleteLater();
        }
        lines_ = nullptr;
        leftOpen_ = nullptr;
        updates_.clear();
        updateIds_.clear();
        return;
    }
    if (!lines_) {
        lines_ = new QWidget(content_);
        lines_->setObjectName(QStringLiteral("workHistoryUpdates"));
        auto* stack = new QVBoxLayout(lines_);
        stack->setContentsMargins(4, 0, 4, 0);
        stack->setSpacing(12);
    }
    auto& stack = *static_cast<QVBoxLayout*>(lines_->layout());
    if (story.leftOpen && leftOpen_) {
        leftOpen_->update(model_, *story.leftOpen);
    } else if (story.leftOpen) {
        leftOpen_ = new LeftOpenLine(model_, *story.leftOpen, lines_);
    } else if (leftOpen_) {
        leftOpen_->hide();
        leftOpen_->deleteLater();
        leftOpen_ = nullptr;
    }
    std::map<std::int64_t, UpdateLine*> kept;
    for (std::size_t at = 0; at < updates_.size(); ++at) kept.emplace(updateIds_[at], updates_[at]);
    std::vector<UpdateLine*> lines;
    std::vector<std::int64_t> ids;
    for (const auto& update : story.updates) {
        // An entry listed twice is one line.
        if (std::find(ids.begin(), ids.end(), update.id) != ids.end()) continue;
        UpdateLine* line = nullptr;
        if (const auto found = kept.find(update.id); found != kept.end()) {
            line = found->second;
            line->update(model_, update);
            kept.erase(found);
        } else {
            line = new UpdateLine(model_, update, lines_);
        }
        lines.push_back(line);
        ids.push_back(update.id);
    }
    for (const auto& [id, line] : kept) {
        line->hide();
        line->deleteLater();
    }
    updates_ = std::move(lines);
    updateIds_ = std::move(ids);
    while (auto* item = stack.takeAt(0)) delete item;
    if (leftOpen_) stack.addWidget(leftOpen_);
    for (auto* line : updates_) stack.addWidget(line);
    if (lines_->isVisible()) {
        if (leftOpen_ && leftOpen_->isHidden()) leftOpen_->show();
        for (auto* line : updates_)
            if (line->isHidden()) line->show();
    }
    shown.push_back(lines_);
}

void TaskWorkHistory::buildSteps(QVBoxLayout& column, bool foldChanged, bool entriesChanged)
{
    const auto& story = frame_.story;
    if (!stepsSection_) {
        stepsSection_ = new StepsSection(content_);
        auto* stack = new QVBoxLayout(stepsSection_);
        stack->setContentsMargins(0, 14, 0, 0);
        stack->setSpacing(10);
    }
    column.addWidget(stepsSection_);
    stepsSection_->show();
    auto& stack = *static_cast<QVBoxLayout*>(stepsSection_->layout());
    // The quiet note stays while the stretch goes on, taking new words (the day turned, the time
    // reference switched, a newer moment) in place, their old ones fading over.
    const bool keepsQuiet = quiet_ && frame_.quiet;
    if (keepsQuiet && (quiet_->text() != *frame_.quiet || quietShownSince_ != frame_.quietSince)) {
        const Animation words = motion(historyChange(foldChanged, entriesChanged), reducesMotion());
        quiet_->setText(*frame_.quiet, quiet_->isVisible() ? &words : nullptr);
        quiet_->setToolTip(quietStretchHelp(model_, frame_.quietSince));
        quietShownSince_ = frame_.quietSince;
    }
    if (quiet_ && !keepsQuiet && !frame_.quiet && quiet_->isVisible() && redrawing_) {
        // The stretch ends: the note fades where it stands, then gives its room back on the curve,
        // so that the header never glides across it while it can be seen.
        QPointer<QWidget> going(std::exchange(quiet_, nullptr));
        const Animation change = historyChange(foldChanged, entriesChanged);
        changeLook(*going, {}, {0, {}}, motion(change, reducesMotion()), [this, going, change] {
            if (!going || !contentMotion_) return;
            contentMotion_->play(change, [&] { going->hide(); });
            going->deleteLater();
        });
    } else if (quiet_ && !keepsQuiet) {
        stack.removeWidget(quiet_);
        quiet_->hide();
        quiet_->deleteLater();
        quiet_ = nullptr;
    }
    int at = 0;
    if (frame_.quiet && !quiet_) {
        quiet_ = makeQuietStretch(model_, frame_.quietSince, model_.wallClock()->now(), stepsSection_);
        quietShownSince_ = frame_.quietSince;
        stack.insertWidget(0, quiet_);
        if (stepsSection_->isVisible()) quiet_->show();
    }
    if (quiet_) ++at;
    // The folded line of route stops fades in as the steps fold, and out where it stood as they open.
    if (header_) {
        // The header takes a new lead, count or people on the change that brought them.
        static const Animation entriesChange = Animation::gentle().keepingCurve();
        header_->setStory(story, frame_.open, inputs_.route,
                          foldChanged      ? &Animation::standard()
                          : entriesChanged ? &entriesChange
                                           : nullptr);
    } else {
        header_ = new StepsHeader(model_, story, frame_.open, inputs_.route, [this] { toggleSteps(); }, stepsSection_);
        stack.insertWidget(at, header_);
    }
    if (!frame_.open) {
        // Folded, the list goes: the history's motion fades it where it stood as its room closes.
        if (stepsList_) {
            stepsList_->hide();
            stepsList_->deleteLater();
        }
        stepsList_ = nullptr;
        stepRows_ = nullptr;
        loadEarlier_ = nullptr;
        rows_.clear();
        return;
    }

    const bool listMade = !stepsList_;
    if (listMade) {
        stepsList_ = new QWidget(stepsSection_);
        stepsList_->setObjectName(QStringLiteral("stepsList"));
        auto* steps = new QVBoxLayout(stepsList_);
        steps->setContentsMargins(30, 0, 0, 0);
        steps->setSpacing(2);
        // "Load earlier" stands above the rows, hidden while there is nothing earlier.
        auto* earlier = new QWidget(stepsList_);
        auto* inset = new QHBoxLayout(earlier);
        inset->setContentsMargins(64, 0, 0, 6);
        auto* button = new StyledButton(GhostButtonStyle{ControlSize::small}, earlier);
        button->setObjectName(QStringLiteral("loadEarlier"));
        connect(button, &QAbstractButton::clicked, this, [this] { loadEarlier(); });
        inset->addWidget(button);
        inset->addStretch(1);
        new LayoutMotion(*earlier, {.depth = 1, .ownFrame = true});
        LayoutMotion::setSizeFollows(*button);
        steps->addWidget(earlier);
        loadEarlier_ = button;
        // The rows follow the loaded entries: on the history's curve, Reduce Motion or not.
        stepRows_ = new KeyedRows(*steps, 1);
        stack.addWidget(stepsList_);
        // Shown now, so that its first change already moves; a hidden section shows it with itself.
        if (stepsSection_->isVisible()) stepsList_->show();
    }
    // Pressed until nothing earlier remains, "Load earlier" hands the keyboard to the first of the
    // entries it brought, which stand where it stood (a step Tab does not stop at holds it itself).
    QWidget& earlier = *loadEarlier_->parentWidget();
    const bool earlierHeldFocus = !frame_.hasEarlier && letGoOfFocus(earlier);
    const std::vector<QWidget*> listedBefore = stepRows_->rows();
    if (listMade || !stepsList_->isVisible()) {
        earlier.setVisible(frame_.hasEarlier);
    } else if (frame_.hasEarlier == earlier.isHidden()) {
        // It comes and goes on the history's motion: fading in as its room opens, or where it
        // stood as its room closes.
        const Animation change = historyChange(foldChanged, entriesChanged);
        if (frame_.hasEarlier)
            ShiftFade{}.insert(earlier, change);
        else
            ShiftFade{}.remove(earlier, change, {});
    }
    showEarlierWords(historyChange(foldChanged, entriesChanged), !listMade);

    // A day heading is kept by its text, a step by its id.
    struct Listed {
        std::optional<std::string> day;
        std::size_t step = 0;
    };
    std::vector<RowKey> keys;
    std::vector<Listed> listed;
    for (std::size_t index = 0; index < story.steps.size(); ++index) {
        if (const auto& day = frame_.days[index]) {
            keys.emplace_back("day:" + *day);
            listed.push_back({*day, index});
        }
        keys.emplace_back(story.steps[index].id());
        listed.push_back({std::nullopt, index});
    }
    keys = distinctRowKeys(keys);
    const auto setupOf = [this, &story, change = historyChange(foldChanged, entriesChanged)](std::size_t index) {
        StepRow::Setup setup;
        setup.change = change;
        setup.showsTime = story.showsTime(index);
        setup.route = inputs_.route;
        setup.handOffAtTop = frame_.handOffAtTop;
        if (const auto* entry = story.steps[index].entry()) {
            setup.reading.open = frame_.reading.contains(entry->id);
            setup.reading.toggle = [this, id = entry->id] { toggleReading(id); };
        }
        return setup;
    };
    // The rows move on the history's change: its curve, under Reduce Motion too, as the loaded
    // entries change.
    KeyedRows::Motion rowMotion;
    if (entriesChanged) rowMotion.animation = Animation::gentle().keepingCurve();
    // A step that comes at the bottom waits while the list's growing edge is across it.
    rowMotion.comesWhenClear = true;
    stepRows_->setMotion(std::move(rowMotion));
    stepRows_->setRows(
        keys,
        [this, &listed, &story, &setupOf](const RowKey&, std::size_t at) -> QWidget* {
            const auto& what = listed[at];
            if (what.day) return new StepDay(*what.day, stepsList_);
            return new StepRow(model_, story.steps[what.step], story, setupOf(what.step), stepsList_);
        },
        [this, &listed, &story, &setupOf](const RowKey&, QWidget& row, std::size_t at) {
            const auto& what = listed[at];
            return what.day || static_cast<StepRow&>(row).update(model_, story.steps[what.step], story, setupOf(what.step));
        });
    rows_.clear();
    for (std::size_t at = 0; at < listed.size(); ++at)
        if (!listed[at].day) rows_.push_back(static_cast<StepRow*>(stepRows_->rows()[at]));
    if (earlierHeldFocus) {
        std::vector<QWidget*> brought;
        for (StepRow* row : rows_)
            if (std::find(listedBefore.begin(), listedBefore.end(), row) == listedBefore.end()) brought.push_back(row);
        passFocusOn(earlier, brought, 0, brought.empty() ? nullptr : brought.front());
    }
}

void TaskWorkHistory::showEarlierWords(const Animation& change, bool animated)
{
    if (!loadEarlier_) return;
    auto& button = *static_cast<StyledButton*>(loadEarlier_);
    QWidget& earlier = *button.parentWidget();
    const QString words = frame_.loading ? QString::fromUtf8(loadingEarlierText) : qt(Copy::History::loadEarlier);
    if (button.text() != words) {
        // "Loading" takes its narrower width, and back, on the curve as the words cross-fade.
        // Standing still under Reduce Motion the words change at once with the width: old words
        // fading in a button that took the new width at once would be cut at its sides, or, held
        // to the old width, it would jump as they end.
        const bool moves = animated && earlier.isVisible() && !standsStill(change, reducesMotion());
        earlier.findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly)->play(change, [&] {
            if (moves)
                crossFadeLabel(button, words, motion(change, reducesMotion()));
            else
                button.setText(words);
        }, moves);
    }
    setBusy(button, frame_.loading);
}

std::vector<std::string> TaskWorkHistory::dayHeadings() const
{
    std::vector<std::string> headings;
    if (!frame_.open || frame_.body != WorkHistoryBody::steps) return headings;
    for (const auto& day : frame_.days)
        if (day) headings.push_back(*day);
    return headings;
}

} // namespace kestrove::app
