/*
 * Draws the client facts of a Task as a column of keyed rows and runs the actions they offer. Each
 * refresh works out new facts from the Task, the Project and the shared state; when they differ,
 * place lists the rows that apply and KeyedRows calls makePart or updatePart for them. Actions do
 * not touch the rows: they set a flag in the shared state and notify. The sheet and the busy look
 * therefore follow from the next refresh, which reads those flags. That state is held by shared
 * pointer, so a running stop can outlive the widget.
 */
#include "Kestrove/Inspector/InspectorClient.h"

#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Requests/ShowOnTheWaySheet.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Views/TimelineLink.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The store is taken as a shared pointer by value: the coroutine's frame holds it, so the store
// lives until the request has ended.
Task<void> hideTaskFromClient(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t projectId)
{
    auto hiding = store->setConcourseVisibility(taskId, projectId, false, std::nullopt);
    co_await std::move(hiding);
}

ThemedLabel* inspectorClientText(const std::string& text, ThemedColor colour, QFont font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The section's parts, each kept while its condition holds.
RowKey inspectorClientPart(const char* name)
{
    // The key must hold a std::string, because place takes the name back out with
    // std::get<std::string>.
    return RowKey(std::string(name));
}

} // namespace

Task<void> stopShowingToClient(QPointer<AppModel> model, std::shared_ptr<InspectorFactsState> state,
                               std::int64_t taskId, std::int64_t projectId)
{
    // Tested before the flag is set, so leaving early cannot leave the link marked as busy.
    if (!model || !model->store()) co_return;
    auto store = model->store();
    // Raised before the request and lowered after it. InspectorClientFacts::of turns the flag into
    // a busy link that cannot be used, so a second stop is not offered meanwhile.
    state->stoppingShow = true;
    state->notify();
    AppModel::Operation operation = [store, taskId, projectId] { return hideTaskFromClient(store, taskId, projectId); };
    auto performing = model->perform(std::nullopt, std::move(operation));
    co_await std::move(performing);
    // After the wait only `state` is used, which this coroutine shares in owning. The model may be
    // gone by now.
    state->stoppingShow = false;
    state->notify();
}

InspectorClient::InspectorClient(AppModel& model, std::shared_ptr<InspectorFactsState> state, TaskDetail task,
                                 std::optional<ProjectDetail> project, QWidget* parent)
    : QWidget(parent), model_(model), state_(std::move(state)), task_(std::move(task)), project_(std::move(project))
{
    setObjectName(QStringLiteral("inspectorClient"));
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(10);
    // The rows need the column to stand in, and refresh fills them, so this order must stay.
    parts_ = new KeyedRows(*stack_);
    refresh();
}

InspectorClient::~InspectorClient()
{
    // The sheet's parent is the window and not this section, so it would stay behind when the
    // section goes. The pointer is null if the sheet has already been deleted.
    if (sheet_) sheet_->deleteLater();
}

ShowOnTheWaySheet* InspectorClient::sheet() const
{
    return sheet_;
}

void InspectorClient::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    task_ = std::move(task);
    project_ = std::move(project);
    refresh();
}

void InspectorClient::refresh()
{
    auto next = InspectorClientFacts::of(task_, project_ ? &*project_ : nullptr, state_->stoppingShow);
    // `built_` tells a section never placed from one placed without facts: for a Task without a
    // client both sides are empty on the first call and would compare equal. With unchanged facts
    // the rows are left alone, but the sheet's flag is no part of the facts and must still be
    // looked at.
    if (built_ && next == facts_) {
        presentSheet();
        return;
    }
    facts_ = std::move(next);
    built_ = true;
    place();
    presentSheet();
}

QLabel* InspectorClient::askedLine() const
{
    return parts_->rowAs<QLabel>(inspectorClientPart("asked"));
}

QAbstractButton* InspectorClient::openRequestLink() const
{
    return parts_->rowAs<QAbstractButton>(inspectorClientPart("open"));
}

QAbstractButton* InspectorClient::editTitleLink() const
{
    // The two links share the "edit" row and have no keys of their own, so they are found by
    // object name. These names must match the ones makePart sets.
    QWidget* row = parts_->row(inspectorClientPart("edit"));
    return row ? row->findChild<QAbstractButton*>(QStringLiteral("editClientTitle")) : nullptr;
}

QAbstractButton* InspectorClient::stopShowingLink() const
{
    QWidget* row = parts_->row(inspectorClientPart("edit"));
    return row ? row->findChild<QAbstractButton*>(QStringLiteral("stopShowing")) : nullptr;
}

QAbstractButton* InspectorClient::showItLink() const
{
    return parts_->rowAs<QAbstractButton>(inspectorClientPart("show"));
}

QWidget* InspectorClient::makePart(const std::string& name)
{
    // place asks for a part only when the fact behind it is set, so the optionals are read here
    // without a test. A new part needs its condition in place first.
    const auto& facts = *facts_;
    if (name == "asked") {
        auto* asked = inspectorClientText(*facts.askedLine, P::text1, systemFont(13), this);
        asked->setObjectName(QStringLiteral("clientAskedLine"));
        return asked;
    }
    if (name == "open") {
        auto* open = new TimelineLink(std::string(Copy::Requests::openInRequests), "arrow.right", P::text2, 13, this);
        open->setObjectName(QStringLiteral("openInRequests"));
        readAsLink(*open);
        connect(open, &QAbstractButton::clicked, this, [this] {
            // The request is looked up at the click and not captured, since this link is kept
            // while the facts change under it.
            if (facts_ && facts_->firstRequest) model_.openRequest(task_.projectId, *facts_->firstRequest);
        });
        return open;
    }
    if (name == "visibility") {
        auto* lines = new QWidget(this);
        lines->setObjectName(QStringLiteral("clientVisibility"));
        auto* column = new QVBoxLayout(lines);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* seesIt = inspectorClientText(*facts.seesItLine, P::text3, systemFont(12), lines);
        seesIt->setObjectName(QStringLiteral("clientSeesIt"));
        column->addWidget(seesIt);
        auto* title = inspectorClientText(facts.clientTitle.value_or(std::string()), P::text1,
                                          systemFont(13, QFont::DemiBold), lines);
        title->setObjectName(QStringLiteral("clientTitle"));
        // The label is made even without a title and only hidden, so that updatePart can find it
        // and bring it in later.
        title->setVisible(facts.clientTitle.has_value());
        column->addWidget(title);
        // A title that comes or goes while the Task stays shown fades in its room.
        new LayoutMotion(*lines);
        return lines;
    }
    if (name == "because") {
        auto* because = inspectorClientText(std::string(Copy::Requests::showsBecauseAsked), P::text3, systemFont(12), this);
        because->setObjectName(QStringLiteral("clientShowsBecauseAsked"));
        return because;
    }
    if (name == "edit") {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("clientEditRow"));
        auto* links = new QHBoxLayout(row);
        links->setContentsMargins(0, 0, 0, 0);
        links->setSpacing(14);
        auto* edit = new TimelineLink(std::string(Copy::Requests::editTitle), std::nullopt, P::text2, 12, row);
        edit->setObjectName(QStringLiteral("editClientTitle"));
        connect(edit, &QAbstractButton::clicked, this, &InspectorClient::openSheet);
        auto* stop = new TimelineLink(std::string(Copy::Requests::stopShowing), std::nullopt, P::text2, 12, row);
        stop->setObjectName(QStringLiteral("stopShowing"));
        setBusy(*stop, facts.stopping, facts.stopEnabled);
        connect(stop, &QAbstractButton::clicked, this, &InspectorClient::stopShowing);
        links->addWidget(edit);
        links->addWidget(stop);
        links->addStretch(1);
        return row;
    }
    // The one name left is "show"; a part added to place without a branch above would end up here.
    auto* show = new TimelineLink(*facts.showItLink, std::nullopt, P::text2, 12, this);
    show->setObjectName(QStringLiteral("showItOnTheWay"));
    connect(show, &QAbstractButton::clicked, this, &InspectorClient::openSheet);
    return show;
}

// Brings a kept row up to date without replacing its widgets, so focus and running motion stay
// with them. The "because" and "open" rows have fixed words and need nothing.
bool InspectorClient::updatePart(const std::string& name, QWidget& part)
{
    const auto& facts = *facts_;
    if (name == "asked") {
        static_cast<QLabel&>(part).setText(qt(*facts.askedLine));
    } else if (name == "visibility") {
        part.findChild<QLabel*>(QStringLiteral("clientSeesIt"))->setText(qt(*facts.seesItLine));
        auto* title = part.findChild<QLabel*>(QStringLiteral("clientTitle"));
        const bool titled = facts.clientTitle.has_value();
        // A title that goes keeps its words for the picture that fades out where it stood.
        if (titled) title->setText(qt(*facts.clientTitle));
        // isVisibleTo asks whether the title would show if the part did. isVisible would be false
        // whenever the section or its window is hidden, and the motion would then be played for a
        // title that had not changed.
        if (title->isVisibleTo(&part) != titled)
            part.findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly)->play(Animation::gentle(), [title, titled] {
                title->setVisible(titled);
            });
    } else if (name == "edit") {
        setBusy(*stopShowingLink(), facts.stopping, facts.stopEnabled);
    } else if (name == "show") {
        // The link's words are set once: another company's name draws it anew.
        return static_cast<QAbstractButton&>(part).accessibleName() == qt(*facts.showItLink);
    }
    return true;
}

void InspectorClient::place()
{
    std::vector<RowKey> ids;
    if (facts_) {
        const auto& facts = *facts_;
        // The array's order is the order on screen. For example, a shown Task that a client asked
        // for and that the user may edit gives asked, open, visibility, because, edit. "show"
        // never joins them, as its fact is set only while the Task is not shown.
        const std::pair<const char*, bool> parts[] = {
            {"asked", facts.askedLine.has_value()},     {"open", facts.askedLine.has_value()},
            {"visibility", facts.seesItLine.has_value()}, {"because", facts.showsBecauseAsked},
            {"edit", facts.editRow},                    {"show", facts.showItLink.has_value()},
        };
        for (const auto& [name, shown] : parts)
            if (shown) ids.push_back(inspectorClientPart(name));
    }
    parts_->setRows(
        ids, [this](const RowKey& id, std::size_t) { return makePart(std::get<std::string>(id)); },
        [this](const RowKey& id, QWidget& part, std::size_t) { return updatePart(std::get<std::string>(id), part); });
    // The links are as wide as their words.
    for (const char* link : {"open", "show"})
        if (QWidget* part = parts_->row(inspectorClientPart(link))) stack_->setAlignment(part, Qt::AlignLeft);
    // Facts can be there with nothing to draw, such as an unshown Task that nobody asked for and
    // that the user may not show. The section then hides as a whole.
    if (facts_) setVisible(!facts_->empty());
}

void InspectorClient::openSheet()
{
    // Only raises the flag; presentSheet makes the sheet at a later refresh. Another click while
    // the flag is up does nothing.
    if (state_->showingOnTheWay) return;
    state_->showingOnTheWay = true;
    state_->notify();
}

void InspectorClient::stopShowing()
{
    // The facts date from the last refresh, so the live flag is tested as well: a second click
    // that comes before the refresh must not start a second request.
    if (!facts_ || !facts_->stopEnabled || state_->stoppingShow) return;
    // The coroutine gets a weak model, the shared state and copied ids, and nothing that belongs
    // to this widget, which may be destroyed before it ends.
    spawn<void>(model_.executor(),
                stopShowingToClient(QPointer<AppModel>(&model_), state_, task_.id, task_.projectId));
}

void InspectorClient::presentSheet()
{
    // Runs at each refresh, so an existing sheet must stop it from opening another. A raised flag
    // without a client opens nothing, as the sheet needs the company's name.
    if (!state_->showingOnTheWay || sheet_ || !task_.client) return;
    auto* sheet = new ShowOnTheWaySheet(model_, task_, task_.client->companyName, window());
    sheet_ = sheet;
    // The state is captured by value and `this` is only the connection's context, so the
    // connection ends with the section. The sheet is deleted later and not at once because it is
    // still sending this signal.
    connect(sheet, &QDialog::finished, this, [state = state_, sheet] {
        sheet->deleteLater();
        state->showingOnTheWay = false;
        state->notify();
    });
    // open returns at once, unlike exec, so the refresh that called this carries on while the
    // sheet is up.
    sheet->open();
}

} // namespace kestrove::app
