#include "Kestrove/Inspector/InspectorReadiness.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/BodySwap.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyInspectorFacts.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace {

Task<void> withdrawReadinessOnStore(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    co_await store->withdrawReadiness(taskId, std::nullopt);
}

// Outlives the inspector: the store's answer redraws whatever shows the Task then.
Task<void> revokingReadiness(QPointer<AppModel> model, std::int64_t taskId)
{
    if (!model) co_return;
    AppModel::Operation withdraw = [store = model->store(), taskId] {
        return withdrawReadinessOnStore(store, taskId);
    };
    co_await model->perform(std::string(Copy::InspectorFacts::readinessRevoked), std::move(withdraw));
}

} // namespace

ReadinessStatusLook readinessStatusLook(ReadinessStatus status)
{
    std::string text(Copy::readinessName(status));
    switch (status) {
    case ReadinessStatus::approved: return {"checkmark.circle", Tone::positive, std::move(text)};
    case ReadinessStatus::reassessmentNeeded:
        return {"arrow.triangle.2.circlepath", Tone::attention, std::move(text)};
    case ReadinessStatus::notApproved:
    case ReadinessStatus::unknown: break;
    }
    return {"circle.dashed", Tone::neutral, std::move(text)};
}

ReadinessContent readinessContent(const TaskDetail& task, const ReadinessClock& clock)
{
    ReadinessContent content;
    content.status = readinessStatusLook(task.readinessStatus);
    content.offersRevoke =
        task.readinessStatus != ReadinessStatus::notApproved && task.permissions.canApproveReadiness;
    const Readiness& readiness = task.readiness;
    if (readiness.approvedBy && readiness.approvedAt) {
        const bool automatic = readiness.automatic.value_or(false);
        const std::string& approver = readiness.approvedBy->name;
        const std::string day =
            platform::formatDateSkeleton(*readiness.approvedAt, "EEEdMMM", clock.locale, clock.zoneId);
        content.approvalLine = Copy::TaskPage::approvedBy(automatic, approver, day);
        const std::string who = automatic ? Copy::Agents::approvedAutomatically(readiness.agentName, approver)
                                          : Copy::InspectorFacts::approvedByHelp(approver);
        content.approvalHelp = who + " \u00B7 " +
                               KestroveTime::dateTime(*readiness.approvedAt, clock.reference, clock.zoneId,
                                                      clock.locale);
    }
    if (readiness.scope) content.scopeLine = Copy::InspectorFacts::quotedScope(*readiness.scope);
    if (readiness.invalidatedReason) content.invalidationLine = *readiness.invalidatedReason;
    return content;
}

RevokeQuestion revokeQuestion(const TaskDetail& task)
{
    return {Copy::InspectorFacts::revokeTitle(task.identifier), std::string(Copy::InspectorFacts::revokeMessage),
            std::string(Copy::InspectorFacts::revokeReadiness)};
}

bool InspectorReadiness::confirmingRevoke() const noexcept { return sheet_ != nullptr; }

MessageSheet* InspectorReadiness::revokeSheet() const noexcept { return sheet_; }

InspectorReadiness::InspectorReadiness(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                                       QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), project_(std::move(project))
{
    setObjectName(QStringLiteral("inspectorReadiness"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

void InspectorReadiness::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    task_ = std::move(task);
    project_ = std::move(project);
    rebuild();
}

void InspectorReadiness::askToRevoke()
{
    if (sheet_ || !content_.offersRevoke) return;
    const RevokeQuestion question = revokeQuestion(task_);
    sheet_ = showConfirmationSheet(this, question.title, question.message,
                                   SheetChoice{question.confirm, true, "Cancel"});
    QPointer<AppModel> model(&model_);
    connect(sheet_, &QDialog::finished, this, [this, model, taskId = task_.id](int result) {
        sheet_ = nullptr;
        if (result == QDialog::Accepted && model) spawn(model->executor(), revokingReadiness(model, taskId));
    });
}

void InspectorReadiness::rebuild()
{
    content_ = readinessContent(task_, {model_.timeReference(), platform::currentZoneIdentifier(),
                                        platform::userLocale()});
    auto* body = dropBody(*this, body_);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);

    auto* status = new QWidget(body);
    status->setToolTip(qt(Copy::TaskPage::approvalNote));
    status->setMinimumHeight(26);
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* symbol = new SymbolView(content_.status.symbol, 13, toneColor(content_.status.tone), status);
    symbol->setWeight(1.15);
    symbol->setFixedWidth(15);
    symbol->setObjectName(QStringLiteral("readinessSymbol"));
    row->addWidget(symbol);
    auto* text = new ThemedLabel(qt(content_.status.text), Tokens::Palette::text1, status);
    text->setObjectName(QStringLiteral("readinessStatus"));
    text->setFont(systemFont(13, QFont::DemiBold));
    row->addWidget(text);
    row->addStretch(1);
    row->addSpacing(8);
    auto* revoke = new StyledButton(GhostButtonStyle{ControlSize::small}, status);
    revoke->setText(qt(Copy::InspectorFacts::revoke));
    revoke->setToolTip(qt(Copy::InspectorFacts::revokeReadiness));
    revoke->setAccessibleName(qt(Copy::InspectorFacts::revokeReadiness));
    revoke->setVisible(content_.offersRevoke);
    connect(revoke, &QAbstractButton::clicked, this, [this] { askToRevoke(); });
    row->addWidget(revoke);
    revoke_ = revoke;
    stack->addWidget(status);

    auto* facts = new QWidget(body);
    auto* lines = new QVBoxLayout(facts);
    lines->setContentsMargins(23, 0, 0, 0);
    lines->setSpacing(4);
    if (content_.approvalLine) {
        auto* line = new ThemedLabel(qt(*content_.approvalLine), Tokens::Palette::text3, facts);
        line->setObjectName(QStringLiteral("approvalLine"));
        line->setFont(systemFont(12));
        line->setToolTip(qt(*content_.approvalHelp));
        lines->addWidget(line);
    }
    if (content_.scopeLine) {
        auto* line = new ThemedLabel(qt(*content_.scopeLine), Tokens::Palette::text2, facts);
        line->setObjectName(QStringLiteral("scopeLine"));
        line->setFont(brandFont(BrandFace::roman, 12.5));
        line->setWordWrap(true);
        lines->addWidget(line);
    }
    if (content_.invalidationLine) {
        auto* line = new QWidget(facts);
        line->setObjectName(QStringLiteral("invalidationLine"));
        auto* parts = new QHBoxLayout(line);
        parts->setContentsMargins(0, 0, 0, 0);
        parts->setSpacing(5);
        auto* mark = new SymbolView("arrow.triangle.2.circlepath", 12, Tokens::Palette::attention, line);
        parts->addWidget(mark, 0, Qt::AlignTop);
        auto* reason = new ThemedLabel(qt(*content_.invalidationLine), Tokens::Palette::attention, line);
        reason->setFont(systemFont(12));
        reason->setWordWrap(true);
        parts->addWidget(reason, 1);
        lines->addWidget(line);
    }
    facts->setVisible(content_.approvalLine || content_.scopeLine || content_.invalidationLine);
    stack->addWidget(facts);
    placeBody(*this, *body);
    body_ = body;
}

} // namespace kestrove::app
