/*
 * Shows a task's next step as a row of icon, words and action buttons, and carries out what is
 * pressed there. Static functions turn the NextStep into symbol, tone, title, detail and buttons;
 * currentLook gathers these into one Look, and refresh compares it with the shown one, then
 * updates the current Face or pushes in a new one when the step's key has changed. A press opens a
 * popover or spawns a coroutine on the model's executor. Those coroutines hold the bar through a
 * QPointer and report back through popoverClosed, approvalEnded or showNotice, so the bar may be
 * destroyed while they wait.
 */
#include "Kestrove/TaskPage/NextStepBar.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/ToneDisc.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextEntry.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/TaskPage/ClientShareControl.h"
#include "Kestrove/TaskPage/HumanUpdateComposer.h"
#include "Kestrove/Views/Presentation.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ConfirmKey.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyNextStep.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

namespace NextStepWords = Copy::NextStep;
using Role = NextStepBar::Button::Role;

// Joins several lambdas into one visitor: each base brings its own call operator, and std::visit
// picks the one for the alternative the step holds. The visits below have no catch-all lambda, so
// an alternative added to NextStep stops them compiling until each one handles it.
template <class... Cases> struct NextStepCases : Cases... {
    using Cases::operator()...;
};
// Lets NextStepCases{...} work out its bases from the lambdas passed in, whose types have no names
// to write.
template <class... Cases> NextStepCases(Cases...) -> NextStepCases<Cases...>;

// Drops every full stop, not just a closing one: "One. Two." becomes "One Two". Other punctuation
// stays.
std::string withoutFullStops(std::string_view text)
{
    std::string out;
    for (char each : text)
        if (each != '.') out += each;
    return out;
}

// Makes a button that moves the task: press needs the target stage, and the message goes along to
// the model's moveTask. Enabled, busy, help and shortcut keep Button's defaults, and callers set
// them afterwards where a step needs other values.
NextStepBar::Button nextStepMove(Role role, std::string title, bool primary, const Stage& target, std::string message)
{
    NextStepBar::Button button;
    button.role = role;
    button.title = std::move(title);
    button.primary = primary;
    button.target = target;
    button.message = std::move(message);
    return button;
}

// Makes a button without a target stage, for the roles press answers with a popover or a callback
// instead of a move.
NextStepBar::Button nextStepPlain(Role role, std::string_view title, bool primary)
{
    NextStepBar::Button button;
    button.role = role;
    button.title = std::string(title);
    button.primary = primary;
    return button;
}

// The approval popover's own body: its words, the scope and the two buttons.
class ApprovalForm final : public QWidget {
public:
    // The form hands every edit to scopeChanged instead of keeping the scope for the approve call:
    // approve_ takes no argument, and the bar sends its own scope_. It has no parent here, so
    // whoever presents it must also see to its deletion.
    ApprovalForm(std::string_view identifier, std::string scope, std::function<void(std::string)> scopeChanged,
                 std::function<void()> approve, bool sending)
        : approve_(std::move(approve))
    {
        setObjectName(QStringLiteral("approvalForm"));
        setFixedWidth(360);
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(18, 18, 18, 18);
        column->setSpacing(12);
        auto* title = new ThemedLabel(qt(NextStepWords::approveReadiness), Tokens::Palette::text1, this);
        title->setFont(brandFont(BrandFace::bold, 17));
        column->addWidget(title);
        // A dialog named by its title, heard once as it opens: not again as a text before its
        // button of the same words.
        AccessibleActions::on(*this).readAs(QAccessible::Dialog);
        nameByTitle(*title, *this);
        auto* words = new ThemedLabel(qt(NextStepWords::recordThat(identifier)), Tokens::Palette::text2, this);
        words->setFont(systemFont(12));
        words->setWordWrap(true);
        column->addWidget(words);
        KestroveTextField::Options options;
        options.title = qt(NextStepWords::scopeTitle);
        options.prompt = qt(NextStepWords::scopePrompt);
        options.text = qt(scope);
        options.axis = FieldAxis::vertical;
        field_ = new KestroveTextField(std::move(options), this);
        connect(field_, &KestroveTextField::textEdited, this,
                [changed = std::move(scopeChanged)](const QString& text) { changed(text.toStdString()); });
        column->addWidget(field_);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addStretch(1);
        auto* cancel = new StyledButton(GhostButtonStyle{ControlSize::regular}, this);
        cancel->setObjectName(QStringLiteral("cancel"));
        cancel->setText(qt(NextStepWords::cancel));
        // Cancel just closes. The edits have already gone out through scopeChanged and are not
        // taken back, and the bar clears its scope_ after an approval that succeeded, not here.
        connect(cancel, &QAbstractButton::clicked, this, [this] { close(); });
        row->addWidget(cancel);
        confirm_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, this);
        confirm_->setObjectName(QStringLiteral("approve"));
        confirm_->setText(qt(NextStepWords::approveReadiness));
        // The sending state is read once, as the form is made; nothing here updates the button
        // while the form is open.
        setBusy(*confirm_, sending);
        connect(confirm_, &QAbstractButton::clicked, this, [this] { approve_(); });
        row->addWidget(confirm_);
        column->addLayout(row);
    }
    KestroveTextField* field() const { return field_; }

protected:
    // Return approves, except inside the scope, which takes line breaks.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt passes a key event up to the parent when the focused child ignores it, so this sees
        // Return from the buttons' side of the form but not one the scope field has used for a
        // line break. Key_Enter is the keypad's key. The isEnabled check is needed because this
        // path calls approve_ directly and does not go through the button, which would refuse a
        // click while disabled.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && confirm_->isEnabled()) {
            approve_();
            return;
        }
        // Other keys go to the base class, which closes a popup on the cancel key and otherwise
        // ignores the event so that it travels on.
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(Tokens::Palette::surface, *this));
        painter.setPen(resolve(Tokens::Palette::line, *this));
        // A one pixel line is centred on its path, so the half pixel inset puts it inside the
        // widget: at a width of 360 the sides run at 0.5 and 359.5, the middles of the outermost
        // pixel columns. On the bare rectangle half the line would fall outside and be clipped.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    std::function<void()> approve_;
    KestroveTextField* field_ = nullptr;
    StyledButton* confirm_ = nullptr;
};

// The update popover: the composer with room around it.
class UpdatePopover final : public QWidget {
public:
    // The done callback goes straight to the composer. The one openUpdate passes in closes this
    // popover, which ends its presentation and so frees the bar to open another.
    UpdatePopover(AppModel& model, std::int64_t taskId, std::function<void()> done)
    {
        setObjectName(QStringLiteral("updatePopover"));
        setFixedWidth(360);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        HumanUpdateComposer::Setup setup;
        setup.startingKind = HumanUpdateKind::progress;
        setup.prominent = true;
        setup.done = std::move(done);
        column->addWidget(new HumanUpdateComposer(model, taskId, std::move(setup), this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(Tokens::Palette::surface, *this));
        painter.setPen(resolve(Tokens::Palette::line, *this));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// Waits until the popover's presentation is over, then tells the bar which of its two popovers has
// ended. The parameters are guarded pointers taken by value: they live in the coroutine's frame,
// and any of the widgets may be destroyed while it is suspended.
Task<void> presentingNextStepPopover(QPointer<QWidget> popover, QPointer<QWidget> anchor, QPointer<NextStepBar> bar,
                                     bool approval)
{
    if (popover && anchor) {
        auto presenting = presentPopover(popover.data(), anchor.data());
        co_await std::move(presenting);
    } else if (popover) {
        // Without an anchor the popover is not presented, and as it was made without a parent
        // nothing else would delete it.
        popover->deleteLater();
    }
    // Reached on both paths, shown or not, because popoverClosed is what lets the same popover be
    // opened again. The bar is checked here, after the wait, since it may have gone in the
    // meantime.
    if (bar) bar->popoverClosed(approval);
}

// The approval alone; the Task it answers is kept by the store.
Task<void> approvingNextStep(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::string scope)
{
    // The shared pointer sits in this coroutine's frame, so the store lives until the approval is
    // through even if the model lets go of it.
    auto approving = store->approveReadiness(taskId, std::move(scope));
    co_await std::move(approving);
}

// Runs one approval from start to end. With an inbox key it goes through settleInboxItem, so the
// item is settled by the same operation; without one, through perform. Both get the same words and
// the same operation, and both answer whether it succeeded.
Task<void> runningNextStepApproval(QPointer<AppModel> model, QPointer<NextStepBar> bar, std::int64_t taskId,
                                   std::string scope, std::optional<std::string> inboxKey)
{
    bool succeeded = false;
    if (model && model->store()) {
        // The operation is a plain lambda that calls a coroutine, not a coroutine itself. The
        // arguments are copied into the frame of approvingNextStep, so the running task does not
        // depend on the lambda's captures staying alive.
        AppModel::Operation operation = [store = model->store(), taskId, scope] {
            return approvingNextStep(store, taskId, scope);
        };
        auto running = inboxKey ? model->settleInboxItem(*inboxKey, std::string(NextStepWords::readinessApproved),
                                                         std::move(operation))
                                : model->perform(std::string(NextStepWords::readinessApproved), std::move(operation));
        succeeded = co_await std::move(running);
    }
    // Told on failure too, and when there was no model or store to ask: approvalEnded is what
    // clears sending_, and without it the approve button would stay busy and disabled.
    if (bar) bar->approvalEnded(succeeded);
}

// Runs one move and shows what comes back. Everything is taken by value since the bar, and with it
// its task and project, may be replaced or destroyed while the model works.
Task<void> runningNextStepMove(QPointer<AppModel> model, QPointer<NextStepBar> bar, TaskSummary task, Stage target,
                               std::optional<ProjectDetail> project, std::string message,
                               std::optional<std::string> inboxKey)
{
    if (!model) co_return;
    auto moving = model->moveTask(std::move(task), std::move(target), std::move(project), std::nullopt,
                                  std::move(message), std::move(inboxKey));
    const std::optional<HoldNotice> notice = co_await std::move(moving);
    // A move that answers no notice leaves nothing to show. A notice goes to the bar if it still
    // stands, because the bar may have a host that wants to show it in its own way.
    if (!notice) co_return;
    if (bar) {
        bar->showNotice(*notice);
    } else if (model) {
        // The bar went while the move ran; the refusal still reaches the user.
        model->showToast(notice->title + ". " + notice->detail, notice->tone, notice->symbol);
    }
}

} // namespace

// ---- How a step reads ------------------------------------------------------------------------------

std::string_view NextStepBar::symbol(const NextStep& step)
{
    // The literals live as long as the program, so the returned view stays valid. An InProgress
    // step with a message gets the question mark here, and tone and title treat it as a case of
    // its own in the same way.
    return std::visit(NextStepCases{
                          [](const NextStep::ApproveReadiness&) { return "hand.raised"; },
                          [](const NextStep::Reassess&) { return "arrow.triangle.2.circlepath"; },
                          [](const NextStep::Blocked&) { return "exclamationmark.octagon"; },
                          [](const NextStep::ReadyToStart&) { return "circle.dotted.circle"; },
                          [](const NextStep::CriteriaNeeded&) { return "list.clipboard"; },
                          [](const NextStep::InProgress& s) { return s.message ? "questionmark.circle" : "play.circle"; },
                          [](const NextStep::ReportedComplete&) { return "person.wave.2"; },
                          [](const NextStep::Review&) { return "eye"; },
                          [](const NextStep::Complete&) { return "checkmark.seal"; },
                      },
                      step.value);
}

// ApproveReadiness and Review turn neutral when this user cannot act on them: the step then waits
// for someone else, and title names that person.
Tone NextStepBar::tone(const NextStep& step)
{
    return std::visit(NextStepCases{
                          [](const NextStep::ApproveReadiness& s) { return s.canApprove ? Tone::info : Tone::neutral; },
                          [](const NextStep::Reassess&) { return Tone::attention; },
                          [](const NextStep::Blocked&) { return Tone::error; },
                          [](const NextStep::ReadyToStart&) { return Tone::info; },
                          [](const NextStep::CriteriaNeeded&) { return Tone::attention; },
                          [](const NextStep::InProgress& s) { return s.message ? Tone::attention : Tone::info; },
                          [](const NextStep::ReportedComplete&) { return Tone::info; },
                          [](const NextStep::Review& s) { return s.canConfirm ? Tone::attention : Tone::neutral; },
                          [](const NextStep::Complete&) { return Tone::positive; },
                      },
                      step.value);
}

// Each lambda returns std::string, wrapping views where needed, because std::visit requires one
// return type from all alternatives.
std::string NextStepBar::title(const NextStep& step)
{
    return std::visit(NextStepCases{
                          [](const NextStep::ApproveReadiness& s) {
                              return s.canApprove ? std::string(Copy::decisionNeeded)
                                                  : NextStepWords::waitingForApprovalFrom(s.owner.name);
                          },
                          [](const NextStep::Reassess&) { return std::string(Copy::reassessmentNeeded); },
                          [](const NextStep::Blocked&) { return std::string(NextStepWords::blocked); },
                          [](const NextStep::ReadyToStart&) { return std::string(Copy::readyForDelegation); },
                          [](const NextStep::CriteriaNeeded&) {
                              return std::string(Copy::TaskPage::addCriteriaBeforeReview);
                          },
                          [](const NextStep::InProgress& s) {
                              // The order decides which fact wins. A step with a message, an agent
                              // and an owner reads as unconfirmed; without the message the agent's
                              // wording wins, and the owner is named when there is neither.
                              if (s.message) return std::string(NextStepWords::unconfirmed);
                              if (s.agent) return std::string(NextStepWords::nothingNeedsYou);
                              if (s.owner) return NextStepWords::inProgressBy(s.owner->name);
                              return std::string(NextStepWords::inProgress);
                          },
                          [](const NextStep::ReportedComplete&) { return std::string(NextStepWords::reportedComplete); },
                          [](const NextStep::Review& s) {
                              return s.canConfirm ? withoutFullStops(Copy::reviewRequired)
                                                  : NextStepWords::waitingForReviewBy(s.owner.name);
                          },
                          [](const NextStep::Complete&) { return std::string(NextStepWords::complete); },
                      },
                      step.value);
}

// Of the extra arguments, now and locale serve the age of a blocker, and task serves the facts of
// a completed delivery. The other steps carry what they need themselves.
std::string NextStepBar::detail(const NextStep& step, const TaskDetail& task, Instant now, std::string_view locale)
{
    return std::visit(
        NextStepCases{
            [](const NextStep::ApproveReadiness& s) {
                return std::string(s.canApprove ? NextStepWords::confirmDefined : NextStepWords::workCannotStart);
            },
            [](const NextStep::Reassess& s) { return NextStepWords::reassessDetail(s.reason); },
            [now, locale](const NextStep::Blocked& s) {
                // The age is worked out at the moment of the call, so the shown text moves on when
                // refresh next runs, not by itself. As detail is part of the Look, a changed age
                // alone is enough for the words to be set again.
                return NextStepWords::blockedDetail(s.blocker.description, s.blocker.raisedBy.name,
                                            NextStepWords::blockerAge(s.blocker.raisedAt, now, locale));
            },
            [](const NextStep::ReadyToStart& s) {
                // What the task still waits on comes before who approved it, since it explains why
                // the start button below is disabled.
                if (!s.waitingOn.empty()) return NextStepWords::waitingOnDetail(s.waitingOn);
                if (s.approvedBy) return NextStepWords::approvedByDetail(s.approvedBy->name);
                return std::string(Copy::readinessApprovedNoWork);
            },
            [](const NextStep::CriteriaNeeded& s) { return Copy::TaskPage::criteriaMissing(s.agent); },
            [](const NextStep::InProgress& s) {
                // The same order as in title, message before agent, so that the two lines speak of
                // the same thing.
                if (s.message) return *s.message;
                if (s.agent) return NextStepWords::agentDoesTheWork(Copy::Agents::executionOwnerLine(s.owner, s.agent), *s.agent);
                return std::string(NextStepWords::moveWhenReady);
            },
            [](const NextStep::ReportedComplete& s) { return NextStepWords::reportedDetail(s.message); },
            [](const NextStep::Review& s) {
                return std::string(s.canConfirm ? Copy::TaskPage::decisionRecorded : NextStepWords::othersConfirm);
            },
            [&task](const NextStep::Complete&) { return NextStepWords::completeDetail(task.deliveryFacts); },
        },
        step.value);
}

// ---- The action row ----------------------------------------------------------------------------------

std::vector<NextStepBar::Button> NextStepBar::buttons(const NextStep& step, const TaskDetail& task, bool sending,
                                                      bool typing)
{
    // The row lays the buttons out in the order they are added here. Where a primary button has a
    // neighbour, it is added last and stands at the end.
    std::vector<Button> out;
    const bool canEdit = task.permissions.canEdit;
    // Shared by the two steps that can be approved. Someone who may not approve gets no button at
    // all. While an approval is on its way the button stays, disabled and busy, so its place in
    // the row is kept.
    const auto approve = [&](bool canApprove) {
        if (!canApprove) return;
        Button button =
            nextStepPlain(Role::approve, step.key() == "reassess" ? NextStepWords::approveAgain : NextStepWords::approveReadinessEllipsis,
                          true);
        button.enabled = !sending;
        button.busy = sending;
        out.push_back(std::move(button));
    };
    std::visit(NextStepCases{
                   [&](const NextStep::ApproveReadiness& s) { approve(s.canApprove); },
                   [&](const NextStep::Reassess& s) { approve(s.canApprove); },
                   [](const NextStep::Blocked&) {},
                   [&](const NextStep::ReadyToStart& s) {
                       // Both are needed: the right to edit, and a stage to start in. A task
                       // without such a stage shows the step with no button.
                       if (!canEdit || !s.start) return;
                       Button button = nextStepMove(Role::startWork, std::string(NextStepWords::startWork), true, *s.start,
                                                    NextStepWords::movedTo(s.start->name));
                       // A task that waits on others still shows its button, disabled, and the
                       // tooltip then says what it waits on instead of where it would move. With
                       // an empty list it is enabled and the tooltip names the stage.
                       button.enabled = s.waitingOn.empty();
                       button.help = button.enabled ? NextStepWords::moveTo(s.start->name) : NextStepWords::waitingOn(s.waitingOn);
                       out.push_back(std::move(button));
                   },
                   [&](const NextStep::CriteriaNeeded& s) {
                       if (s.review)
                           out.push_back(nextStepMove(Role::move, NextStepWords::moveTo(s.review->name), false, *s.review,
                                                      NextStepWords::movedTo(s.review->name)));
                       out.push_back(nextStepPlain(Role::addCriteria, NextStepWords::addCriteria, true));
                   },
                   [&](const NextStep::InProgress& s) {
                       if (s.message) out.push_back(nextStepPlain(Role::addUpdate, Copy::TaskPage::addUpdate, false));
                       // The move is primary just when there is neither a message nor an agent.
                       // With an agent at work, or an unconfirmed message to look at, the same
                       // move is offered as a secondary button.
                       if (canEdit && s.review)
                           out.push_back(nextStepMove(Role::move, NextStepWords::moveTo(s.review->name),
                                                      !s.message && !s.agent, *s.review,
                                                      NextStepWords::movedTo(s.review->name)));
                   },
                   [&](const NextStep::ReportedComplete& s) {
                       if (canEdit && s.review)
                           out.push_back(nextStepMove(Role::move, NextStepWords::moveTo(s.review->name), true, *s.review,
                                                      NextStepWords::movedTo(s.review->name)));
                   },
                   [&](const NextStep::Review& s) {
                       // Both buttons depend on the right to confirm, sending back as well as
                       // completing. Each then also needs its own stage to move to.
                       if (!s.canConfirm) return;
                       if (s.back)
                           out.push_back(nextStepMove(Role::sendBack, std::string(NextStepWords::sendBack), false, *s.back,
                                                      NextStepWords::sentBackTo(s.back->name)));
                       if (s.complete) {
                           Button button = nextStepMove(Role::confirmComplete, std::string(NextStepWords::confirmComplete),
                                                        true, *s.complete, std::string(NextStepWords::completionConfirmed));
                           // The confirm key is withheld while a text field is in use, so that
                           // pressing it there does not complete the task. The button itself stays
                           // enabled and can still be clicked. No other button here gets a
                           // shortcut.
                           button.shortcut = !typing;
                           out.push_back(std::move(button));
                       }
                   },
                   [](const NextStep::Complete&) {},
               },
               step.value);
    return out;
}

// Answers whether the share control belongs in the row. Each missing piece ends it with nullopt:
// the step must be complete with its project known, the task shareable for this role, the
// concourse open and switched on, and a share record present.
std::optional<NextStepBar::ShareSlot> NextStepBar::shareSlot(const NextStep& step, const TaskDetail& task,
                                                             const std::optional<ProjectDetail>& project,
                                                             const ProjectConcourse* concourse,
                                                             const ConcourseShare* share)
{
    if (!step.as<NextStep::Complete>() || !project) return std::nullopt;
    if (!isShareableWithClient(task, project->role)) return std::nullopt;
    if (!concourse || !concourse->open || !concourse->concourseOn || !share) return std::nullopt;
    // Copies the share, so the slot does not depend on the store's map entry the pointer came
    // from. The last value is true when the task has a client with at least one request.
    return ShareSlot{*share, project->id, task.client && !task.client->requests.empty()};
}

// ---- The face ---------------------------------------------------------------------------------------

// One step's row: icon, words and actions. A new step gets a new face, so the old one can leave
// while the new one arrives.
class NextStepBar::Face final : public QWidget {
public:
    // Builds the parts that stay for the face's whole life; what differs from look to look is set
    // in apply. Being a child of the bar, the face is deleted with it at the latest.
    explicit Face(NextStepBar& bar) : QWidget(&bar), bar_(bar)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spacing);
        // The same 34 is the least row height in heightForWidth, placeFaces and minimumSizeHint,
        // so a disc of another size means changing those as well.
        icon_ = new ToneDisc(34, 17, this);
        // The title beside it says the step.
        AccessibleActions::on(*icon_).hidden();
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        auto* words = new QVBoxLayout;
        words->setSpacing(3);
        title_ = new ThemedLabel(QString(), Tokens::Palette::text1, this);
        title_->setObjectName(QStringLiteral("nextStepTitle"));
        title_->setFont(systemFont(15, QFont::DemiBold));
        title_->setWordWrap(true);
        detail_ = new ThemedLabel(QString(), Tokens::Palette::text2, this);
        detail_->setObjectName(QStringLiteral("nextStepDetail"));
        detail_->setFont(systemFont(12.5));
        detail_->setWordWrap(true);
        // The two lines stay together, centred beside the buttons.
        words->addStretch(1);
        words->addWidget(title_);
        words->addWidget(detail_);
        words->addStretch(1);
        row->addLayout(words, 1);
        row->addSpacing(12);
        actions_ = new QWidget(this);
        auto* actionRow = new QHBoxLayout(actions_);
        actionRow->setContentsMargins(0, 0, 0, 0);
        actionRow->setSpacing(8);
        spinner_ = new ProgressSpinner(16, actions_);
        // Unlike the buttons, the spinner is made once and then just shown or hidden. It is added
        // to the row first, so buttons made later stand after it.
        spinner_->hide();
        actionRow->addWidget(spinner_, 0, Qt::AlignVCenter);
        row->addWidget(actions_, 0, Qt::AlignVCenter);
        // The indicator's room opens and closes on its fade's curve: the buttons' box grows or
        // shrinks there, and the words beside it narrow or widen along.
        LayoutMotion::setSizeFollows(*title_);
        LayoutMotion::setSizeFollows(*detail_);
        motion_ = new LayoutMotion(*this, {2});
    }

    // Serves a new face and a redraw alike. Icon and words change at once; the action row changes
    // inside the motion, so that buttons can fade.
    void apply(const Look& look)
    {
        key_ = look.key;
        icon_->setLook(look.symbol, look.tone);
        title_->setText(qt(look.title));
        detail_->setText(qt(look.detail));
        // The same step with other actions (the indicator as an approval starts and ends, a button
        // a lost permission takes away): what goes fades where it stood, what comes fades in, and
        // the words beside them narrow or widen on the row's curve.
        motion_->play(Animation::quick(), [this, &look] {
            // The closure holds look by reference, so it has to run before apply returns.
            applyActions(look.actions);
            // With no button, share control or spinner the whole box is hidden, and a hidden
            // widget takes no room in the layout, which leaves it to the words.
            actions_->setVisible(!look.actions.buttons.empty() || look.actions.share || look.actions.progress);
            spinner_->setVisible(look.actions.progress);
        });
    }

    // Finds the button for a role, or nullptr when the row has none. The pointer is tested too, as
    // a guarded pointer turns null once its button is deleted.
    QAbstractButton* button(Role role) const
    {
        for (const auto& [each, button] : buttons_)
            if (each == role && button) return button;
        return nullptr;
    }
    ClientShareControl* share() const { return share_; }

    // Which of its buttons the keyboard is on.
    std::optional<Role> keyboardRole() const
    {
        // Looks at the buttons alone. With the keyboard in the share control or on the title the
        // answer is nullopt, although refresh still sees that the focus is within the face.
        for (const auto& [role, button] : buttons_)
            if (button && button->hasFocus()) return role;
        return std::nullopt;
    }
    // The first of its controls the keyboard can be on.
    QWidget* firstControl() const
    {
        // isVisibleTo asks whether the button would show if this face did, so the answer does not
        // depend on the bar's window being on screen.
        for (const auto& [role, button] : buttons_)
            if (button && button->isEnabled() && button->isVisibleTo(this)) return button;
        return share_ ? share_.data() : nullptr;
    }
    QWidget* title() const { return title_; }
    // The step it shows, and whether it is on its way out.
    const std::string& key() const noexcept { return key_; }
    // Set by refresh when the push begins. The face remains a child of the bar until its motion
    // ends, and this flag marks it as one that may be taken back if its step returns.
    bool leaving = false;

private:
    // Goes from the cheapest change to the dearest: nothing but the share's inputs, then the state
    // of the existing buttons, then a full rebuild. The first two keep the widgets, and with them
    // the keyboard focus.
    void applyActions(const Actions& actions)
    {
        // The share is compared by presence, not by content. A share with new content therefore
        // does not rebuild the row but reaches the existing control through setInputs.
        if (shownButtons_ == actions.buttons && shownShare_.has_value() == actions.share.has_value()) {
            // The same buttons: only what a redraw may change.
            if (share_ && actions.share) share_->setInputs(actions.share->share, actions.share->projectId, actions.share->asked);
            return;
        }
        // Buttons that differ only in whether they can be pressed stay the ones shown: the
        // keyboard stays on the one it was on, and nothing is laid out anew.
        if (sameButtons(shownButtons_, actions.buttons) && shownShare_.has_value() == actions.share.has_value()) {
            // One index serves both lists: sameButtons has just shown that they have equal length
            // and equal order, and buttons_ was filled in that order.
            for (std::size_t index = 0; index < buttons_.size(); ++index)
                if (const auto& button = buttons_[index].second) {
                    setBusy(*button, actions.buttons[index].busy, actions.buttons[index].enabled);
                    button->setToolTip(qt(actions.buttons[index].help));
                }
            // Has to be renewed even though no widget was made, because a click reads its Button
            // from this list.
            shownButtons_ = actions.buttons;
            if (share_ && actions.share) share_->setInputs(actions.share->share, actions.share->projectId, actions.share->asked);
            return;
        }
        // Hidden now, so the change that takes them sees them go.
        for (auto& [role, button] : buttons_)
            if (button) {
                // deleteLater waits for the event loop, so a rebuild reached from within a
                // button's own click does not destroy the button while its signal is still being
                // sent.
                button->hide();
                button->deleteLater();
            }
        buttons_.clear();
        if (share_) {
            share_->hide();
            share_->deleteLater();
        }
        auto* row = static_cast<QHBoxLayout*>(actions_->layout());
        for (const Button& each : actions.buttons) {
            StyledButton* button = each.primary
                                       ? new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, actions_)
                                       : new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, actions_);
            // A title can contain a stage's name, and a button's ordinary setText takes an
            // ampersand as the mark of a mnemonic.
            setLiteralText(*button, qt(each.title));
            setBusy(*button, each.busy, each.enabled);
            button->setToolTip(qt(each.help));
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            // This tells of the key on the button; the key press itself is handled by confirm_ in
            // the bar.
            if (each.shortcut) tellKey(*button, confirmKey());
            const std::size_t index = buttons_.size();
            // Captures the position, not the Button, so a click presses what is shown now and not
            // what was shown when the widget was made. With the button as context the connection
            // ends when it is deleted, and the bounds check covers a list that has become shorter.
            connect(button, &QAbstractButton::clicked, button, [this, index] {
                if (index < shownButtons_.size()) bar_.press(shownButtons_[index]);
            });
            row->addWidget(button, 0, Qt::AlignVCenter);
            buttons_.emplace_back(each.role, button);
        }
        if (actions.share) {
            share_ = new ClientShareControl(bar_.model_, actions.share->share, actions.share->projectId,
                                            actions.share->asked, actions_);
            row->addWidget(share_, 0, Qt::AlignVCenter);
        }
        // Stored last, as the record the next call compares against.
        shownButtons_ = actions.buttons;
        shownShare_ = actions.share;
    }

    // Compares two rows while ignoring enabled, busy and help. When an approval starts, the
    // approve button goes from enabled and idle to disabled and busy, and still counts as the same
    // button. The first parameter is a copy so those fields can be levelled before the comparison;
    // a difference in title, target or shortcut makes the rows differ. std::equal with both ends
    // also rejects rows of different length.
    static bool sameButtons(const std::vector<Button>& shown, const std::vector<Button>& next)
    {
        return std::equal(shown.begin(), shown.end(), next.begin(), next.end(), [](Button a, const Button& b) {
            a.enabled = b.enabled;
            a.busy = b.busy;
            a.help = b.help;
            return a == b;
        });
    }

    NextStepBar& bar_;
    std::string key_;
    ToneDisc* icon_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* detail_ = nullptr;
    QWidget* actions_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    // Runs parallel to shownButtons_: the entry at an index here is the widget for the Button at
    // that index there.
    std::vector<std::pair<Role, QPointer<QAbstractButton>>> buttons_;
    QPointer<ClientShareControl> share_;
    // Starts with one blank Button, which an empty row does not equal, so the first apply goes
    // through the full path even for a step without buttons.
    std::vector<Button> shownButtons_{Button{}};
    std::optional<ShareSlot> shownShare_;
};

// ---- The bar ------------------------------------------------------------------------------------------

NextStepBar::NextStepBar(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), project_(std::move(project))
{
    setObjectName(QStringLiteral("nextStepBar"));
    // Its height follows the width the words wrap at.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Needed for layouts to ask heightForWidth at all; without the flag wrapped words would not
    // make the bar taller.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A new step's height comes on the curve of its push.
    LayoutMotion::setSizeFollows(*this);
    watch_ = new StoreWatch(model_, this);
    // These three are what the share control depends on. Changes to the task or project do not
    // come this way but through setInputs.
    connect(watch_, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectConcourse || property == StoreProperty::concourseShares ||
            property == StoreProperty::connection)
            refresh();
    });
    // The button that has the key tells it as it is made.
    confirm_ = confirmKeyIn(*this, [this] {
        // The key looks its button up in the current look at the moment it is pressed, so it needs
        // no rewiring when the step changes.
        for (const Button& each : look_.actions.buttons)
            if (each.shortcut && each.enabled) press(each);
    });
    // The order matters: refresh uses confirm_, so that has to exist first, and it asks whether
    // someone is typing, so the text entry has to be known.
    watchTextEntry();
    refresh();
}

NextStepBar::~NextStepBar() = default;

// Inputs equal to the held ones end here. Others are stored first and then refreshed, as
// currentLook reads the stored copies.
void NextStepBar::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    task_ = std::move(task);
    project_ = std::move(project);
    refresh();
}

// None of these three setters refreshes, since what they set is not part of the Look. Each is read
// when it is needed: on a press, on a notice, or when an approval or move starts.
void NextStepBar::setFocusCriteria(std::function<void()> focusCriteria) { focusCriteria_ = std::move(focusCriteria); }
void NextStepBar::setHeld(std::function<void(HoldNotice)> held) { held_ = std::move(held); }
void NextStepBar::setInboxKey(std::optional<std::string> inboxKey) { inboxKey_ = std::move(inboxKey); }

// Asks the current face. One that is still moving out is not considered, so its buttons are not
// found here.
QAbstractButton* NextStepBar::button(Button::Role role) const { return face_ ? face_->button(role) : nullptr; }

ClientShareControl* NextStepBar::shareControl() const { return face_ ? face_->share() : nullptr; }

NextStepBar::Look NextStepBar::currentLook() const
{
    // The step is worked out afresh from task and project on each call and is not stored, so it
    // cannot fall behind them.
    const NextStep step = NextStep::make(task_, project_);
    Look look;
    look.key = std::string(step.key());
    look.symbol = std::string(symbol(step));
    look.tone = tone(step);
    look.title = title(step);
    look.detail = detail(step, task_, model_.wallClock()->now(), platform::userLocale());
    // The spinner follows the running approval alone, whatever step is showing.
    look.actions.progress = sending_;
    look.actions.buttons = buttons(step, task_, sending_, textEntry_ && textEntry_->typing());
    // Without a store or a project the share stays empty. Concourses are looked up by project and
    // shares by task; a missing entry becomes nullptr, which shareSlot answers with no slot. The
    // references into the store last for this block, and the look keeps copies.
    if (const auto& store = model_.store(); store && project_) {
        const auto& concourses = store->projectConcourse();
        const auto& shares = store->concourseShares();
        const auto concourse = concourses.find(project_->id);
        const auto share = shares.find(task_.id);
        look.actions.share = shareSlot(step, task_, project_, concourse == concourses.end() ? nullptr : &concourse->second,
                                       share == shares.end() ? nullptr : &share->second);
    }
    return look;
}

// All changes to what the bar shows pass through here, and there are three ways out: an equal look
// changes nothing, the same key updates the present face, and another key brings in a face of its
// own. It may therefore be called freely after any change of state.
void NextStepBar::refresh()
{
    Look next = currentLook();
    // The shortcut is live just while a pressable button carries it. During typing the confirm
    // button has shortcut set to false, so the key is disabled and left to the text field.
    confirm_->setEnabled(std::any_of(next.actions.buttons.begin(), next.actions.buttons.end(),
                                     [](const Button& each) { return each.shortcut && each.enabled; }));
    if (face_ && next == look_) return;
    // Has to be decided before the next line overwrites look_, which still holds the old key here.
    const bool newStep = !face_ || next.key != look_.key;
    look_ = std::move(next);
    if (!newStep) {
        face_->apply(look_);
        placeFaces();
        // What the step's row now holds (its spinner, a share control that comes) takes its room
        // on the row's quick curve.
        takeHeight(Animation::quick());
        return;
    }
    QPointer<Face> leaving = face_;
    // Where the keyboard is has to be read now: once the old face is hidden Qt moves the focus on,
    // and it would be too late to tell.
    const bool keyboardHere = leaving && holdsFocus(*leaving);
    const std::optional<Button::Role> keyboardOn = leaving ? leaving->keyboardRole() : std::nullopt;
    // A step that comes back while its face still goes (a refused move's, in the turn it went or
    // during the push) takes that face back from where it is drawn: nothing else comes or snaps.
    Face* back = nullptr;
    // A face qualifies when it is on its way out and shows the step now wanted. If step A gives
    // way to B and returns before A's face is gone, that face is found here; otherwise a new one
    // is made.
    for (QObject* child : children())
        if (auto* face = dynamic_cast<Face*>(child); face && face != leaving && face->leaving && face->key() == look_.key)
            back = face;
    face_ = back ? back : new Face(*this);
    // Clears the mark on a face taken back, which would otherwise still pass for one that is
    // leaving. Its content is then brought up to date like that of a new face.
    face_->leaving = false;
    face_->apply(look_);
    // Shown before it is measured, as its words are drawn; its look is set in this same turn.
    face_->show();
    placeFaces();
    // The new step's height comes on its push's curve.
    takeHeight(Animation::standard().keepingAll());
    if (leaving) {
        // Each face travels its own height, so the one that goes is still seen, going up, in the
        // middle of its fade, and the one that comes rises in from the bar's bottom edge. The push
        // is the step's change itself, so Reduce Motion keeps its travel and its curve. Each
        // starts from where it is drawn: a push may turn back on its way.
        leaving->leaving = true;
        // Read once, before the motion starts, and used both to see whether the face is visible at
        // all and as the place the exit starts from.
        const MotionLook drawn = motionLookOf(*leaving);
        if (drawn.opacity <= 0) {
            // Never seen: it goes at once.
            leaving->hide();
            leaving->deleteLater();
        } else {
            // A face 50 high travels from where it is drawn to 50 above its place while it fades
            // to nothing. The minimum of 1 keeps some travel for a face without height.
            const double out = std::max(leaving->height(), 1);
            changeLook(*leaving, drawn, MotionLook{0, QPointF(0, -out)}, Animation::standard(), [leaving] {
                if (!leaving) return;
                leaving->hide();
                leaving->deleteLater();
            });
        }
        const double in = std::max(face_->height(), 1);
        // A new face starts transparent, one height below its place, while a face taken back
        // starts where its interrupted exit had brought it. If that is already the resting look
        // there is nothing to travel and it is simply settled.
        const MotionLook from = back ? motionLookOf(*face_) : MotionLook{0, QPointF(0, in)};
        if (from == MotionLook{}) settleLook(*face_);
        else changeLook(*face_, from, MotionLook{}, Animation::standard());
    }
    // Comes last because the new face must be shown and have its buttons before one can take the
    // focus. The bar does this just when it held the focus before, so it does not pull the
    // keyboard away from elsewhere.
    if (keyboardHere) keepKeyboard(keyboardOn);
}

void NextStepBar::takeHeight(const Animation& animation)
{
    // What follows the bar glides, where its host plays its layout changes. The bar keeps the
    // height it stands at until the turn's changes are made (a refused move's step comes back in
    // the turn its notice comes in), then takes the new one from where everything stands.
    if (!isVisible() || !LayoutMotion::roomOf(*this)) {
        // With nothing to animate, any height still held is dropped and the new one is taken at
        // once. A call already queued then finds no held height and does nothing.
        heldHeight_.reset();
        updateGeometry();
        return;
    }
    const bool queued = heldHeight_.has_value();
    // The first call of a turn fixes the height and queues the change; later ones replace just the
    // curve. Two calls at a height of 80 thus hold 80 throughout, queue one change, and play it on
    // the second call's animation.
    if (!queued) heldHeight_ = height();
    heightMotion_ = animation;
    if (queued) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!heldHeight_) return;
            // Has to come before heightForWidth is asked below: while a height is held that
            // function returns it, and the comparison would find no difference.
            heldHeight_.reset();
            LayoutMotion* room = isVisible() ? LayoutMotion::roomOf(*this) : nullptr;
            if (room && heightForWidth(width()) != height())
                room->play(heightMotion_, [this] { updateGeometry(); });
            else
                updateGeometry();
        },
        Qt::QueuedConnection);
}

void NextStepBar::keepKeyboard(std::optional<Button::Role> wasOn)
{
    // The keyboard stays in the bar, not sent on by the going face's hiding: on the same button
    // when the new step has it, else on its first control, the new step's title told, since that
    // control's name alone does not say what changed.
    if (QAbstractButton* same = wasOn ? face_->button(*wasOn) : nullptr; same && same->isEnabled()) {
        same->setFocus(movedFocusReason());
        return;
    }
    if (QWidget* first = face_->firstControl()) {
        first->setFocus(movedFocusReason());
        announce(this, qt(look_.title));
        return;
    }
    // A step with nothing to press (a Task confirmed complete): the keyboard rests on its title,
    // heard as it lands, and Tab goes on from the bar.
    face_->title()->setFocus(movedFocusReason());
}

// Called at construction and again on each show, and follows whichever TextEntry the bar belongs
// to at that time.
void NextStepBar::watchTextEntry()
{
    TextEntry* entry = TextEntry::of(*this);
    // Stopping at the same entry avoids a second connection, which would run refresh twice for
    // each change. The old entry is disconnected below for the same reason.
    if (entry == textEntry_) return;
    if (textEntry_) disconnect(textEntry_, nullptr, this, nullptr);
    textEntry_ = entry;
    if (entry) connect(entry, &TextEntry::fieldsChanged, this, [this] { refresh(); });
}

// Clicks and the confirm key both end here. Whether the button is enabled is not checked again: a
// disabled widget sends no click, and the key's handler tests it first.
void NextStepBar::press(const Button& button)
{
    switch (button.role) {
    case Role::approve: openApproval(); return;
    case Role::addUpdate: openUpdate(); return;
    case Role::addCriteria:
        if (focusCriteria_) focusCriteria_();
        return;
    case Role::startWork:
    case Role::move:
    case Role::sendBack:
    case Role::confirmComplete:
        // Moves need a target stage; a button without one does nothing.
        if (button.target) move(*button.target, button.message);
        return;
    }
}

// Opens one approval popover at a time: approving_ stays set while it is up, and a further press
// is ignored. The callbacks hold the bar through a guarded pointer because the form is not its
// child and may still be there after it.
void NextStepBar::openApproval()
{
    if (approving_) return;
    approving_ = true;
    const QPointer<NextStepBar> self(this);
    auto* form = new ApprovalForm(
        task_.identifier, scope_,
        [self](std::string scope) {
            if (self) self->setScope(std::move(scope));
        },
        [self] {
            if (self) self->approveReadiness();
        },
        sending_);
    // Noted before the presentation is spawned, since popoverClosed clears it again. The anchor
    // passed below is the current face's approve button; if there is none, the form is deleted
    // unseen and popoverClosed still runs.
    approvalPopover_ = form;
    spawn<void>(model_.executor(), presentingNextStepPopover(QPointer<QWidget>(form),
                                                             QPointer<QWidget>(button(Role::approve)), self, true));
}

// The counterpart of openApproval, with its own flag and pointer, so neither popover blocks the
// other.
void NextStepBar::openUpdate()
{
    if (reporting_) return;
    reporting_ = true;
    const QPointer<NextStepBar> self(this);
    auto* popover = new UpdatePopover(model_, task_.id, [self] {
        if (self && self->updatePopover_) self->updatePopover_->close();
    });
    updatePopover_ = popover;
    spawn<void>(model_.executor(), presentingNextStepPopover(QPointer<QWidget>(popover),
                                                             QPointer<QWidget>(button(Role::addUpdate)), self, false));
}

// Clears the flag and the pointer of the popover that ended and leaves the other one's alone.
void NextStepBar::popoverClosed(bool approval)
{
    if (approval) {
        approving_ = false;
        approvalPopover_ = nullptr;
    } else {
        reporting_ = false;
        updatePopover_ = nullptr;
    }
}

// Reached from the form. A second call while one approval is on its way is dropped, so one is sent
// at a time.
void NextStepBar::approveReadiness()
{
    if (sending_) return;
    // A copy goes out and scope_ keeps the text, so that it is there again when the form is
    // reopened after a failed approval.
    std::string scope = scope_;
    approving_ = false;
    if (approvalPopover_) approvalPopover_->close();
    // Set before refresh, which reads it to show the spinner and to make the approve button busy.
    sending_ = true;
    refresh();
    spawn<void>(model_.executor(), runningNextStepApproval(QPointer<AppModel>(&model_), QPointer<NextStepBar>(this),
                                                           task_.id, std::move(scope), inboxKey_));
}

// The scope is forgotten after a success and kept after a failure. The button is freed in either
// case.
void NextStepBar::approvalEnded(bool succeeded)
{
    if (succeeded) scope_.clear();
    sending_ = false;
    refresh();
}

// Passes copies of everything, and leaves the bar's own task as it is: the step for the new stage
// appears when setInputs brings the changed task.
void NextStepBar::move(Stage target, std::string message)
{
    spawn<void>(model_.executor(), runningNextStepMove(QPointer<AppModel>(&model_), QPointer<NextStepBar>(this),
                                                       task_.summary(), std::move(target), project_, std::move(message),
                                                       inboxKey_));
}

// A host that has set held_ shows the notice itself, and the toast is then left out. Otherwise
// title and detail are joined into one line with a full stop between them.
void NextStepBar::showNotice(HoldNotice notice)
{
    if (held_) {
        held_(std::move(notice));
        return;
    }
    model_.showToast(notice.title + ". " + notice.detail, notice.tone, notice.symbol);
}

// Asks for 480 or more: a face that needs less with its padding still gets 480. The height is the
// one the words take when wrapped at that width.
QSize NextStepBar::sizeHint() const
{
    const int width = std::max(face_ ? face_->sizeHint().width() + 2 * padding : 0, 480);
    return {width, heightForWidth(width)};
}

// The least height is that of a row holding just the icon, with padding above and below.
QSize NextStepBar::minimumSizeHint() const { return {240, 34 + 2 * padding}; }

// While takeHeight holds a height, that one is returned for any width, so the surrounding layout
// does not jump before the motion begins. Otherwise it is the face's wrapped height or 34,
// whichever is more, plus padding on both sides.
int NextStepBar::heightForWidth(int width) const
{
    if (heldHeight_) return *heldHeight_;
    if (!face_) return 2 * padding + 34;
    // Below twice the padding the inner width would be negative, so it stops at 0. placeFaces does
    // the same, so that measured and placed widths agree.
    const int inner = std::max(0, width - 2 * padding);
    const int faceHeight = face_->hasHeightForWidth() ? face_->heightForWidth(inner) : face_->sizeHint().height();
    return std::max(faceHeight, 34) + 2 * padding;
}

void NextStepBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(body, resolve(Tokens::Palette::surface, *this));
    painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
    painter.drawPath(body);
}

// The faces are not in a layout, so each change of size has to place them again.
void NextStepBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFaces();
}

void NextStepBar::placeFaces()
{
    // Each face keeps the height its words take, its icon's at least, inside the bar's padding while
    // the bar's height is on its way to the new step's: the faces stand still in it, not carried by
    // its edge, and are not laid out again frame by frame.
    const int inner = std::max(0, width() - 2 * padding);
    // Goes through the children instead of taking face_ alone, because a face that is moving out
    // still needs its place.
    for (QObject* child : children())
        if (auto* face = dynamic_cast<Face*>(child)) {
            const int tall = std::max(34, face->hasHeightForWidth() ? face->heightForWidth(inner) : face->sizeHint().height());
            face->setGeometry(padding, padding, inner, tall);
        }
}

// What changed while the bar was hidden is caught up here, such as the age of a blocker. The text
// entry comes first because refresh asks it whether someone is typing.
void NextStepBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchTextEntry();
    refresh();
}

} // namespace kestrove::app
