#include "Kestrove/Requests/RequestsPage.h"

#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/RequestDetail.h"
#include "Kestrove/Requests/RequestDetailParts.h"
#include "Kestrove/Requests/RequestRow.h"
#include "Kestrove/Requests/RequestsModel.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

const ShiftFade requestRowMotion{QSizeF(0, -6), QSizeF(24, 0)};
const ShiftFade requestDetailMotion{QSizeF(0, 6), QSizeF(0, 0)};
const ShiftFade requestPlainFade{QSizeF(0, 0), QSizeF(0, 0)};

Task<void> loadRequestsOfPage(QPointer<RequestsPage> page, std::shared_ptr<WorkspaceStore> store,
                              std::int64_t projectId)
{
    if (!store) co_return;
    co_await store->loadConcourseRequests(projectId, false);
    if (page) page->loadEnded();
}

Task<void> adoptRequestSelection(QPointer<AppModel> model, std::int64_t projectId, std::optional<std::int64_t> id)
{
    if (!id || !model) co_return;
    if (!model->selectedRequest().contains(projectId))
        model->editSelectedRequest([&](auto& selected) { selected[projectId] = *id; });
    auto store = model->store();
    if (!store) co_return;
    co_await store->loadConcourseRequest(*id);
}

QScrollArea* requestsColumnScroll(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// A row the list no longer holds slides out where it stood, over the new list, then goes.
void requestRowLeaves(RequestRow& row, QWidget& host, const Animation& animation)
{
    const QRect frame(row.mapTo(&host, QPoint(0, 0)), row.size());
    row.leaveGlide();
    row.setObjectName(QStringLiteral("requestRowLeaving"));
    row.setParent(&host);
    row.setGeometry(frame);
    row.setAttribute(Qt::WA_TransparentForMouseEvents);
    row.show();
    row.raise();
    QPointer<RequestRow> leaving(&row);
    requestRowMotion.remove(row, animation, [leaving] {
        if (leaving) leaving->deleteLater();
    });
}

QWidget* requestsSpinnerFrame(int minimumHeight, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setMinimumHeight(minimumHeight);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ProgressSpinner(16, frame), 0, Qt::AlignCenter);
    return frame;
}

} // namespace

struct RequestsPage::Tasks {
    KeyedTask<std::int64_t>* load = nullptr;
    KeyedTask<std::optional<std::int64_t>>* adoption = nullptr;
    // Watches the ids of the whole loaded list, in the server's order; made with the list.
    std::optional<MotionModifier<std::vector<std::int64_t>>> listMotion;
    std::optional<MotionModifier<std::optional<std::int64_t>>> detailMotion;
    // The load's end is drawn inside its own animation.
    bool loadEnding = false;
};

RequestsPage::RequestsPage(AppModel& model, ProjectDetail project, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), tasks_(std::make_unique<Tasks>())
{
    setObjectName(QStringLiteral("requestsPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(40, 0, 40, 0);
    row->setSpacing(32);

    listScroll_ = requestsColumnScroll(this);
    listScroll_->setFixedWidth(360);
    listHost_ = new QWidget;
    listHost_->setObjectName(QStringLiteral("requestsList"));
    auto* listColumn = new QVBoxLayout(listHost_);
    listColumn->setContentsMargins(0, 24, 0, 32);
    listColumn->setSpacing(0);
    listColumn->addStretch(1);
    listScroll_->setWidget(listHost_);
    row->addWidget(listScroll_, 0);

    detailScroll_ = requestsColumnScroll(this);
    detailHost_ = new QWidget;
    detailHost_->setObjectName(QStringLiteral("requestsDetailColumn"));
    auto* detailColumn = new QVBoxLayout(detailHost_);
    detailColumn->setContentsMargins(0, 24, 0, 40);
    detailColumn->setSpacing(0);
    detailColumn->addStretch(1);
    detailScroll_->setWidget(detailHost_);
    row->addWidget(detailScroll_, 1);

    auto* watch = new StoreWatch(model_, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::concourseRequests || property == StoreProperty::concourseRequestDetails ||
            property == StoreProperty::connection)
            refresh();
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::selectedRequest) refresh();
    });

    tasks_->load = new KeyedTask<std::int64_t>(
        *this, model_.executor(), project_.id,
        [page = QPointer<RequestsPage>(this), model = QPointer<AppModel>(&model_)](std::int64_t projectId) {
            return loadRequestsOfPage(page, model ? model->store() : nullptr, projectId);
        });
    tasks_->adoption = new KeyedTask<std::optional<std::int64_t>>(
        *this, model_.executor(), selectedId(),
        [model = QPointer<AppModel>(&model_), projectId = project_.id](std::optional<std::int64_t> id) {
            return adoptRequestSelection(model, projectId, id);
        });
    refresh();
}

RequestsPage::~RequestsPage() = default;

void RequestsPage::setProject(ProjectDetail project)
{
    if (project == project_) return;
    project_ = std::move(project);
    refresh();
}

std::optional<std::int64_t> RequestsPage::selectedId() const
{
    const auto& store = model_.store();
    const ConcourseRequestList* list = nullptr;
    if (store) {
        const auto& lists = store->concourseRequests();
        if (const auto found = lists.find(project_.id); found != lists.end()) list = &found->second;
    }
    const auto& chosen = model_.selectedRequest();
    const auto entry = chosen.find(project_.id);
    return selectedRequestId(entry == chosen.end() ? std::nullopt : std::optional<std::int64_t>(entry->second), list);
}

void RequestsPage::loadEnded()
{
    const auto& store = model_.store();
    loadFailed_ = !store || !store->concourseRequests().contains(project_.id);
    tasks_->loadEnding = true;
    refresh();
    tasks_->loadEnding = false;
}

void RequestsPage::refresh()
{
    refreshList();
    refreshDetail();
    if (tasks_->adoption) tasks_->adoption->setKey(selectedId());
}

void RequestsPage::select(std::int64_t requestId)
{
    model_.editSelectedRequest([&](auto& selected) { selected[project_.id] = requestId; });
}

void RequestsPage::refreshList()
{
    const auto& store = model_.store();
    const ConcourseRequestList* list = nullptr;
    if (store) {
        const auto& lists = store->concourseRequests();
        if (const auto found = lists.find(project_.id); found != lists.end()) list = &found->second;
    }
    auto* column = static_cast<QVBoxLayout*>(listHost_->layout());
    const auto selected = selectedId();
    const auto now = model_.wallClock()->now();

    if (!list) {
        if (listBody_) {
            column->removeWidget(listBody_);
            listBody_->deleteLater();
            listBody_ = nullptr;
            rows_.clear();
            rowIds_.clear();
            waitingLabel_ = nullptr;
            tally_ = nullptr;
            glide_ = nullptr;
        }
        tasks_->listMotion.reset();
        if (loadFailed_ && !failure_) {
            delete listSpinner_;
            listSpinner_ = nullptr;
            auto* holder = new QWidget(listHost_);
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(14, 0, 14, 0);
            failure_ = new RefusalLine(std::string(Copy::Requests::loadFailed), holder);
            failure_->setObjectName(QStringLiteral("requestsLoadFailed"));
            line->addWidget(failure_);
            column->insertWidget(0, holder);
            if (tasks_->loadEnding) requestPlainFade.insert(*holder, Animation::quick());
        } else if (!loadFailed_ && !listSpinner_) {
            listSpinner_ = requestsSpinnerFrame(80, listHost_);
            column->insertWidget(0, listSpinner_);
        }
        return;
    }
    delete listSpinner_;
    listSpinner_ = nullptr;
    if (failure_) {
        delete failure_->parentWidget();
        failure_ = nullptr;
    }

    std::vector<std::int64_t> allIds;
    for (const auto& request : list->requests) allIds.push_back(request.id);
    const Animation* listChange = nullptr;
    if (tasks_->listMotion)
        listChange = tasks_->listMotion->render(allIds, reducesMotion());
    else
        tasks_->listMotion.emplace(Animation::gentle(), allIds);

    const auto lists = requestLists(*list);
    std::vector<std::int64_t> shownIds;
    for (const auto& request : lists.toRead) shownIds.push_back(request.id);
    for (const auto& request : lists.waiting) shownIds.push_back(request.id);
    const auto tallyText = Copy::Requests::answeredThisMonth(list->answeredThisMonth.accepted,
                                                             list->answeredThisMonth.joined,
                                                             list->answeredThisMonth.declined);
    const bool sameShape = listBody_ && shownIds == rowIds_ && (waitingLabel_ != nullptr) == !lists.waiting.empty() &&
                           (tally_ != nullptr) == tallyText.has_value();
    if (sameShape) {
        std::size_t index = 0;
        for (const auto* part : {&lists.toRead, &lists.waiting})
            for (const auto& request : *part) {
                rows_[index]->setRequest(request, now);
                rows_[index]->setRowSelected(selected == request.id);
                ++index;
            }
        if (tally_ && tallyText) tally_->setText(qt(*tallyText));
        return;
    }

    const std::vector<std::int64_t> previousIds = rowIds_;
    if (listBody_) {
        if (listChange)
            for (auto* row : rows_)
                if (std::find(shownIds.begin(), shownIds.end(), row->request().id) == shownIds.end())
                    requestRowLeaves(*row, *listHost_, *listChange);
        column->removeWidget(listBody_);
        listBody_->deleteLater();
    }
    rows_.clear();
    rowIds_ = shownIds;
    waitingLabel_ = nullptr;
    tally_ = nullptr;
    listBody_ = new QWidget(listHost_);
    auto* stack = new QVBoxLayout(listBody_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    glide_ = new GlideNamespace(*listBody_);
    glide_->setAnimation(Animation::brisk());
    auto addRow = [&](const ConcourseRequest& request) {
        const std::int64_t id = request.id;
        auto* row = new RequestRow(request, selected == id, glide_, now, [this, id] { select(id); }, listBody_);
        row->setRowSelected(selected == id);
        stack->addWidget(row);
        rows_.push_back(row);
        if (listChange && std::find(previousIds.begin(), previousIds.end(), id) == previousIds.end())
            requestRowMotion.insert(*row, *listChange);
    };
    for (const auto& request : lists.toRead) addRow(request);
    if (!lists.waiting.empty()) {
        auto* holder = new QWidget(listBody_);
        auto* line = new QVBoxLayout(holder);
        line->setContentsMargins(14, 16, 14, 6);
        auto* label = new RequestSectionLabel(std::string(Copy::Requests::waitingOnClient), holder);
        line->addWidget(label);
        waitingLabel_ = label;
        stack->addWidget(holder);
        for (const auto& request : lists.waiting) addRow(request);
    }
    if (tallyText) {
        auto* holder = new QWidget(listBody_);
        auto* line = new QVBoxLayout(holder);
        line->setContentsMargins(14, 16, 14, 0);
        tally_ = new ThemedLabel(qt(*tallyText), Tokens::Palette::text3, holder);
        tally_->setObjectName(QStringLiteral("requestsTally"));
        tally_->setFont(systemFont(12));
        tally_->setWordWrap(true);
        line->addWidget(tally_);
        stack->addWidget(holder);
    }
    column->insertWidget(0, listBody_);
}

void RequestsPage::refreshDetail()
{
    const auto& store = model_.store();
    const ConcourseRequestList* list = nullptr;
    static const std::unordered_map<std::int64_t, ConcourseRequest> noRequestDetails;
    const auto* details = &noRequestDetails;
    if (store) {
        const auto& lists = store->concourseRequests();
        if (const auto found = lists.find(project_.id); found != lists.end()) list = &found->second;
        details = &store->concourseRequestDetails();
    }
    auto* column = static_cast<QVBoxLayout*>(detailHost_->layout());
    const auto id = selectedId();
    const auto record = selectedRequestRecord(id, *details, list);
    const std::optional<Person> reader = list ? list->reader : std::nullopt;
    const Animation* detailChange = nullptr;
    if (tasks_->detailMotion)
        detailChange = tasks_->detailMotion->render(id, reducesMotion());
    else
        tasks_->detailMotion.emplace(Animation::measured(), id);

    if (record && detail_ && detail_->request().id == record->id) {
        detail_->setRequest(*record, project_, reader);
        return;
    }
    if (detail_ && (!record || detail_->request().id != record->id)) {
        QPointer<QWidget> leaving(detail_);
        column->removeWidget(detail_);
        detail_ = nullptr;
        if (detailChange) {
            // It fades where it stood while the next one rises in.
            leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
            leaving->lower();
            requestPlainFade.remove(*leaving, Animation::quick(), [leaving] {
                if (leaving) leaving->deleteLater();
            });
        } else {
            leaving->hide();
            leaving->deleteLater();
        }
    }
    if (record) {
        delete detailSpinner_;
        detailSpinner_ = nullptr;
        detail_ = new RequestDetail(model_, *record, project_, reader, detailHost_);
        column->insertWidget(0, detail_);
        if (detailChange) requestDetailMotion.insert(*detail_, *detailChange);
        return;
    }
    if (id && !detailSpinner_) {
        detailSpinner_ = requestsSpinnerFrame(120, detailHost_);
        column->insertWidget(0, detailSpinner_);
    } else if (!id && detailSpinner_) {
        delete detailSpinner_;
        detailSpinner_ = nullptr;
    }
}

void RequestsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    const auto& store = model_.store();
    if (!store) return;
    const auto& lists = store->concourseRequests();
    const auto found = lists.find(project_.id);
    const auto& chosen = model_.selectedRequest();
    const auto entry = chosen.find(project_.id);
    if (entry == chosen.end()) return;
    if (forgetsChoiceOnLeaving(entry->second, found == lists.end() ? nullptr : &found->second))
        model_.editSelectedRequest([&](auto& selected) { selected.erase(project_.id); });
}

} // namespace kestrove::app
