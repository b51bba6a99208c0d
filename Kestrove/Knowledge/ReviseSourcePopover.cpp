/*
 * Builds the popover and runs its save. The title, caption and enabled state come from the pure
 * reviseSourceFace; refresh applies the last two to the button after an edit and whenever working_
 * changes. A press sets working_ and spawns a coroutine that owns copies of what it needs and only
 * watches the popover, so the popover may be destroyed while the save is still running.
 */
#include "Kestrove/Knowledge/ReviseSourcePopover.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/TextEditorBox.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace SR = Copy::SourceReader;

ReviseSourceFace reviseSourceFace(const std::optional<std::string>& currentText,
                                  std::optional<std::int64_t> currentNumber, std::string_view content, bool working)
{
    ReviseSourceFace face;
    // A current version 3 titles the popover for version 4; a source without a version starts at
    // 1.
    face.title = SR::addVersionNumbered(currentNumber ? *currentNumber + 1 : 1);
    face.buttonTitle = std::string(working ? SR::adding : SR::addVersion);
    const bool blank = platform::trimmed(content, platform::WhiteSpace::unicode).empty();
    // Compared untrimmed, unlike the blank test above: adding just a line break at the end of the
    // current text counts as a change. Without a current text nothing is unchanged, so any text
    // that isn't blank will do.
    const bool unchanged = currentText && *currentText == content;
    face.buttonEnabled = !working && !blank && !unchanged;
    return face;
}

std::optional<std::string> reviseSourceNote(std::string_view note)
{
    // Only the ends are trimmed; blanks and line breaks within the note stay.
    std::string trimmed = platform::trimmed(note, platform::WhiteSpace::unicode);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

ReviseSourcePopover::ReviseSourcePopover(const KnowledgeSourceDetail& detail, Save save,
                                         std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent)
    , currentText_(detail.content)
    , currentNumber_(detail.currentVersion ? std::optional(detail.currentVersion->number) : std::nullopt)
    , save_(std::move(save))
    , executor_(std::move(executor))
{
    setObjectName(QStringLiteral("reviseSourcePopover"));
    setFixedWidth(width);
    // Only the title is taken from this face. It can't come from face(), which reads editor_,
    // still null at this point. The title needs no later update, since currentNumber_ doesn't
    // change after construction.
    const ReviseSourceFace start = reviseSourceFace(currentText_, currentNumber_, currentText_.value_or(""), false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);

    auto* title = new ThemedLabel(qt(start.title), P::text1, this);
    title->setObjectName(QStringLiteral("reviseSourceTitle"));
    // Heard as it opens as the dialog it is, by its title, which names the version it adds: not by
    // the button that opened it.
    readAsHeading(*title);
    setAccessibleName(title->text());
    AccessibleActions::on(*this).readAs(QAccessible::Dialog);
    title->setFont(brandFont(BrandFace::bold, 16));
    column->addWidget(title);
    auto* explanation = new ThemedLabel(qt(SR::reviseExplanation), P::text2, this);
    explanation->setObjectName(QStringLiteral("reviseSourceExplanation"));
    explanation->setFont(systemFont(12));
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    // The user starts from the current text, to edit it or to replace it.
    editor_ = new TextEditorBox(qt(SR::pasteNewText), 200, this);
    editor_->setText(qt(currentText_.value_or("")));
    // Connected after the text is set, so filling the editor can't reach refresh, which writes to
    // button_ before it exists.
    connect(editor_, &TextEditorBox::textEdited, this, [this] { refresh(); });
    column->addWidget(editor_);

    KestroveTextField::Options options;
    options.title = qt(SR::whatChanged);
    options.prompt = qt(SR::whatChangedPrompt);
    note_ = new KestroveTextField(std::move(options), this);
    note_->setObjectName(QStringLiteral("reviseSourceNote"));
    column->addWidget(note_);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    button_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular}, this);
    button_->setObjectName(QStringLiteral("reviseSourceSave"));
    connect(button_, &QAbstractButton::clicked, this, [this] { press(); });
    makeDefaultAction(*button_);
    row->addWidget(button_);
    column->addLayout(row);
    // Has to come after editor_ and button_ are created, as it reads one and writes the other. It
    // gives the button its first caption and state.
    refresh();
}

std::string ReviseSourcePopover::content() const { return editor_->text().toStdString(); }

std::string ReviseSourcePopover::note() const { return note_->text().toStdString(); }

ReviseSourceFace ReviseSourcePopover::face() const
{
    return reviseSourceFace(currentText_, currentNumber_, content(), working_);
}

void ReviseSourcePopover::press()
{
    // The face is worked out afresh, so a second press during a save stops here: working_ makes
    // buttonEnabled false. This also covers calls that don't come from the button.
    if (!face().buttonEnabled) return;
    // Set before the spawn: if the save finished within that call, setting the flag afterwards
    // would undo the reset in runSave and leave the button busy.
    working_ = true;
    refresh();
    spawn(executor_, runSave(QPointer<ReviseSourcePopover>(this), save_, content(), reviseSourceNote(note())));
}

// Static, with its parameters taken by value, so the coroutine's frame keeps its own callback,
// text and note across the suspension. Reading them through the popover or by reference would
// break once the popover is gone.
Task<void> ReviseSourcePopover::runSave(QPointer<ReviseSourcePopover> popover, Save save, std::string content,
                                        std::optional<std::string> note)
{
    // However the save ends, a popover still shown leaves its working state; the result is the
    // reader's to act on.
    struct LeaveWorking {
        // The destructor runs on a normal return and on an exception alike. The QPointer turns
        // null when the popover is destroyed, which makes the reset a no-op. Since refresh touches
        // widgets, the coroutine has to end on the GUI thread.
        QPointer<ReviseSourcePopover> popover;
        ~LeaveWorking()
        {
            if (!popover) return;
            popover->working_ = false;
            popover->refresh();
        }
    } leave{popover};
    // Calling an empty std::function would throw, so without a callback the coroutine just ends
    // and the working state is left again. The answer of save is dropped here.
    if (save) co_await save(std::move(content), std::move(note));
}

void ReviseSourcePopover::refresh()
{
    const ReviseSourceFace now = face();
    button_->setText(qt(now.buttonTitle));
    // The button pressed keeps the keyboard while the version is added.
    setBusy(*button_, working_, now.buttonEnabled);
}

void ReviseSourcePopover::paintEvent(QPaintEvent*)
{
    paintPopoverBody(*this);
}

} // namespace kestrove::app
