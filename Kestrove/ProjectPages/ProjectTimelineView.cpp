#include "Kestrove/ProjectPages/ProjectTimelineView.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/KestroveClock.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectPages/CodeCardTurn.h"
#include "Kestrove/ProjectPages/TimelineComingNext.h"
#include "Kestrove/ProjectPages/TimelineDayGroup.h"
#include "Kestrove/ProjectPages/TimelineEmpty.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/ProjectPages/TimelineMarkerRow.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

const ProjectTimeline* heldTimeline(const AppModel& model, std::int64_t projectId)
{
    const auto& store = model.store();
    if (!store) return nullptr;
    const auto& timelines = store->timelines();
    const auto found = timelines.find(projectId);
    return found == timelines.end() ? nullptr : &found->second;
}

// The foot: a thick rule over the note and, at its end, "Earlier" or its spinner.
class TimelineFoot final : public QWidget {
public:
    explicit TimelineFoot(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("timelineFoot")); }

protected:
    void paintEvent(QPaintEvent*) override { paintTimelineTopRule(*this, 3, Tokens::Palette::text1); }
};

// The list's row that holds the message, apart from the sections' ids.
constexpr std::string_view timelineMessageKey = "list-message";
constexpr const char* timelineMessageTitle = "timelineMessageTitle";

void retire(QWidget*& widget)
{
    if (!widget) return;
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}

template <class View>
void retire(View*& view)
{
    QWidget* widget = view;
    retire(widget);
    view = nullptr;
}

} // namespace

ProjectTimelineView::ProjectTimelineView(AppModel& model, ProjectDetail project, TimelineChoices choices,
                                         QWidget* parent)
    : QScrollArea(parent), model_(model), project_(std::move(project)), choices_(std::move(choices)),
      now_(model.wallClock()->now())
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("projectTimeline"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // It takes the focus to scroll by keys: a pane named as its tab.
    setAccessibleName(qt(Copy::Timeline::title));
    AccessibleActions::on(*this).readAs(QAccessible::Pane);
    stopOnlyWhileItScrolls(*this);

    auto* holder = new QWidget(this);
    holder->setAutoFillBackground(false);
    auto* leading = new QHBoxLayout(holder);
    leading->setContentsMargins(0, 0, 0, 0);
    leading->setSpacing(0);
    content_ = new QWidget(holder);
    content_->setObjectName(QStringLiteral("timelineContent"));
    content_->setMaximumWidth(contentMaximumWidth);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(40, 32, 40, 48);
    column_->setSpacing(0);
    // The states and notes over the list, then its sections, then the foot and the room below.
    auto* head = new QWidget(content_);
    head->setObjectName(QStringLiteral("timelineHead"));
    head_ = new QVBoxLayout(head);
    head_->setContentsMargins(0, 0, 0, 0);
    head_->setSpacing(0);
    column_->addWidget(head);
    // The note that says why the list is empty is the list's first row: it comes and goes with the
    // days it stands for, what follows gliding with them, and only fades.
    KeyedRows::Motion listMotion;
    listMotion.fadesOnly = [](const RowKey& key) { return key == RowKey(std::string(timelineMessageKey)); };
    sections_ = new KeyedRows(*column_, 1, std::move(listMotion));
    column_->addStretch(1);
    leading->addWidget(content_, 1);
    leading->addStretch(0);
    setWidget(holder);
    layScrollBarOverContent(*this);
    // On the scroll area itself, so the cards' stagger outlives a rebuilt content widget.
    TimelineCardMotion::on(*this);

    load_ = new KeyedTask<std::int64_t>(*this, model_.executor(), project_.id, [this](std::int64_t projectId) {
        return runLoad(model_.store(), QPointer<ProjectTimelineView>(this), projectId);
    });
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::timelines || property == StoreProperty::connection) recompute();
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference) recompute();
    });
    scheduleMinute();
    recompute();
}

ProjectTimelineView::~ProjectTimelineView()
{
    minute_.cancel();
}

std::string ProjectTimelineView::summaryLine(std::int64_t projectId, platform::Instant now, const AppModel& model)
{
    return timelineSummary(heldTimeline(model, projectId), now, model.timeReference(), platform::userLocale());
}

void ProjectTimelineView::setProject(ProjectDetail project)
{
    if (project == project_) return;
    const bool another = project.id != project_.id;
    project_ = std::move(project);
    if (another) {
        failed_ = false;
        loadingEarlier_ = false;
        static_cast<KeyedTask<std::int64_t>*>(load_)->setKey(project_.id);
    }
    recompute();
}

void ProjectTimelineView::choicesChanged()
{
    recompute();
}

Task<void> ProjectTimelineView::runLoad(std::shared_ptr<WorkspaceStore> store, QPointer<ProjectTimelineView> page,
                                        std::int64_t projectId)
{
    if (!store) co_return;
    if (page) {
        page->failed_ = false;
        page->recompute();
    }
    const bool loaded = co_await store->loadTimeline(projectId);
    if (page && page->project_.id == projectId) page->finishLoad(loaded);
}

void ProjectTimelineView::finishLoad(bool loaded)
{
    const ProjectTimeline* held = heldTimeline(model_, project_.id);
    failed_ = timelineLoadFailed(loaded, held);
    const auto chosen = choices_.read();
    const auto fitting = choicesAfterLoad(held, chosen);
    if (fitting != chosen) choices_.write(fitting);
    recompute();
}

void ProjectTimelineView::tryAgain()
{
    spawn<void>(model_.executor(), runLoad(model_.store(), QPointer<ProjectTimelineView>(this), project_.id));
}

Task<void> ProjectTimelineView::runEarlier(std::shared_ptr<WorkspaceStore> store, QPointer<ProjectTimelineView> page,
                                           std::int64_t projectId)
{
    // The store reports a failure itself; the link comes back either way.
    try {
        if (store) co_await store->loadEarlierTimeline(projectId);
    } catch (...) {
    }
    if (page) page->earlierEnded();
}

void ProjectTimelineView::loadEarlier()
{
    // The spinner stands in for the link meanwhile: one page at a time.
    if (loadingEarlier_) return;
    loadingEarlier_ = true;
    recompute();
    spawn<void>(model_.executor(), runEarlier(model_.store(), QPointer<ProjectTimelineView>(this), project_.id));
}

void ProjectTimelineView::earlierEnded()
{
    loadingEarlier_ = false;
    recompute();
}

void ProjectTimelineView::scheduleMinute()
{
    minute_ = model_.executor()->postAfter(untilNextMinute(model_.wallClock()->now()),
                                           [page = QPointer<ProjectTimelineView>(this)] {
                                               if (!page) return;
                                               page->now_ = page->model_.wallClock()->now();
                                               page->recompute();
                                               page->scheduleMinute();
                                           });
}

QWidget* ProjectTimelineView::makeStateRow(bool failedRow)
{
    auto* row = new QWidget(content_);
    row->setObjectName(failedRow ? QStringLiteral("timelineFailed") : QStringLiteral("timelineLoading"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(failedRow ? 12 : 8);
    if (failedRow) {
        layout->addWidget(sheetLabel(Copy::Timeline::couldNotRead, "timelineFailedText", systemFont(13),
                                     Tokens::Palette::text3, row),
                          0, Qt::AlignVCenter);
        auto* again = new StyledButton(GhostButtonStyle{ControlSize::small}, row);
        again->setObjectName(QStringLiteral("timelineTryAgain"));
        again->setText(qt(Copy::Timeline::tryAgain));
        connect(again, &QAbstractButton::clicked, this, &ProjectTimelineView::tryAgain);
        layout->addWidget(again, 0, Qt::AlignVCenter);
    } else {
        auto* spinner = new ProgressSpinner(16, row);
        layout->addWidget(spinner, 0, Qt::AlignVCenter);
        auto* words = sheetLabel(Copy::Timeline::loading, "timelineLoadingText", systemFont(12), Tokens::Palette::text3, row);
        spinner->saidBy(*words);
        layout->addWidget(words, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    return row;
}

void ProjectTimelineView::buildFoot()
{
    foot_ = new TimelineFoot(content_);
    auto* layout = new QHBoxLayout(foot_);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(16);
    auto* note = sheetLabel(Copy::Timeline::historyNote, "timelineFootNote", systemFont(13), Tokens::Palette::text3,
                            foot_, true);
    // It narrows and widens on the curve as the link at the end comes and goes.
    LayoutMotion::setSizeFollows(*note);
    layout->addWidget(note, 1, Qt::AlignVCenter);
    earlier_ = new TimelineLink(std::string(Copy::Timeline::earlier), "chevron.down", Tokens::Palette::text2, 13, foot_);
    earlier_->setObjectName(QStringLiteral("timelineEarlier"));
    connect(earlier_, &QAbstractButton::clicked, this, &ProjectTimelineView::loadEarlier);
    layout->addWidget(earlier_, 0, Qt::AlignVCenter);
    earlierSpinner_ = new ProgressSpinner(16, foot_);
    earlierSpinner_->setObjectName(QStringLiteral("timelineEarlierSpinner"));
    layout->addWidget(earlierSpinner_, 0, Qt::AlignVCenter);
    footMotion_ = new LayoutMotion(*foot_);
}

void ProjectTimelineView::recompute()
{
    const ProjectTimeline* held = heldTimeline(model_, project_.id);
    state_ = timelinePageState(held, failed_);
    const TimelineFilters chosen = choices_.read();
    std::vector<QWidget*> order;

    // "Try again" pressed from the keyboard: the row that stands in next takes it (the spinner,
    // heard as loading), then the first control of what loaded; Qt would throw it elsewhere.
    bool stateRowHadKeyboard = false;
    const auto keepRow = [&](QWidget*& row, bool wanted, bool failedRow) {
        if (!wanted) {
            if (row && letGoOfFocus(*row)) stateRowHadKeyboard = true;
            return retire(row);
        }
        if (!row) row = makeStateRow(failedRow);
        order.push_back(row);
    };
    keepRow(loadingRow_, state_ == TimelinePageState::loading, false);
    keepRow(failedRow_, state_ == TimelinePageState::failed, true);

    const auto strip = held ? comingNextStrip(*held, chosen.person, project_.role) : std::nullopt;
    if (strip) {
        TimelineComingNextInputs in{strip->items, strip->inReview, strip->inProgress, now_, {}};
        if (strip->opensTasks)
            in.openTask = [model = QPointer<AppModel>(&model_)](std::int64_t taskId) {
                if (model) model->openTask(taskId);
            };
        if (comingNext_) {
            comingNext_->setInputs(std::move(in));
        } else {
            comingNext_ = new TimelineComingNext(std::move(in), content_);
            comingNext_->setObjectName(QStringLiteral("timelineComingNext"));
        }
        order.push_back(comingNext_);
    } else {
        retire(comingNext_);
    }

    const bool empty = held && held->entries.empty();
    if (empty) {
        if (empty_)
            empty_->setTimeline(*held);
        else
            empty_ = new TimelineEmpty(*held, [this] { model_.setProjectMode(ProjectMode::board, project_.id); },
                                       content_);
        order.push_back(empty_);
    } else {
        retire(empty_);
    }

    const bool listed = held && !empty;
    const auto calendar = kestrove::calendar(model_.timeReference());
    const auto reference = model_.timeReference();
    std::vector<TimelineSection> sections;
    if (listed) {
        auto all = held->sections(calendar, chosen.person, chosen.status);
        messageShown_ = timelineListMessage(all, chosen.status);
        // A marker shows only against the time the timeline was read.
        for (TimelineSection& section : all)
            if (section.asDay() || held->readAt) sections.push_back(std::move(section));
    } else {
        messageShown_.reset();
    }
    // The head keeps its items while they change: emptied first, it would be laid out without them
    // by a change played inside it (the strip's), and what follows would be measured from there.
    std::vector<QWidget*> laid;
    for (int at = 0; at < head_->count(); ++at) laid.push_back(head_->itemAt(at)->widget());
    if (laid != order) {
        while (auto* item = head_->takeAt(0)) delete item;
        for (QWidget* widget : order) head_->addWidget(widget);
    }
    for (QWidget* widget : order) widget->show();
    head_->parentWidget()->setVisible(!order.empty());

    rowIds_.clear();
    // A day keeps its row by its date: the marker moving past it (the timeline read again) makes
    // it a read day, not another one. A day the marker splits is two rows, told apart by turn.
    std::vector<RowKey> sectionKeys;
    for (const TimelineSection& section : sections) {
        std::string id = section.id();
        rowIds_.push_back(id);
        if (section.asDay()) id.erase(id.rfind('-'));
        sectionKeys.emplace_back(std::move(id));
    }
    rowKeys_ = distinctRowKeys(sectionKeys);
    const auto sharing = listed ? timelineSharing(project_.id, *held) : std::optional<TimelineSharing>();
    const auto dayInputs = [&](const TimelineDay& day) {
        return TimelineDayGroupInputs{day, now_, calendar, reference, sharing};
    };
    const auto markerInputs = [&](const TimelineSection& section) {
        return TimelineMarkerInputs{*section.asMarker(), *held->readAt, now_, calendar, reference};
    };
    std::vector<RowKey> ids;
    const std::size_t first = messageShown_ ? 1 : 0;
    if (messageShown_) ids.emplace_back(std::string(timelineMessageKey));
    ids.insert(ids.end(), rowKeys_.begin(), rowKeys_.end());
    sections_->setRows(
        ids,
        [&](const RowKey&, std::size_t at) -> QWidget* {
            if (at < first) return makeMessage(*messageShown_);
            const std::size_t index = at - first;
            if (const TimelineDay* day = sections[index].asDay())
                return new TimelineDayGroup(model_, dayInputs(*day), content_);
            return new TimelineMarkerRow(markerInputs(sections[index]), content_);
        },
        [&](const RowKey&, QWidget& row, std::size_t at) {
            // Another message is another row, which fades in as the one before fades out.
            if (at < first) return row.property(timelineMessageTitle).toString() == qt(messageShown_->title);
            const std::size_t index = at - first;
            if (const TimelineDay* day = sections[index].asDay()) {
                auto* group = qobject_cast<TimelineDayGroup*>(&row);
                if (group) group->setInputs(dayInputs(*day));
                return group != nullptr;
            }
            auto* marker = qobject_cast<TimelineMarkerRow*>(&row);
            if (marker) marker->setInputs(markerInputs(sections[index]));
            return marker != nullptr;
        });

    if (listed) {
        const bool made = !foot_;
        if (made) {
            buildFoot();
            // Below the sections, above the room that fills the page.
            column_->insertWidget(column_->count() - 1, foot_);
            foot_->show();
        }
        const auto end = timelineFootEnd(*held, loadingEarlier_);
        const bool showsEarlier = end == TimelineFootEnd::earlier;
        const bool showsSpinner = end == TimelineFootEnd::spinner;
        const auto place = [&] {
            earlier_->setVisible(showsEarlier);
            earlierSpinner_->setVisible(showsSpinner);
        };
        // "Earlier" pressed from the keyboard: the spinner that stands in takes it, heard as
        // loading, and the link takes it back as it returns; Qt would throw it elsewhere.
        const bool linkHadKeyboard = !showsEarlier && !earlier_->isHidden() && letGoOfFocus(*earlier_);
        const bool spinnerHadKeyboard = !showsSpinner && !earlierSpinner_->isHidden() && letGoOfFocus(*earlierSpinner_);
        // The link or the spinner fades in or out at the foot's end as the note takes its new
        // width on the same curve.
        if (!made && (earlier_->isHidden() == showsEarlier || earlierSpinner_->isHidden() == showsSpinner))
            footMotion_->play(Animation::gentle(), place);
        else
            place();
        const Qt::FocusReason reason = movedFocusReason();
        if (linkHadKeyboard && showsSpinner) earlierSpinner_->setFocus(reason);
        if (spinnerHadKeyboard && showsEarlier) earlier_->setFocus(reason);
        if ((linkHadKeyboard && !showsSpinner) || (spinnerHadKeyboard && !showsEarlier))
            foot_->findChild<QWidget*>(QStringLiteral("timelineFootNote"))->setFocus(reason);
    } else {
        retire(foot_);
        earlier_ = nullptr;
        earlierSpinner_ = nullptr;
        footMotion_ = nullptr;
    }
    if (stateRowHadKeyboard) {
        auto* spinner = loadingRow_ ? loadingRow_->findChild<ProgressSpinner*>() : nullptr;
        if (QWidget* heir = spinner ? spinner : firstControlIn(*content_)) heir->setFocus(movedFocusReason());
    }
}

QWidget* ProjectTimelineView::loadingRow() const
{
    return loadingRow_;
}

QWidget* ProjectTimelineView::failedRow() const
{
    return failedRow_;
}

QWidget* ProjectTimelineView::listMessage() const
{
    return messageShown_ ? sections_->row(RowKey(std::string(timelineMessageKey))) : nullptr;
}

QWidget* ProjectTimelineView::makeMessage(const TimelineListMessage& message)
{
    auto* shown = new QWidget(content_);
    shown->setObjectName(QStringLiteral("timelineListMessage"));
    shown->setProperty(timelineMessageTitle, qt(message.title));
    auto* lines = new QVBoxLayout(shown);
    lines->setContentsMargins(0, 24, 0, 24);
    lines->setSpacing(6);
    lines->addWidget(sheetLabel(message.title, "messageTitle", systemFont(13, QFont::DemiBold), Tokens::Palette::text1,
                                shown, true));
    lines->addWidget(
        sheetLabel(message.detail, "messageDetail", systemFont(13), Tokens::Palette::text3, shown, true));
    return shown;
}

QWidget* ProjectTimelineView::foot() const
{
    return foot_;
}

TimelineLink* ProjectTimelineView::earlierLink() const
{
    return earlier_ && earlier_->isVisibleTo(this) ? earlier_ : nullptr;
}

ProgressSpinner* ProjectTimelineView::earlierSpinner() const
{
    return earlierSpinner_ && earlierSpinner_->isVisibleTo(this) ? earlierSpinner_ : nullptr;
}

QWidget* ProjectTimelineView::row(const std::string& id) const
{
    const auto at = std::ranges::find(rowIds_, id);
    if (at == rowIds_.end()) return sections_->row(RowKey(id));
    return sections_->row(rowKeys_[static_cast<std::size_t>(at - rowIds_.begin())]);
}

} // namespace kestrove::app
