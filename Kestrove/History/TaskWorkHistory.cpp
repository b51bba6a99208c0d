#include "Kestrove/History/TaskWorkHistory.h"

#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/KestroveClock.h"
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
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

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

// The steps section: 14 points of room under a full-width rule.
class StepsSection final : public QWidget {
public:
    explicit StepsSection(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("stepsSection")); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(0, 0, width(), 1), resolve(P::line, *this)); }
};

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
    const bool arrived = built_ && next.entryIds != frame_.entryIds;
    frame_ = std::move(next);
    rebuild(foldChanged);
    if (arrived) ShiftFade{}.insert(*content_, motion(Animation::gentle(), reducesMotion()));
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

void TaskWorkHistory::rebuild(bool foldChanged)
{
    QWidget* previousCard = handOffCard_;
    const bool redraw = content_ != nullptr;
    built_ = true;
    handOffCard_ = loadingRow_ = empty_ = nullptr;
    header_ = nullptr;
    quiet_ = nullptr;
    leftOpen_ = nullptr;
    loadEarlier_ = nullptr;
    rows_.clear();
    updates_.clear();
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("workHistoryContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column_->addWidget(content_);

    const auto& story = frame_.story;
    placeHandOffCard(*column, previousCard, redraw);
    if (story.leftOpen || !story.updates.empty()) {
        auto* lines = new QWidget(content_);
        lines->setObjectName(QStringLiteral("workHistoryUpdates"));
        auto* stack = new QVBoxLayout(lines);
        stack->setContentsMargins(4, 0, 4, 0);
        stack->setSpacing(12);
        if (story.leftOpen) {
            leftOpen_ = new LeftOpenLine(model_, *story.leftOpen, lines);
            stack->addWidget(leftOpen_);
        }
        for (const auto& update : story.updates) {
            updates_.push_back(new UpdateLine(model_, update, lines));
            stack->addWidget(updates_.back());
        }
        column->addWidget(lines);
    }
    switch (frame_.body) {
    case WorkHistoryBody::loading: {
        auto* row = new QWidget(content_);
        row->setObjectName(QStringLiteral("workHistoryLoading"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 12, 0, 12);
        line->setSpacing(8);
        line->addWidget(new ProgressSpinner(14, row), 0, Qt::AlignVCenter);
        auto* words = new ThemedLabel(QString::fromUtf8(loadingText), P::text3, row);
        words->setFont(systemFont(12));
        line->addWidget(words, 0, Qt::AlignVCenter);
        line->addStretch(1);
        column->addWidget(row);
        loadingRow_ = row;
        break;
    }
    case WorkHistoryBody::empty:
        empty_ = new EmptyState(emptyTitle, std::nullopt, std::string("clock"), content_);
        empty_->setObjectName(QStringLiteral("workHistoryEmpty"));
        column->addWidget(empty_);
        break;
    case WorkHistoryBody::none: break;
    case WorkHistoryBody::steps: buildSteps(*column, foldChanged); break;
    }
    content_->setVisible(column->count() > 0);
    // Pages that place their column by hand hear of the new height this way.
    updateGeometry();
}

// The card fades in when it comes to the top and out when it leaves, keeping its place until it
// has gone; the first drawing and Reduce Motion show the change at once.
void TaskWorkHistory::placeHandOffCard(QVBoxLayout& column, QWidget* previous, bool redraw)
{
    const bool fades = redraw && !reducesMotion();
    if (frame_.handOffAtTop) {
        // A card that comes back takes the place of the one on its way out.
        if (leavingCard_) {
            leavingCard_->hide();
            leavingCard_->deleteLater();
            leavingCard_ = nullptr;
        }
        const auto& story = frame_.story;
        auto* card = new HandOffCard(*story.handOff, handOffCardPerson(story), frame_.you,
                                     frame_.cardShowsPullRequest, false, content_);
        card->setObjectName(QStringLiteral("workHistoryHandOff"));
        column.addWidget(card);
        handOffCard_ = card;
        if (fades && !previous) ShiftFade{}.insert(*card, Animation::gentle());
        return;
    }
    const bool leaves = fades && previous;
    if (leaves) leavingCard_ = previous;
    if (!leavingCard_) return;
    // The redrawn content takes over the leaving card from the one it replaces.
    leavingCard_->setParent(content_);
    column.addWidget(leavingCard_);
    leavingCard_->show();
    if (!leaves) return;
    ShiftFade{}.remove(*leavingCard_, Animation::gentle(), [this, card = QPointer<QWidget>(leavingCard_)] {
        if (!card) return;
        if (leavingCard_ == card) leavingCard_ = nullptr;
        card->deleteLater();
        updateGeometry();
    });
}

void TaskWorkHistory::buildSteps(QVBoxLayout& column, bool foldChanged)
{
    const auto& story = frame_.story;
    auto* section = new StepsSection(content_);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 14, 0, 0);
    stack->setSpacing(10);
    column.addWidget(section);

    if (frame_.quiet) {
        quiet_ = makeQuietStretch(model_, frame_.quietSince, model_.wallClock()->now(), section);
        stack->addWidget(quiet_);
    }
    header_ = new StepsHeader(model_, story, frame_.open, inputs_.route, [this] { toggleSteps(); }, section);
    stack->addWidget(header_);
    if (!frame_.open) return;

    auto* list = new QWidget(section);
    list->setObjectName(QStringLiteral("stepsList"));
    auto* steps = new QVBoxLayout(list);
    steps->setContentsMargins(30, 0, 0, 0);
    steps->setSpacing(2);
    stack->addWidget(list);
    if (frame_.hasEarlier) {
        auto* button = new StyledButton(GhostButtonStyle{ControlSize::small}, list);
        button->setObjectName(QStringLiteral("loadEarlier"));
        button->setText(frame_.loading ? QString::fromUtf8(loadingEarlierText) : qt(Copy::History::loadEarlier));
        button->setEnabled(!frame_.loading);
        connect(button, &QAbstractButton::clicked, this, [this] { loadEarlier(); });
        auto* inset = new QHBoxLayout;
        inset->setContentsMargins(64, 0, 0, 6);
        inset->addWidget(button);
        inset->addStretch(1);
        steps->addLayout(inset);
        loadEarlier_ = button;
    }
    for (std::size_t index = 0; index < story.steps.size(); ++index) {
        const auto& step = story.steps[index];
        if (frame_.days[index]) steps->addWidget(new StepDay(*frame_.days[index], list));
        StepRow::Setup setup;
        setup.showsTime = story.showsTime(index);
        setup.route = inputs_.route;
        setup.handOffAtTop = frame_.handOffAtTop;
        if (const auto* entry = step.entry()) {
            setup.reading.open = frame_.reading.contains(entry->id);
            setup.reading.toggle = [this, id = entry->id] { toggleReading(id); };
        }
        auto* row = new StepRow(model_, step, story, std::move(setup), list);
        steps->addWidget(row);
        rows_.push_back(row);
    }
    if (foldChanged) ShiftFade{QSizeF(0, 0), QSizeF(0, 0)}.insert(*list, motion(Animation::standard(), reducesMotion()));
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
