/*
 * Lets the user join a request to one of the Project's Tasks under a title of their wording.
 * Choosing a row marks it and starts loading that Task's detail; fillTitle() runs before and after
 * the load to offer a title. join() checks the choice again and sends it in a coroutine, and
 * failed() reopens the sheet for another try. The fields chosen_, sending_ and refusal_ hold the
 * sheet's state, and refresh() derives the button, the busy fields and the refusal line from them.
 */
#include "Kestrove/Requests/JoinRequestSheet.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/KeyedRows.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/ClientPortal/FieldPlaceholder.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FieldChrome.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/RequestDecisionModel.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace JP = Tokens::Palette;
namespace JR = Copy::Requests;

// The first fillTitle() offers a title from what is already in the store; the second uses the
// detail once it has loaded. The weak pointer is locked only for the load, so a waiting task does
// not keep the store alive, and the sheet is tested again because it may have closed meanwhile.
Task<void> joinLoadChosen(QPointer<JoinRequestSheet> sheet, std::weak_ptr<WorkspaceStore> weakStore,
                          std::optional<std::int64_t> chosen)
{
    if (!chosen || !sheet) co_return;
    sheet->fillTitle();
    if (auto store = weakStore.lock()) co_await store->loadTask(*chosen);
    if (sheet) sheet->fillTitle();
}

// Holding the store by shared_ptr lets the sending finish even if the sheet closes or the model
// moves to another store. The request and identifier are passed by value because they are needed
// after the wait.
Task<void> joinSend(QPointer<AppModel> model, QPointer<JoinRequestSheet> sheet, std::shared_ptr<WorkspaceStore> store,
                    ConcourseRequest request, std::int64_t taskId, std::string identifier, std::string title)
{
    auto sending = sendFailure(store->joinConcourseRequest(request.id, request.projectId, taskId, std::move(title)));
    const std::exception_ptr failure = co_await std::move(sending);
    // sheet.data() is read only after the wait, so it is null if the sheet was destroyed in the
    // meantime.
    co_await settleDecision(model, sheet.data(), RequestDecision::join, request.id, request.projectId, failure,
                            JR::joinedWith(identifier));
}

} // namespace

JoinRequestSheet::JoinRequestSheet(AppModel& model, ConcourseRequest request, ProjectDetail project, QWidget* parent)
    : RequestSheetFrame(std::string(JR::joinWithTask), std::string(JR::join), true, parent), model_(&model),
      request_(std::move(request)), project_(std::move(project))
{
    setObjectName(QStringLiteral("joinRequestSheet"));
    auto* first = new QVBoxLayout;
    first->setSpacing(6);
    searchFrame_ = chromedLineEdit(search_, this);
    search_->setObjectName(QStringLiteral("joinSearch"));
    search_->setFont(systemFont(13));
    search_->setAccessibleName(qt(JR::chooseTask));
    fieldPlaceholder(*search_, std::string(JR::chooseTask), JP::text4);
    first->addWidget(searchFrame_);

    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("joinTaskList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFixedHeight(194);
    list_->setAutoFillBackground(false);
    // The scroll area itself takes no focus, so Tab does not stop on it.
    list_->setFocusPolicy(Qt::NoFocus);
    rowsBox_ = new QWidget;
    auto* rows = new QVBoxLayout(rowsBox_);
    rows->setSpacing(0);
    // Takes up the spare height, so that a few matches keep their own height instead of being
    // spread over the box.
    rows->addStretch(1);
    setScrolledContent(*list_, rowsBox_, {});
    layScrollBarOverContent(*list_);
    // The scroll bar lies over the content, so its room is left free at the right; the same at the
    // left keeps the rows centred.
    rows->setContentsMargins(laidOverBarRoom(*list_), 4, laidOverBarRoom(*list_), 4);
    // The list scrolls inside the box's border.
    auto* listBox = new QWidget;
    auto* listInset = new QVBoxLayout(listBox);
    listInset->setContentsMargins(1, 1, 1, 1);
    listInset->addWidget(list_);
    auto* listFrame = new FieldFrame(listBox, JP::canvas, 6, this);
    first->addWidget(listFrame);
    content()->addLayout(first);

    auto* second = new QVBoxLayout;
    second->setSpacing(6);
    const std::string label = JR::titleReads(requestClientCompany(project_));
    auto* titleLabel = sheetLabel(label, "joinTitleLabel", systemFont(13), JP::text2, this);
    second->addWidget(titleLabel);
    titleFrame_ = chromedLineEdit(title_, this);
    title_->setObjectName(QStringLiteral("joinClientTitle"));
    title_->setFont(systemFont(13));
    nameByTitle(*titleLabel, *title_);
    second->addWidget(titleFrame_);
    refusalLine_ = new RefusalLine({}, this);
    second->addWidget(refusalLine_);
    hint_ = sheetLabel(JR::joinedNote(requesterFirstName(request_)), "joinHint", systemFont(12), JP::text3, this, true);
    second->addWidget(hint_);
    content()->addLayout(second);

    connect(search_, &QLineEdit::textChanged, this, [this] { rebuildRows(); });
    connect(title_, &QLineEdit::textChanged, this, [this] {
        // fillTitle() also changes the text and lands here. settingTitle_ tells that apart from
        // typing, so only the user's own edit takes the refusal away. The refresh is needed either
        // way, as the title decides whether the sheet can be confirmed.
        if (!settingTitle_ && refusal_) refusal_.reset();
        refresh();
    });
    connect(this, &RequestSheetFrame::confirmed, this, [this] { join(); });
    auto* watch = new StoreWatch(model, this);
    // The rows come from the store's Task lists, which can change while the sheet is open.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::taskLists || property == StoreProperty::connection) rebuildRows();
    });
    const std::weak_ptr<WorkspaceStore> store = model.store();
    // Starts with no key and loads nothing until choose() sets one. It has to exist before
    // rebuildRows() makes rows that can call choose().
    chosenLoad_ = new KeyedTask<std::optional<std::int64_t>>(
        *this, model.executor(), std::nullopt,
        [sheet = QPointer<JoinRequestSheet>(this), store](std::optional<std::int64_t> chosen) {
            return joinLoadChosen(sheet, store, chosen);
        },
        KeyedTaskStart::onKeyChangeOnly);

    // Setting the title runs the textChanged handler and so refresh(), which uses the hint, the
    // refusal line and both fields: all of them must be made by now. With nothing chosen yet, the
    // title offered rests on the request alone.
    fillTitle();
    rebuildRows();
    search_->setFocus();
}

JoinRequestSheet::~JoinRequestSheet() = default;

// Returns a copy, empty when there is no store or it has no list for this Project. A caller that
// keeps a pointer to one of the Tasks must keep the copy too.
std::vector<TaskSummary> JoinRequestSheet::candidates() const
{
    if (!model_ || !model_->store()) return {};
    const auto& lists = model_->store()->taskLists();
    const auto found = lists.find(project_.id);
    return found == lists.end() ? std::vector<TaskSummary>{} : joinCandidates(found->second, request_);
}

void JoinRequestSheet::choose(std::int64_t taskId)
{
    // The Task is already on its way, so the choice stays as sent until failed() ends the sending.
    if (sending_) return;
    chosen_ = taskId;
    // Reduce Motion is read at the press.
    const Animation& change = motion(Animation::brisk(), reducesMotion());
    for (auto* row : rowButtons_) row->setSelected(row->property("taskId").toLongLong() == taskId, &change);
    // A title's weight changes with its highlight, its words cross-fading on the same curve.
    for (auto* row : rowButtons_) {
        auto* title = row->findChild<ThemedLabel*>(QStringLiteral("joinRowTitle"));
        const QFont font = systemFont(13, row->selected() ? QFont::DemiBold : QFont::Normal);
        // Comparing fonts first limits the fade to titles whose weight changes. Going from Task 4
        // to Task 9, row 4 turns normal and row 9 semibold, and the rest are left alone.
        if (title && title->font() != font) crossFadeWords(*title, [title, &font] { title->setFont(font); }, change);
    }
    // A new key starts joinLoadChosen() for this Task, which is what fills in the title.
    chosenLoad_->setKey(chosen_);
    refresh();
}

void JoinRequestSheet::fillTitle()
{
    // Stays null while nothing is chosen or the Task's detail has not loaded; the proposal is then
    // made without it.
    const TaskDetail* detail = nullptr;
    if (chosen_ && model_ && model_->store()) {
        const auto& details = model_->store()->taskDetails();
        if (const auto found = details.find(*chosen_); found != details.end()) detail = &found->second;
    }
    auto title = refilledJoinTitle(title_->text().toStdString(), filled_, proposedJoinTitle(request_, detail));
    // No value means the field is to be left as it is.
    if (!title) return;
    // Remembers what the sheet itself wrote, which the next call hands over beside the current
    // text, so that a filled title can be told from a typed one.
    filled_ = *title;
    // setText() emits textChanged before it returns, so the flag need only stand around this one
    // call.
    settingTitle_ = true;
    title_->setText(qt(*title));
    settingTitle_ = false;
}

void JoinRequestSheet::rebuildRows()
{
    // Kept by Task: a keystroke in the search keeps the rows that still match, with the one under
    // the pointer and the one chosen.
    if (!rows_) rows_ = new KeyedRows(*rowsBox_->layout());
    const auto shown = shownJoinCandidates(candidates(), search_->text().toStdString());
    std::vector<std::int64_t> ids;
    for (const auto& task : shown) ids.push_back(task.id);
    // Shared by new and kept rows, so both show a Task in the same way. The weight is set at once,
    // without the fade choose() uses, since this is not a change of choice.
    const auto showTask = [this](RowButton& row, const TaskSummary& task) {
        row.setAccessibleName(qt(task.identifier + " " + task.title));
        if (auto* identifier = row.findChild<ThemedLabel*>(QStringLiteral("joinRowIdentifier")))
            identifier->setText(qt(task.identifier));
        if (auto* title = row.findChild<ThemedLabel*>(QStringLiteral("joinRowTitle"))) {
            title->setText(qt(task.title));
            title->setFont(systemFont(13, chosen_ == task.id ? QFont::DemiBold : QFont::Normal));
        }
    };
    // Both callbacks hold the local `shown` and `showTask` by reference, so they may be used only
    // during this call. The index they get is a position in `shown`, whose order the keys follow.
    rows_->setRows(
        distinctRowKeys(rowKeys(ids)),
        [this, &shown, &showTask](const RowKey&, std::size_t index) -> QWidget* {
            const auto& task = shown[index];
            auto* row = new RowButton(RowButtonStyle{chosen_ == task.id, 6, nullptr}, rowsBox_);
            row->setProperty("taskId", QVariant::fromValue<qlonglong>(task.id));
            auto* label = new QWidget;
            auto* line = new QHBoxLayout(label);
            line->setContentsMargins(10, 0, 10, 0);
            line->setSpacing(10);
            auto* identifier = sheetLabel(task.identifier, "joinRowIdentifier",
                                          systemFont(11, QFont::Medium, FontDesign::monospaced), JP::text3, label);
            identifier->setFixedWidth(64);
            identifier->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            line->addWidget(identifier);
            auto* title = sheetLabel(task.title, "joinRowTitle", systemFont(13), JP::text1, label);
            title->setElided(true);
            title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            line->addWidget(title, 1);
            label->setMinimumHeight(28);
            row->setContent(label);
            row->layout()->setAlignment(label, Qt::Alignment());
            row->setMinimumHeight(28);
            // Copied for the click handler, because `task` refers into `shown`, which ends with
            // this call.
            const std::int64_t id = task.id;
            connect(row, &QAbstractButton::clicked, this, [this, id] { choose(id); });
            // Comes after setContent(), since showTask() looks the labels up among the row's
            // children.
            showTask(*row, task);
            return row;
        },
        [&shown, &showTask](const RowKey&, QWidget& row, std::size_t index) {
            showTask(static_cast<RowButton&>(row), shown[index]);
            return true;
        });
    // Refilled each time, so that choose() goes over the rows there are now and not ones that have
    // been removed. The cast holds because the callback above makes nothing but RowButtons.
    rowButtons_.clear();
    for (QWidget* row : rows_->rows()) rowButtons_.push_back(static_cast<RowButton*>(row));
    // The candidates may have changed with the rows, so whether the sheet can be confirmed is
    // worked out again.
    refresh();
}

void JoinRequestSheet::join()
{
    // `picked` points into this copy, so it must last until the id and identifier have been passed
    // on below.
    const auto all = candidates();
    const TaskSummary* picked = pickedJoinTask(all, chosen_);
    // Tested again at the press, because the store's lists can have changed; sending_ is part of
    // the test, against a second press.
    if (!model_ || !picked || !joinCanConfirm(all, chosen_, title_->text().toStdString(), sending_)) return;
    // Set before the coroutine is spawned, so the sheet is already locked when the sending begins.
    sending_ = true;
    refusal_.reset();
    refresh();
    // The title goes out trimmed: "  New menu " is sent as "New menu".
    spawn<void>(model_->executor(), joinSend(model_, QPointer<JoinRequestSheet>(this), model_->store(), request_,
                                             picked->id, picked->identifier,
                                             platform::trimmed(title_->text().toStdString())));
}

// Ends the sending but keeps the choice and the title, so the user can try again. Without a
// refusal text the hint comes back and the focus is not moved.
void JoinRequestSheet::failed(std::optional<std::string> refusal)
{
    sending_ = false;
    refusal_ = std::move(refusal);
    refresh();
    // After refresh(), so that the title field is no longer held busy when it takes the focus.
    if (refusal_) title_->setFocus();
}

// Works everything out from the current state, so it can follow any change in any order. It reads
// the candidates afresh instead of relying on the rows, which the search may have narrowed.
void JoinRequestSheet::refresh()
{
    change([this] {
        setSending(sending_);
        setCanConfirm(joinCanConfirm(candidates(), chosen_, title_->text().toStdString(), sending_));
        setBusy(*search_, sending_);
        setBusy(*list_, sending_);
        setBusy(*title_, sending_);
        titleFrame_->setRefused(refusal_.has_value());
        // The refusal and the hint share one place: exactly one of them is set to show, depending
        // on refusal_.
        refusalLine_->setVisible(refusal_.has_value());
        if (refusal_) refusalLine_->setMessage(*refusal_);
        hint_->setVisible(!refusal_);
    });
}

} // namespace kestrove::app
