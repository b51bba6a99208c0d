/*
 * Draws a project's client requests as a keyed list beside one request's detail, rebuilding both
 * from the store and the app model on each refresh. Store changes, a changed selection and the end
 * of the load all lead to refresh(), which updates the list, then the detail, then hands the
 * resulting selection to the adoption task. Presses on a row go the long way round: they edit the
 * model, and its change signal brings the redraw. Animations depend on state kept in Tasks, whose
 * short-lived flags are set just around the call that should be animated.
 */
#include "Kestrove/Requests/RequestsPage.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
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
#include <map>
#include <variant>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// The first offset is where an incoming widget starts and the second where an outgoing one ends,
// so a row drops in from 6 above and leaves 24 to the side.
const ShiftFade requestRowMotion{QSizeF(0, -6), QSizeF(24, 0)};
const ShiftFade requestDetailMotion{QSizeF(0, 6), QSizeF(0, 0)};
const ShiftFade requestPlainFade{QSizeF(0, 0), QSizeF(0, 0)};

// The parameters are held by value because the coroutine outlives the call: the shared pointer
// keeps the store alive across the await, and the QPointer turns null if the page is destroyed
// meanwhile.
Task<void> loadRequestsOfPage(QPointer<RequestsPage> page, std::shared_ptr<WorkspaceStore> store,
                              std::int64_t projectId)
{
    if (!store) co_return;
    co_await store->loadConcourseRequests(projectId, false);
    if (page) page->loadEnded();
}

// Turns the selection the page shows by fallback into a stored one, then loads that request's full
// record. With project 7 showing request 42 and no entry yet, it writes selected[7] = 42.
Task<void> adoptRequestSelection(QPointer<AppModel> model, std::int64_t projectId, std::optional<std::int64_t> id)
{
    if (!id || !model) co_return;
    // An entry already present is left alone, so a choice made by a press or by another screen is
    // not overwritten here.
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
    // The content widget follows the viewport's width, which lets it do without the horizontal bar
    // switched off below.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layScrollBarOverContent(*scroll);
    stopOnlyWhileItScrolls(*scroll);
    return scroll;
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

// Defined here so that the header needs none of the task and motion templates. The load is keyed
// by project id and the adoption by the selected request's id.
struct RequestsPage::Tasks {
    KeyedTask<std::int64_t>* load = nullptr;
    KeyedTask<std::optional<std::int64_t>>* adoption = nullptr;
    // Watches the ids of the whole loaded list, in the server's order; made with the list.
    std::optional<MotionModifier<std::vector<std::int64_t>>> listMotion;
    // Empty until the first refreshDetail(), which only seeds it, so the first detail appears
    // without motion.
    std::optional<MotionModifier<std::optional<std::int64_t>>> detailMotion;
    // The load's end is drawn inside its own animation.
    bool loadEnding = false;
    // The animation of a selection being made by a press, while it is drawn.
    const Animation* selecting = nullptr;
};

RequestsPage::RequestsPage(AppModel& model, ProjectDetail project, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), tasks_(std::make_unique<Tasks>())
{
    setObjectName(QStringLiteral("requestsPage"));
    auto* row = new QHBoxLayout(this);
    listScroll_ = requestsColumnScroll(this);
    // Each column's bar lies over a margin of its own, taken from the page's margins and the gap
    // between the columns, so what they hold stands where it would beside bars of no width.
    const int bar = laidOverBarRoom(*listScroll_);
    // The bar's width is taken out here and given back as inner margins. With a bar of 8, the page
    // margin is 32 and the list's content starts at 32 + 8 = 40; the gap is 8 + 16 + 8 = 32, and
    // the 376 wide column leaves 360 for rows.
    row->setContentsMargins(40 - bar, 0, 40 - bar, 0);
    row->setSpacing(32 - 2 * bar);

    listScroll_->setFixedWidth(360 + 2 * bar);
    listHost_ = new QWidget;
    listHost_->setObjectName(QStringLiteral("requestsList"));
    auto* listColumn = new QVBoxLayout(listHost_);
    listColumn->setContentsMargins(bar, 24, bar, 32);
    listColumn->setSpacing(0);
    // This trailing stretch keeps the content at the top; whatever is shown later goes in at index
    // 0, ahead of it.
    listColumn->addStretch(1);
    setScrolledContent(*listScroll_, listHost_, qt(Copy::Requests::title));
    row->addWidget(listScroll_, 0);

    detailScroll_ = requestsColumnScroll(this);
    detailHost_ = new QWidget;
    detailHost_->setObjectName(QStringLiteral("requestsDetailColumn"));
    auto* detailColumn = new QVBoxLayout(detailHost_);
    detailColumn->setContentsMargins(bar, 24, bar, 40);
    detailColumn->setSpacing(0);
    detailColumn->addStretch(1);
    setScrolledContent(*detailScroll_, detailHost_, qt(Copy::Requests::request));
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

    // The store is looked up when the task runs, not when it is made, and the project id arrives
    // as the key. A null store ends the load without calling loadEnded().
    tasks_->load = new KeyedTask<std::int64_t>(
        *this, model_.executor(), project_.id,
        [page = QPointer<RequestsPage>(this), model = QPointer<AppModel>(&model_)](std::int64_t projectId) {
            return loadRequestsOfPage(page, model ? model->store() : nullptr, projectId);
        });
    // The starting key may be empty, in which case the adoption returns at once; refresh() passes
    // on later selections.
    tasks_->adoption = new KeyedTask<std::optional<std::int64_t>>(
        *this, model_.executor(), selectedId(),
        [model = QPointer<AppModel>(&model_), projectId = project_.id](std::optional<std::int64_t> id) {
            return adoptRequestSelection(model, projectId, id);
        });
    // Comes last because it needs both columns and the tasks to be in place.
    refresh();
}

// Defaulted here, where Tasks is a complete type; the unique_ptr in the header could not destroy
// it otherwise.
RequestsPage::~RequestsPage() = default;

void RequestsPage::setProject(ProjectDetail project)
{
    if (project == project_) return;
    project_ = std::move(project);
    refresh();
}

// Works out the selection from the stored choice and the loaded list, either of which may be
// absent. It changes nothing, so it can be called freely during a refresh.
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
    // The explicit optional gives both arms of the conditional a common type, which nullopt and a
    // plain integer lack.
    return selectedRequestId(entry == chosen.end() ? std::nullopt : std::optional<std::int64_t>(entry->second), list);
}

void RequestsPage::loadEnded()
{
    const auto& store = model_.store();
    // Failure is judged by whether the store holds a list for the project, not by the outcome of
    // the call. A reload that fails while an earlier list is still there therefore counts as no
    // failure.
    loadFailed_ = !store || !store->concourseRequests().contains(project_.id);
    // Raised only around this one refresh, so that a redraw for some other reason swaps the
    // spinner for the failure line without a fade.
    tasks_->loadEnding = true;
    refresh();
    tasks_->loadEnding = false;
}

void RequestsPage::refresh()
{
    refreshList();
    refreshDetail();
    // The connections in the constructor are made before the adoption task exists, hence the
    // check. The key is read after both columns are drawn.
    if (tasks_->adoption) tasks_->adoption->setKey(selectedId());
}

void RequestsPage::select(std::int64_t requestId)
{
    // The choice is drawn inside its own animation; Reduce Motion is read at the press.
    tasks_->selecting = &motion(Animation::brisk(), reducesMotion());
    // There is no refresh() call here: the model's change signal does the redraw, and it must
    // arrive while `selecting` is still set for the highlight to move with this animation.
    model_.editSelectedRequest([&](auto& selected) { selected[project_.id] = requestId; });
    // Cleared at once so that later refreshes do not reuse the press's animation.
    tasks_->selecting = nullptr;
}

// Has two states: without a list it shows the spinner or the failure line and returns early; with
// one it removes both and brings the keyed rows up to date.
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
    // Read once per pass, so that all rows measure their times against the same moment.
    const auto now = model_.wallClock()->now();

    if (!list) {
        if (listBody_) {
            // The rows, labels, keyed list and glide all belong to this body, so every pointer to
            // them is cleared together; one left behind would dangle once the deferred delete
            // runs.
            column->removeWidget(listBody_);
            listBody_->deleteLater();
            listBody_ = nullptr;
            keyed_ = nullptr;
            rows_.clear();
            waitingLabel_ = nullptr;
            tally_ = nullptr;
            glide_ = nullptr;
        }
        // Forgetting the old ids makes the next list count as a first one, which appears without
        // row animations.
        tasks_->listMotion.reset();
        // The null checks in both branches make repeated refreshes harmless: a failure line or
        // spinner already standing is kept, not added again.
        if (loadFailed_ && !failure_) {
            if (tasks_->loadEnding && listSpinner_) {
                // The spinner fades where it stood, out of the column, as the failure line fades in.
                QPointer<QWidget> leaving(listSpinner_);
                const QRect stood = leaving->geometry();
                column->removeWidget(leaving);
                leaving->setGeometry(stood);
                requestPlainFade.remove(*leaving, Animation::quick(), [leaving] {
                    if (leaving) leaving->deleteLater();
                });
            } else {
                // There may be no spinner at all; deleting null does nothing.
                delete listSpinner_;
            }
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
        // The line sits in a holder that carries its margins; deleting the holder takes the line
        // with it and leaves no empty widget in the column.
        delete failure_->parentWidget();
        failure_ = nullptr;
    }

    // Taken from the whole list and not from the sections, so duplicates and the server's order
    // are part of what is compared.
    std::vector<std::int64_t> allIds;
    for (const auto& request : list->requests) allIds.push_back(request.id);
    const Animation* listChange = nullptr;
    if (tasks_->listMotion)
        listChange = tasks_->listMotion->render(allIds, reducesMotion());
    else
        tasks_->listMotion.emplace(Animation::gentle(), allIds);

    if (!listBody_) {
        listBody_ = new QWidget(listHost_);
        auto* stack = new QVBoxLayout(listBody_);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        glide_ = new GlideNamespace(*listBody_);
        glide_->setAnimation(Animation::brisk());
        // The waiting label and the tally, keyed by name, only fade.
        keyed_ = new KeyedRows(*stack, 0, KeyedRows::Motion{requestRowMotion, Animation::gentle(), [](const RowKey& key) {
                                   return std::holds_alternative<std::string>(key);
                               }});
        column->insertWidget(0, listBody_);
    }

    // `byId` below keeps pointers to the elements walked here, so this local must live until
    // setRows() has returned.
    const auto lists = requestLists(*list);
    const auto tallyText = Copy::Requests::answeredThisMonth(list->answeredThisMonth.accepted,
                                                             list->answeredThisMonth.joined,
                                                             list->answeredThisMonth.declined);
    // The rows, the waiting section's label between them and the tally, each kept by its key.
    const RowKey waitingKey(std::string("waiting"));
    const RowKey tallyKey(std::string("tally"));
    std::map<std::int64_t, const ConcourseRequest*> byId;
    // With 5 and 9 to read, 3 waiting and a tally, the keys are 5, 9, "waiting", 3, "tally", and
    // `rows_` ends up as 5, 9, 3.
    std::vector<RowKey> keys;
    for (const auto& request : lists.toRead) {
        // For a repeated id, emplace keeps the first record while the key is added again; the
        // keyed list sorts out the repeat.
        byId.emplace(request.id, &request);
        keys.emplace_back(request.id);
    }
    if (!lists.waiting.empty()) keys.push_back(waitingKey);
    for (const auto& request : lists.waiting) {
        byId.emplace(request.id, &request);
        keys.emplace_back(request.id);
    }
    if (tallyText) keys.push_back(tallyKey);

    // A row on its way out draws its own highlight where it stood.
    if (listChange)
        for (auto* row : rows_)
            if (!byId.count(row->request().id)) {
                // `rows_` still holds the previous pass's rows here, so this has to come before
                // setRows() and the rebuild below. The new name keeps a lookup by object name from
                // finding a departing row.
                row->leaveGlide();
                row->setObjectName(QStringLiteral("requestRowLeaving"));
            }
    // Null unless select() is in the middle of its edit.
    const Animation* selection = tasks_->selecting;
    // The first callback builds a widget for a new key and the second updates one that is kept.
    // Both capture this function's locals by reference, so they are valid only during this call.
    keyed_->setRows(
        keys,
        [&](const RowKey& key, std::size_t) -> QWidget* {
            if (key == waitingKey) {
                auto* holder = new QWidget(listBody_);
                auto* line = new QVBoxLayout(holder);
                line->setContentsMargins(14, 16, 14, 6);
                line->addWidget(new RequestSectionLabel(std::string(Copy::Requests::waitingOnClient), holder));
                return holder;
            }
            if (key == tallyKey) {
                auto* holder = new QWidget(listBody_);
                auto* line = new QVBoxLayout(holder);
                line->setContentsMargins(14, 16, 14, 0);
                auto* tally = new ThemedLabel(qt(*tallyText), Tokens::Palette::text3, holder);
                tally->setObjectName(QStringLiteral("requestsTally"));
                tally->setFont(systemFont(12));
                tally->setWordWrap(true);
                line->addWidget(tally);
                return holder;
            }
            // The two text keys have returned above, so the key must hold an id, and each id among
            // the keys has an entry in `byId`.
            const ConcourseRequest& request = *byId.at(std::get<std::int64_t>(key));
            const std::int64_t id = request.id;
            // The press handler outlives this pass, so it copies the id instead of referring to
            // the record.
            auto* row = new RequestRow(request, selected == id, glide_, now, [this, id] { select(id); }, listBody_);
            row->setRowSelected(selected == id);
            return row;
        },
        [&](const RowKey& key, QWidget& widget, std::size_t) {
            if (key == waitingKey) return true;
            if (key == tallyKey) {
                if (auto* tally = widget.findChild<ThemedLabel*>(QStringLiteral("requestsTally")))
                    tally->setText(qt(*tallyText));
                return true;
            }
            auto& row = static_cast<RequestRow&>(widget);
            row.setRequest(*byId.at(std::get<std::int64_t>(key)), now);
            // Follows setRequest() because it reads the id back from the row.
            row.setRowSelected(selected == row.request().id, selection);
            return true;
        },
        listChange != nullptr);

    // Rebuilt from scratch because the update may have added, dropped or reordered widgets.
    rows_.clear();
    waitingLabel_ = nullptr;
    tally_ = nullptr;
    // Read by the list's own ids: a request the server listed twice is shown once.
    const auto& listed = keyed_->ids();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // The ids and rows run in parallel, so one index serves both.
        QWidget* widget = keyed_->rows()[i];
        if (listed[i] == waitingKey)
            waitingLabel_ = widget->findChild<RequestSectionLabel*>();
        else if (listed[i] == tallyKey)
            tally_ = widget->findChild<ThemedLabel*>(QStringLiteral("requestsTally"));
        else
            rows_.push_back(static_cast<RequestRow*>(widget));
    }
}

// Keeps the detail widget while the selected id stays the same, replaces it when the id changes,
// and shows a spinner while an id is selected but no record is found for it.
void RequestsPage::refreshDetail()
{
    const auto& store = model_.store();
    const ConcourseRequestList* list = nullptr;
    // Stands in for the store's table when there is no store, so `details` is never null.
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

    // Updating in place keeps the existing widget, and with it whatever state it holds, when only
    // the record, project or reader has changed.
    if (record && detail_ && detail_->request().id == record->id) {
        detail_->setRequest(*record, project_, reader);
        return;
    }
    if (detail_ && (!record || detail_->request().id != record->id)) {
        QPointer<QWidget> leaving(detail_);
        // Taken out of the layout first, so that its successor gets the column to itself while
        // this one fades.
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
            // The deferred delete waits for the event loop; hiding keeps the old detail from
            // showing until then.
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
    // Reached only without a record: a selected id means its record is still awaited, and no id
    // means there is nothing to wait for.
    if (id && !detailSpinner_) {
        detailSpinner_ = requestsSpinnerFrame(120, detailHost_);
        column->insertWidget(0, detailSpinner_);
    } else if (!id && detailSpinner_) {
        delete detailSpinner_;
        detailSpinner_ = nullptr;
    }
}

// On leaving the page, drops this project's stored choice if forgetsChoiceOnLeaving() says so; the
// entries of other projects stay. With no store or no stored choice there is nothing to decide.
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
    // A list that is not loaded is passed as null. Both iterators are used before the edit, which
    // erases the entry that `entry` points to.
    if (forgetsChoiceOnLeaving(entry->second, found == lists.end() ? nullptr : &found->second))
        model_.editSelectedRequest([&](auto& selected) { selected.erase(project_.id); });
}

} // namespace kestrove::app
