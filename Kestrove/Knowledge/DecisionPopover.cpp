/*
 * Runs a small form with one piece of asynchronous work behind it. decisionPopoverFace derives the
 * captions and whether the action may be pressed from the setup, the typed text and the working
 * flag; refresh carries the label and the state to the button after each edit and when work starts
 * or ends. A click and a plain Return in the field both lead to press, which sets the flag and
 * spawns the coroutine. A guard inside the coroutine clears the flag again.
 */
#include "Kestrove/Knowledge/DecisionPopover.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

std::string trimmedDecisionNote(std::string_view note)
{
    // Used both for the emptiness check and for the text handed over, so a note of nothing but
    // spaces counts as no note.
    return platform::trimmed(note, platform::WhiteSpace::unicode);
}

} // namespace

DecisionPopoverFace decisionPopoverFace(const DecisionPopoverSetup& setup, std::string_view note, bool working)
{
    DecisionPopoverFace face;
    face.fieldTitle = std::string(setup.requiresNote ? Copy::Knowledge::answer : Copy::Knowledge::noteOptional);
    face.prompt = std::string(setup.requiresNote ? Copy::Knowledge::answerPrompt : Copy::Knowledge::notePrompt);
    face.actionLabel = working ? std::string(Copy::Knowledge::saving) : setup.action;
    // With a primary action that requires a note, "  " keeps it disabled and " ok " enables it. If
    // either flag is false, an empty note is accepted. Running work disables the action in every
    // case.
    face.actionEnabled = !working && !(setup.primary && setup.requiresNote && trimmedDecisionNote(note).empty());
    return face;
}

DecisionPopover::DecisionPopover(DecisionPopoverSetup setup, std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)), executor_(std::move(executor))
{
    setObjectName(QStringLiteral("decisionPopover"));
    setFixedWidth(width);
    const DecisionPopoverFace start = face();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    auto* title = new ThemedLabel(qt(setup_.title), Tokens::Palette::text1, this);
    title->setObjectName(QStringLiteral("decisionPopoverTitle"));
    title->setFont(brandFont(BrandFace::bold, 16));
    title->setWordWrap(true);
    // Heard as it opens as the dialog it is, by its title, the heading at its top.
    readAsHeading(*title);
    setAccessibleName(qt(setup_.title));
    AccessibleActions::on(*this).readAs(QAccessible::Dialog);
    column->addWidget(title);
    auto* explanation = new ThemedLabel(qt(setup_.explanation), Tokens::Palette::text2, this);
    explanation->setObjectName(QStringLiteral("decisionPopoverExplanation"));
    explanation->setFont(systemFont(12));
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    KestroveTextField::Options options;
    options.title = qt(start.fieldTitle);
    options.prompt = qt(start.prompt);
    options.axis = FieldAxis::vertical;
    field_ = new KestroveTextField(std::move(options), this);
    connect(field_, &KestroveTextField::textEdited, this, [this] { refresh(); });
    // The growing field would take Return as a line break; here it presses the action.
    field_->textEdit()->installEventFilter(this);
    column->addWidget(field_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    const StyledButtonBody body =
        setup_.primary ? PrimaryButtonStyle{ControlSize::regular}.body() : SecondaryButtonStyle{ControlSize::regular}.body();
    action_ = new StyledButton(body, this);
    action_->setObjectName(QStringLiteral("decisionPopoverAction"));
    connect(action_, &QAbstractButton::clicked, this, [this] { press(); });
    makeDefaultAction(*action_);
    row->addWidget(action_);
    column->addLayout(row);
    // Needs both the field and the button, so it comes after they are built.
    refresh();
}

std::string DecisionPopover::note() const { return field_->text().toStdString(); }

DecisionPopoverFace DecisionPopover::face() const
{
    // The constructor asks for a face before the field exists; the note then counts as empty.
    return decisionPopoverFace(setup_, field_ ? note() : std::string(), working_);
}

void DecisionPopover::press()
{
    // Also stops a second start while work runs, because a working face is never enabled.
    if (!face().actionEnabled) return;
    // The flag is set before the spawn, since the coroutine clears it when it ends. Set
    // afterwards, it could overwrite that and leave the form saving for good.
    working_ = true;
    refresh();
    spawn(executor_, runPerform(QPointer<DecisionPopover>(this), setup_.perform, trimmedDecisionNote(note())));
}

// Static and with parameters by value: they live in the coroutine's frame, so the work can go on
// after the popover is destroyed. The QPointer turns null at that moment.
Task<void> DecisionPopover::runPerform(QPointer<DecisionPopover> popover,
                                       std::function<Task<void>(std::string)> perform, std::string text)
{
    // However the work ends (returned, threw or cancelled), a popover still shown leaves its
    // saving state; one that went meanwhile is not touched.
    struct LeaveWorking {
        QPointer<DecisionPopover> popover;
        ~LeaveWorking()
        {
            if (!popover) return;
            popover->working_ = false;
            popover->refresh();
        }
    } leave{popover};
    // With an empty perform the coroutine ends at once, and the guard still takes the form out of
    // its saving state.
    if (perform) co_await perform(std::move(text));
}

void DecisionPopover::refresh()
{
    // The field's title and prompt are not set again, because they depend only on the setup, which
    // stays as it was built.
    const DecisionPopoverFace now = face();
    action_->setText(qt(now.actionLabel));
    // The button pressed keeps the keyboard while the answer is saved.
    setBusy(*action_, working_, now.actionEnabled);
}

bool DecisionPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_->textEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that one is masked out. Return with Shift
        // or another modifier does not match and goes on to the text edit.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (looksEnabled(*action_)) action_->click();
            // The key is consumed even when the action cannot be pressed; otherwise Return would
            // add a line break in just that case.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DecisionPopover::paintEvent(QPaintEvent*)
{
    paintPopoverBody(*this);
}

} // namespace kestrove::app
