#include "Kestrove/Inspector/InspectorClient.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Requests/ShowOnTheWaySheet.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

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

} // namespace

Task<void> stopShowingToClient(QPointer<AppModel> model, std::shared_ptr<InspectorFactsState> state,
                               std::int64_t taskId, std::int64_t projectId)
{
    if (!model || !model->store()) co_return;
    auto store = model->store();
    state->stoppingShow = true;
    state->notify();
    AppModel::Operation operation = [store, taskId, projectId] { return hideTaskFromClient(store, taskId, projectId); };
    auto performing = model->perform(std::nullopt, std::move(operation));
    co_await std::move(performing);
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
    refresh();
}

InspectorClient::~InspectorClient()
{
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
    if (built_ && next == facts_) {
        presentSheet();
        return;
    }
    facts_ = std::move(next);
    built_ = true;
    rebuild();
    presentSheet();
}

void InspectorClient::rebuild()
{
    while (QLayoutItem* item = stack_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    asked_ = nullptr;
    openRequest_ = editTitle_ = stop_ = showIt_ = nullptr;
    if (!facts_) return;
    const auto& facts = *facts_;
    if (facts.askedLine) {
        asked_ = inspectorClientText(*facts.askedLine, P::text1, systemFont(13), this);
        asked_->setObjectName(QStringLiteral("clientAskedLine"));
        stack_->addWidget(asked_);
        auto* open = new TimelineLink(std::string(Copy::Requests::openInRequests), "arrow.right", P::text2, 13, this);
        open->setObjectName(QStringLiteral("openInRequests"));
        connect(open, &QAbstractButton::clicked, this, [this] {
            if (facts_ && facts_->firstRequest) model_.openRequest(task_.projectId, *facts_->firstRequest);
        });
        openRequest_ = open;
        stack_->addWidget(open, 0, Qt::AlignLeft);
    }
    if (facts.seesItLine) {
        auto* lines = new QWidget(this);
        lines->setObjectName(QStringLiteral("clientVisibility"));
        auto* column = new QVBoxLayout(lines);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(inspectorClientText(*facts.seesItLine, P::text3, systemFont(12), lines));
        if (facts.clientTitle) {
            auto* title = inspectorClientText(*facts.clientTitle, P::text1, systemFont(13, QFont::DemiBold), lines);
            title->setObjectName(QStringLiteral("clientTitle"));
            column->addWidget(title);
        }
        stack_->addWidget(lines);
    }
    if (facts.showsBecauseAsked) {
        auto* because = inspectorClientText(std::string(Copy::Requests::showsBecauseAsked), P::text3, systemFont(12), this);
        because->setObjectName(QStringLiteral("clientShowsBecauseAsked"));
        stack_->addWidget(because);
    }
    if (facts.editRow) {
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
        stop->setEnabled(facts.stopEnabled);
        connect(stop, &QAbstractButton::clicked, this, &InspectorClient::stopShowing);
        links->addWidget(edit);
        links->addWidget(stop);
        links->addStretch(1);
        editTitle_ = edit;
        stop_ = stop;
        stack_->addWidget(row);
    }
    if (facts.showItLink) {
        auto* show = new TimelineLink(*facts.showItLink, std::nullopt, P::text2, 12, this);
        show->setObjectName(QStringLiteral("showItOnTheWay"));
        connect(show, &QAbstractButton::clicked, this, &InspectorClient::openSheet);
        showIt_ = show;
        stack_->addWidget(show, 0, Qt::AlignLeft);
    }
    for (int i = 0; i < stack_->count(); ++i)
        if (QWidget* widget = stack_->itemAt(i)->widget()) widget->show();
    setVisible(!facts.empty());
}

void InspectorClient::openSheet()
{
    if (state_->showingOnTheWay) return;
    state_->showingOnTheWay = true;
    state_->notify();
}

void InspectorClient::stopShowing()
{
    if (!facts_ || !facts_->stopEnabled || state_->stoppingShow) return;
    spawn<void>(model_.executor(),
                stopShowingToClient(QPointer<AppModel>(&model_), state_, task_.id, task_.projectId));
}

void InspectorClient::presentSheet()
{
    if (!state_->showingOnTheWay || sheet_ || !task_.client) return;
    auto* sheet = new ShowOnTheWaySheet(model_, task_, task_.client->companyName, window());
    sheet_ = sheet;
    connect(sheet, &QDialog::finished, this, [state = state_, sheet] {
        sheet->deleteLater();
        state->showingOnTheWay = false;
        state->notify();
    });
    sheet->open();
}

} // namespace kestrove::app
