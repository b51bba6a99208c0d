/*
 * Builds the three sheets and carries a save from the primary button to the model and back. Each
 * edit updates the sheet's state and calls refresh(), which asks the model functions for the
 * button's words and whether it is enabled. A press runs commit(), which takes the message and
 * operation from the sheet, marks it as saving and spawns a coroutine; that coroutine awaits
 * AppModel::perform and reports to saveEnded(). The operations hold copies of what they send and
 * never the sheet, so they can outlive it. Derived constructors create their fields first, then
 * call addButtonRow() and last refresh().
 */
#include "Kestrove/Brief/ProjectBriefSheets.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PB = Copy::ProjectBrief;

namespace {

// The bridge between a sheet and the model's perform. Both are held by QPointer, which turns null
// when its object is destroyed, and the arguments are taken by value so they live in the coroutine
// while it is suspended.
Task<void> runBriefFormSave(QPointer<AppModel> model, QPointer<BriefFormSheet> sheet,
                            std::optional<std::string> successMessage, AppModel::Operation operation)
{
    // Stays false when the model is already gone, so the sheet is told of a failure and becomes
    // usable again.
    bool succeeded = false;
    if (model) {
        auto performing = model->perform(std::move(successMessage), std::move(operation));
        succeeded = co_await std::move(performing);
    }
    // Tested after the await, since the sheet may have been closed and destroyed in the meantime.
    if (sheet) sheet->saveEnded(succeeded);
}

// The coroutine owns a share of the store, which keeps it alive across the await even if the sheet
// and the model let go of it.
Task<void> addDeliverableToProject(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                   DeliverableChanges changes)
{
    auto creating = store->createDeliverable(projectId, std::move(changes));
    co_await std::move(creating);
}

// One after another; the first failure ends the run, and renames already accepted stay.
Task<void> renameStagesInTurn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                              std::vector<StageRename> renames)
{
    // The list is this coroutine's own copy, so moving the names out of it leaves the operation's
    // list whole.
    for (auto& rename : renames) {
        auto renaming = store->renameStage(projectId, rename.stage.id, std::move(rename.name));
        // Awaiting inside the loop is what keeps the order: the next rename is not requested until
        // this one has finished.
        co_await std::move(renaming);
    }
}

// A task with no work in it. It gives both branches of the save operations the type Task<void>
// when there is no store.
Task<void> noStoreToSaveIn()
{
    // This statement makes the function a coroutine; without it nothing would be returned.
    co_return;
}

ThemedLabel* briefSheetNote(std::string_view text, QWidget* parent)
{
    auto* note = new ThemedLabel(qt(text), P::text2, parent);
    note->setFont(systemFont(12));
    note->setWordWrap(true);
    return note;
}

// The stack has no owner until the caller adds it to column(), which then takes it over.
QVBoxLayout* briefSheetStack(int spacing)
{
    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    return stack;
}

} // namespace

// ---- The shared frame ---------------------------------------------------------------------------

BriefFormSheet::BriefFormSheet(AppModel& model, int width, QWidget* parent)
    : QDialog(parent), model_(&model), width_(width)
{
    // Blocks the window the sheet belongs to and leaves the application's other windows usable.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(width_);
    // A field that grows as its text wraps takes the sheet's height with it on the curve.
    new SheetHeight(*this, width_, {2});
    // Installed as the dialog's own layout, so widgets in the layouts nested in it end up as
    // children of the sheet.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(16);
}

BriefFormSheet::~BriefFormSheet() = default;

QWidget* BriefFormSheet::makeHeading(const QString& text, QWidget* parent)
{
    auto* heading = new ThemedLabel(text, P::text1, parent);
    heading->setObjectName(QStringLiteral("sheetHeading"));
    heading->setFont(brandFont(BrandFace::bold, 20));
    heading->setWordWrap(true);
    return heading;
}

// Appends to the column, so it has to come after the fields. Until it has run, primary_ is null
// and showButton does nothing; the button has no text before the refresh() that follows.
void BriefFormSheet::addButtonRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    // Escape closes the dialog as Cancel does: nothing is sent.
    cancel_ = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(PB::cancel));
    row->addWidget(cancel_, 0, Qt::AlignVCenter);
    primary_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, this);
    primary_->setObjectName(QStringLiteral("primary"));
    // Return in the dialog presses this button, unless the focused widget uses the key itself.
    primary_->setDefault(true);
    connect(primary_, &QAbstractButton::clicked, this, &BriefFormSheet::commit);
    row->addWidget(primary_, 0, Qt::AlignVCenter);
    column_->addLayout(row);
}

void BriefFormSheet::showButton(const BriefSheetButton& button)
{
    if (!primary_) return;
    primary_->setText(qt(button.text));
    // The saving state is passed beside the enabled state because a disabled button can mean two
    // things: a save is running, or there is nothing to save.
    setBusy(*primary_, saving_, button.enabled);
}

void BriefFormSheet::commit()
{
    // commit is public and can be called without a click, so it repeats the button's own
    // condition. The saving_ test keeps a second save from starting, and model_ is null once the
    // model is destroyed.
    if (saving_ || !model_ || !button().enabled) return;
    // The operation is made before anything else changes and carries the values of this moment;
    // what is typed during the save is not part of it.
    auto [message, operation] = saveOperation();
    // Set before the spawn: if the task ended at once, saveEnded would clear the flag first, and
    // setting it afterwards would leave the sheet saving for good. The refresh then shows the
    // saving text and disables the button.
    saving_ = true;
    refresh();
    spawn<void>(model_->executor(),
                runBriefFormSave(model_, QPointer<BriefFormSheet>(this), std::move(message), std::move(operation)));
}

// Called on success and on failure. The flag is cleared before refresh(), which reads it; after a
// failure the sheet stays open with its input, ready for another try.
void BriefFormSheet::saveEnded(bool succeeded)
{
    saving_ = false;
    refresh();
    if (succeeded) accept();
}

void BriefFormSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is resolved at each paint, so a repaint after a change of appearance uses the new
    // one.
    painter.fillRect(rect(), resolve(P::surface, *this));
}

// ---- A text of the Project ---------------------------------------------------------------------

BriefTextSheet::BriefTextSheet(AppModel& model, std::string title, std::string note, std::string prompt,
                               std::string initial, Save save, QWidget* parent)
    : BriefFormSheet(model, sheetWidth, parent), initial_(std::move(initial)), save_(std::move(save))
{
    setObjectName(QStringLiteral("briefTextSheet"));
    setWindowTitle(qt(title));
    auto* top = briefSheetStack(6);
    top->addWidget(makeHeading(qt(title), this));
    top->addWidget(briefSheetNote(note, this));
    column()->addLayout(top);

    KestroveTextField::Options options;
    // Read from the member, as the parameter has been moved from. The field opens with the very
    // text it is compared with, so the save button starts disabled.
    options.text = qt(initial_);
    options.prompt = qt(prompt);
    options.axis = FieldAxis::vertical;
    options.autofocus = true;
    field_ = new KestroveTextField(options, this);
    field_->setObjectName(QStringLiteral("briefText"));
    // The field has no title of its own: it is the text the sheet is named for, and its prompt is
    // only an example of what to write.
    field_->textEdit()->setAccessibleName(qt(title));
    connect(field_, &KestroveTextField::textEdited, this, [this] { refresh(); });
    column()->addWidget(field_);
    addButtonRow();
    // button() reads field_, so this waits until the field exists. It can't move to the base
    // constructor, where button() and refresh() are still pure virtual.
    refresh();
}

std::string BriefTextSheet::text() const
{
    return field_->text().toStdString();
}

BriefSheetButton BriefTextSheet::button() const
{
    return briefTextButton(text(), initial_, saving_);
}

std::pair<std::optional<std::string>, std::function<Task<void>()>> BriefTextSheet::saveOperation()
{
    // The text is trimmed now and captured by value together with a copy of the save function, so
    // the operation needs nothing from the sheet when it runs.
    return {std::string(PB::briefSaved), [save = save_, trimmed = briefTextToSave(text())] { return save(trimmed); }};
}

void BriefTextSheet::refresh()
{
    showButton(button());
}

// ---- A new Deliverable -------------------------------------------------------------------------

NewDeliverableSheet::NewDeliverableSheet(AppModel& model, ProjectDetail project, QWidget* parent)
    : BriefFormSheet(model, sheetWidth, parent), project_(std::move(project))
{
    setObjectName(QStringLiteral("newDeliverableSheet"));
    setWindowTitle(qt(PB::newDeliverable));
    std::optional<std::int64_t> accountId;
    // With no store or no account the id stays empty, and the first member who may own a
    // Deliverable becomes the default.
    if (model.store() && model.store()->account()) accountId = model.store()->account()->id;
    draft_ = newDeliverableDraft(project_, accountId);
    // Needs only draft_ and project_, so it can be asked before any widget exists; the bullet
    // takes its letter from it at construction.
    const auto initial = face();

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    bullet_ = new LineBullet(initial.bulletLetter, project_.routeColour, 22, this);
    heading->addWidget(bullet_, 0, Qt::AlignVCenter);
    heading->addWidget(makeHeading(qt(PB::newDeliverable), this), 1, Qt::AlignVCenter);
    column()->addLayout(heading);

    auto* names = new QHBoxLayout;
    names->setSpacing(14);
    KestroveTextField::Options titleOptions;
    titleOptions.title = qt(PB::titleField);
    titleOptions.prompt = qt(PB::deliverableTitlePrompt);
    titleOptions.autofocus = true;
    title_ = new KestroveTextField(titleOptions, this);
    title_->setObjectName(QStringLiteral("deliverableTitle"));
    connect(title_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        // Kept as typed. Trimming happens where the title is judged, sent or put in the message,
        // so a space typed between two words is not lost.
        draft_.title = text.toStdString();
        refresh();
    });
    names->addWidget(title_, 1, Qt::AlignTop);
    KestroveTextField::Options letterOptions;
    letterOptions.title = qt(PB::letter);
    letterOptions.text = qt(draft_.letter);
    letter_ = new KestroveTextField(letterOptions, this);
    letter_->setObjectName(QStringLiteral("deliverableLetter"));
    letter_->setFixedWidth(80);
    connect(letter_, &KestroveTextField::textEdited, this, [this](const QString& typed) {
        draft_.letter = filteredDeliverableLetter(typed.toStdString());
        // Typing "ab3" leaves "AB" in the draft and rewrites the field, while "AB" is left alone.
        // Filtering "AB" gives "AB" again, so even an edit signal raised by this setText would
        // stop there.
        if (qt(draft_.letter) != typed) letter_->setText(qt(draft_.letter));
        refresh();
    });
    names->addWidget(letter_, 0, Qt::AlignTop);
    column()->addLayout(names);

    KestroveTextField::Options descriptionOptions;
    descriptionOptions.title = qt(PB::descriptionField);
    descriptionOptions.prompt = qt(PB::deliverableDescriptionPrompt);
    descriptionOptions.axis = FieldAxis::vertical;
    description_ = new KestroveTextField(descriptionOptions, this);
    description_->setObjectName(QStringLiteral("deliverableDescription"));
    connect(description_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        draft_.description = text.toStdString();
        refresh();
    });
    column()->addWidget(description_);

    auto* ownerRow = new QHBoxLayout;
    ownerRow->setSpacing(10);
    auto* ownerLabel = new ThemedLabel(qt(PB::primaryOwnerField), P::text1, this);
    ownerLabel->setFont(systemFont(13));
    ownerRow->addWidget(ownerLabel, 0, Qt::AlignVCenter);
    owner_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, this);
    owner_->setObjectName(QStringLiteral("deliverableOwner"));
    owner_->setTrailingSymbol("chevron.up.chevron.down");
    owner_->setAccessibleName(qt(PB::primaryOwnerField));
    // Named by its title, heard once; the person it shows is its value.
    readAsPicker(*owner_);
    nameByTitle(*ownerLabel, *owner_);
    // Push buttons in a dialog are auto-default, and the focused one would take Return from the
    // primary button.
    owner_->setAutoDefault(false);
    owner_->setMinimumWidth(120);
    connect(owner_, &QPushButton::clicked, this, [this] {
        // A new menu for each click, so its tick matches the current draft. The sheet is its
        // parent; without delete-on-close the used menus would pile up until the sheet goes.
        QMenu* menu = makeOwnerMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Opens at the button's lower left corner and returns at once, without waiting for a
        // choice.
        menu->popup(owner_->mapToGlobal(QPoint(0, owner_->height())));
    });
    ownerRow->addWidget(owner_, 0, Qt::AlignVCenter);
    ownerRow->addStretch(1);
    column()->addLayout(ownerRow);

    addButtonRow();
    // refresh() uses bullet_ and owner_ without a null test, so it comes after both have been
    // made.
    refresh();
}

NewDeliverableFace NewDeliverableSheet::face() const
{
    auto draft = draft_;
    // The sheet never sets draft_.saving; the flag lives in the base, and this copy is where the
    // two meet.
    draft.saving = saving_;
    return newDeliverableFace(draft, project_);
}

// Expects the id of one of possibleDeliverableOwners; for another id the picker would show no
// name.
void NewDeliverableSheet::chooseOwner(std::int64_t personId)
{
    draft_.owner = personId;
    refresh();
}

QMenu* NewDeliverableSheet::makeOwnerMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("deliverableOwnerMenu"));
    for (const auto& person : possibleDeliverableOwners(project_)) {
        auto* action = addLiteralMenuItem(*menu, qt(person.name));
        action->setCheckable(true);
        // An empty owner equals no id, so nothing is ticked when none is chosen.
        action->setChecked(draft_.owner == person.id);
        // The id is copied because person refers into a list that is gone after the loop.
        connect(action, &QAction::triggered, this, [this, id = person.id] { chooseOwner(id); });
    }
    return menu;
}

BriefSheetButton NewDeliverableSheet::button() const
{
    return face().button;
}

std::pair<std::optional<std::string>, std::function<Task<void>()>> NewDeliverableSheet::saveOperation()
{
    auto store = model_ ? model_->store() : nullptr;
    const auto projectId = project_.id;
    // Captures the store, the id and the finished changes, not the sheet. The changes are passed
    // on as a copy, so the operation remains complete after a call.
    AppModel::Operation operation = [store, projectId, changes = newDeliverableChanges(draft_)] {
        return store ? addDeliverableToProject(store, projectId, changes) : noStoreToSaveIn();
    };
    return {newDeliverableMessage(draft_), std::move(operation)};
}

void NewDeliverableSheet::refresh()
{
    const auto current = face();
    bullet_->setLetter(current.bulletLetter);
    owner_->setText(qt(current.ownerText));
    // With only guests in the Project there is nobody to pick. Adding stays possible, as the
    // button's condition asks for no owner.
    owner_->setEnabled(!possibleDeliverableOwners(project_).empty());
    showButton(current.button);
}

// ---- Stage names -------------------------------------------------------------------------------

StageNamesSheet::StageNamesSheet(AppModel& model, ProjectDetail project, QWidget* parent)
    : BriefFormSheet(model, sheetWidth, parent), project_(std::move(project)), stages_(project_.sortedStages())
{
    // stages_ has been filled from project_ by now, which works because project_ is declared first
    // and members are initialised in that order.
    setObjectName(QStringLiteral("stageNamesSheet"));
    setWindowTitle(qt(PB::stageNamesTitle));
    auto* top = briefSheetStack(6);
    top->addWidget(makeHeading(qt(PB::stageNamesTitle), this));
    top->addWidget(briefSheetNote(PB::stageNamesSheetNote, this));
    column()->addLayout(top);

    auto* fields = briefSheetStack(10);
    for (const auto& stage : stages_) {
        KestroveTextField::Options options;
        options.text = qt(stage.name);
        // The current name doubles as the prompt: an emptied field still tells which stage it is,
        // and stageRenames leaves that stage as it was.
        options.prompt = qt(stage.name);
        auto* field = new KestroveTextField(options, this);
        field->setObjectName(QStringLiteral("stageName"));
        connect(field, &KestroveTextField::textEdited, this, [this, id = stage.id](const QString& text) {
            // Keyed by the stage's id, not its position, and filled only for fields that were
            // edited; stageRenames uses the stage's own name for the others.
            names_[id] = text.toStdString();
            refresh();
        });
        fields->addWidget(field);
        fields_.push_back(field);
    }
    column()->addLayout(fields);
    addButtonRow();
    refresh();
}

std::vector<StageRename> StageNamesSheet::renames() const
{
    // Worked out anew at each call, so typing the old name back takes the stage off the list and
    // can disable the button.
    return stageRenames(stages_, names_);
}

BriefSheetButton StageNamesSheet::button() const
{
    return stageNamesButton(renames(), saving_);
}

std::pair<std::optional<std::string>, std::function<Task<void>()>> StageNamesSheet::saveOperation()
{
    auto store = model_ ? model_->store() : nullptr;
    const auto projectId = project_.id;
    // renames() runs here, while the sheet exists; the operation keeps only the resulting list.
    AppModel::Operation operation = [store, projectId, renames = renames()] {
        return store ? renameStagesInTurn(store, projectId, renames) : noStoreToSaveIn();
    };
    return {std::string(PB::briefSaved), std::move(operation)};
}

void StageNamesSheet::refresh()
{
    showButton(button());
}

void StageNamesSheet::showEvent(QShowEvent* event)
{
    // The base goes first, so the focus set below has the last word.
    BriefFormSheet::showEvent(event);
    // No name is taken as the sheet comes forward, where Qt would put the keyboard in the first: it
    // rests on the sheet, heard by its title, and Tab enters the names in board order.
    setFocus(Qt::OtherFocusReason);
}

} // namespace kestrove::app
