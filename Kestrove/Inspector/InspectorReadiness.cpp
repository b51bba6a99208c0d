/*
 * Turns a Task's readiness record into display words, shows them in a small widget and withdraws
 * the approval once the user confirms. The free functions decide what to show without touching a
 * widget; the class keeps the latest inputs and the `ReadinessContent` worked out from them. Data
 * runs from the constructor or `setInputs` through `currentContent` to `showContent`, and an
 * update is animated when the resulting content differs. A click on the button goes through
 * `askToRevoke` to a confirmation sheet, whose acceptance spawns a coroutine on the model's
 * executor. Widgets must be built before content is shown.
 */
#include "Kestrove/Inspector/InspectorReadiness.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/AppFonts.h"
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

// A plain coroutine function, not a coroutine lambda: its by-value parameters live in the
// coroutine frame, so the store and the id last across the await even if the closure that called
// it is gone.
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
    // Offered for every status but `notApproved`, so `unknown` and `reassessmentNeeded` count too,
    // provided the person may approve. An approved Task without that permission gives false.
    content.offersRevoke =
        task.readinessStatus != ReadinessStatus::notApproved && task.permissions.canApproveReadiness;
    const Readiness& readiness = task.readiness;
    // One without the other yields no approval line: all three approval strings are set together
    // here or stay empty together.
    if (readiness.approvedBy && readiness.approvedAt) {
        const bool automatic = readiness.automatic.value_or(false);
        const std::string& approver = readiness.approvedBy->name;
        // The skeleton asks for a short weekday, the day number and a short month; the locale
        // settles their order and punctuation.
        const std::string day =
            platform::formatDateSkeleton(*readiness.approvedAt, "EEEdMMM", clock.locale, clock.zoneId);
        content.approvalLine = Copy::TaskPage::approvedBy(automatic, approver, day);
        const std::string who = automatic ? Copy::Agents::approvedAutomatically(readiness.agentName, approver)
                                          : Copy::InspectorFacts::approvedByHelp(approver);
        const std::string when =
            KestroveTime::dateTime(*readiness.approvedAt, clock.reference, clock.zoneId, clock.locale);
        content.approvalHelp = who + " \u00B7 " + when;
        // The time shows only under the pointer; a screen reader hears it in the line's name, with the
        // date the help gives where it is not the line's own (a zulu day beside a local one).
        std::string heard = *content.approvalLine;
        constexpr std::string_view apart = " \u00B7 ";
        std::string_view rest = when;
        // Walks `when` part by part and adds what the line does not already say. If the line were
        // "Approved by Ana, Tue 3 Mar" and `when` "Tue 3 Mar · 14:05", the first part is found and
        // skipped and the second makes it "Approved by Ana, Tue 3 Mar, 14:05". `heard` grows as it
        // goes, so a repeated part is added once.
        while (!rest.empty()) {
            const std::size_t dot = rest.find(apart);
            const std::string_view part = rest.substr(0, dot);
            if (!part.empty() && heard.find(part) == std::string::npos) heard += ", " + std::string(part);
            rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + apart.size());
        }
        content.approvalHeard = std::move(heard);
    }
    // Scope and reason do not depend on the approval above or on the status: each gets a line
    // whenever the record carries it.
    if (readiness.scope) content.scopeLine = Copy::InspectorFacts::quotedScope(*readiness.scope);
    if (readiness.invalidatedReason) content.invalidationLine = *readiness.invalidatedReason;
    return content;
}

RevokeQuestion revokeQuestion(const TaskDetail& task)
{
    return {Copy::InspectorFacts::revokeTitle(task.identifier), std::string(Copy::InspectorFacts::revokeMessage),
            std::string(Copy::InspectorFacts::revokeReadiness)};
}

// `sheet_` is a `QPointer`, so this turns false when the sheet is destroyed as well as when its
// `finished` handler clears it.
bool InspectorReadiness::confirmingRevoke() const noexcept { return sheet_ != nullptr; }

MessageSheet* InspectorReadiness::revokeSheet() const noexcept { return sheet_; }

InspectorReadiness::InspectorReadiness(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                                       QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), project_(std::move(project))
{
    setObjectName(QStringLiteral("inspectorReadiness"));
    // `build` comes first because `showContent` dereferences the widgets it makes. `motion_` comes
    // last: the first content is put in place directly, with no animation.
    build();
    content_ = currentContent();
    showContent(content_);
    motion_ = new LayoutMotion(*this, {2});
}

void InspectorReadiness::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    task_ = std::move(task);
    project_ = std::move(project);
    ReadinessContent next = currentContent();
    // The inputs can change without changing anything drawn, such as a new title with the same
    // readiness. They are stored all the same, since the revoke question and its Task id are read
    // from `task_`.
    if (next == content_) return;
    const ReadinessStatusLook was = content_.status;
    content_ = std::move(next);
    // Another status cross-fades where it stands, its symbol with its words; the button and the
    // lines that stay take the new words where they stand; a line that comes or goes moves what
    // follows it on the inspector's curve.
    motion_->play(Animation::gentle(), [this, was] {
        const Animation& fade = motion(Animation::gentle(), reducesMotion());
        if (was.symbol != content_.status.symbol || was.tone != content_.status.tone)
            crossFadeWords(*symbol_, [this] { showStatusSymbol(); }, fade);
        if (was.text != content_.status.text) crossFadeText(*status_, qt(content_.status.text), fade);
        showContent(content_);
    });
}

void InspectorReadiness::showStatusSymbol()
{
    symbol_->setName(content_.status.symbol);
    symbol_->setColour(toneColor(content_.status.tone));
}

ReadinessContent InspectorReadiness::currentContent() const
{
    return readinessContent(task_, {model_.timeReference(), platform::currentZoneIdentifier(), platform::userLocale()});
}

void InspectorReadiness::askToRevoke()
{
    if (sheet_ || !content_.offersRevoke) return;
    const RevokeQuestion question = revokeQuestion(task_);
    sheet_ = showConfirmationSheet(this, question.title, question.message,
                                   SheetChoice{question.confirm, true, "Cancel"});
    QPointer<AppModel> model(&model_);
    // The id is captured when the sheet opens. `setInputs` may put another Task in `task_`
    // meanwhile, and the withdrawal must go to the one the question named. With `this` as context,
    // the connection ends with the widget, so a sheet finishing after that withdraws nothing.
    connect(sheet_, &QDialog::finished, this, [this, model, taskId = task_.id](int result) {
        // Cleared on every outcome, or the check at the top of `askToRevoke` could refuse the next
        // click.
        sheet_ = nullptr;
        if (result == QDialog::Accepted && model) spawn(model->executor(), revokingReadiness(model, taskId));
    });
}

// Creates the widgets once, with empty words and a neutral symbol; `showContent` fills them and
// decides which are visible. Every widget pointer it uses is set here.
void InspectorReadiness::build()
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);

    auto* status = new QWidget(this);
    status->setToolTip(qt(Copy::TaskPage::approvalNote));
    status->setMinimumHeight(26);
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    symbol_ = new SymbolView("circle.dashed", 13, toneColor(Tone::neutral), status);
    symbol_->setWeight(1.15);
    symbol_->setFixedWidth(15);
    symbol_->setObjectName(QStringLiteral("readinessSymbol"));
    row->addWidget(symbol_);
    status_ = new ThemedLabel(QString(), Tokens::Palette::text1, status);
    status_->setObjectName(QStringLiteral("readinessStatus"));
    status_->setFont(systemFont(13, QFont::DemiBold));
    // The row's help is about the status: a screen reader, which passes over the nameless row,
    // hears it after the status's words.
    status_->setAccessibleDescription(qt(Copy::TaskPage::approvalNote));
    row->addWidget(status_);
    row->addStretch(1);
    row->addSpacing(8);
    auto* revoke = new StyledButton(GhostButtonStyle{ControlSize::small}, status);
    revoke->setText(qt(Copy::InspectorFacts::revoke));
    revoke->setToolTip(qt(Copy::InspectorFacts::revokeReadiness));
    revoke->setAccessibleName(qt(Copy::InspectorFacts::revokeReadiness));
    connect(revoke, &QAbstractButton::clicked, this, [this] { askToRevoke(); });
    row->addWidget(revoke);
    revoke_ = revoke;
    stack->addWidget(status);

    facts_ = new QWidget(this);
    auto* lines = new QVBoxLayout(facts_);
    // 23 is the symbol's fixed 15 plus the row's spacing of 8, so the lines start under the status
    // words. Changing one of those means changing this.
    lines->setContentsMargins(23, 0, 0, 0);
    lines->setSpacing(4);
    approval_ = new ThemedLabel(QString(), Tokens::Palette::text3, facts_);
    approval_->setObjectName(QStringLiteral("approvalLine"));
    approval_->setFont(systemFont(12));
    lines->addWidget(approval_);
    scope_ = new ThemedLabel(QString(), Tokens::Palette::text2, facts_);
    scope_->setObjectName(QStringLiteral("scopeLine"));
    scope_->setFont(brandFont(BrandFace::roman, 12.5));
    scope_->setWordWrap(true);
    lines->addWidget(scope_);
    invalidation_ = new QWidget(facts_);
    invalidation_->setObjectName(QStringLiteral("invalidationLine"));
    auto* parts = new QHBoxLayout(invalidation_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(5);
    auto* mark = new SymbolView("arrow.triangle.2.circlepath", 12, Tokens::Palette::attention, invalidation_);
    parts->addWidget(mark, 0, Qt::AlignTop);
    reason_ = new ThemedLabel(QString(), Tokens::Palette::attention, invalidation_);
    reason_->setFont(systemFont(12));
    reason_->setWordWrap(true);
    parts->addWidget(reason_, 1);
    lines->addWidget(invalidation_);
    stack->addWidget(facts_);
}

void InspectorReadiness::showContent(const ReadinessContent& content)
{
    symbol_->setName(content.status.symbol);
    symbol_->setColour(toneColor(content.status.tone));
    if (status_->text() != qt(content.status.text)) status_->setText(qt(content.status.text));
    revoke_->setVisible(content.offersRevoke);
    // A line that goes keeps its words: its picture fades out with them.
    if (content.approvalLine) {
        approval_->setText(qt(*content.approvalLine));
        approval_->setToolTip(qt(content.approvalHelp.value_or("")));
        approval_->setAccessibleName(qt(content.approvalHeard.value_or("")));
    }
    approval_->setVisible(content.approvalLine.has_value());
    if (content.scopeLine) scope_->setText(qt(*content.scopeLine));
    scope_->setVisible(content.scopeLine.has_value());
    if (content.invalidationLine) reason_->setText(qt(*content.invalidationLine));
    invalidation_->setVisible(content.invalidationLine.has_value());
    // With no line to show, the whole block is hidden, which also drops its spacing from the outer
    // layout.
    facts_->setVisible(content.approvalLine || content.scopeLine || content.invalidationLine);
}

} // namespace kestrove::app
