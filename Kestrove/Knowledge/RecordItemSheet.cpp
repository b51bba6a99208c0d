/*
 * Runs a window-modal form that collects a record item and sends it to the store. The user's
 * choices live in fields_; face() works out from them and from context() what the sheet should say
 * and allow, and refresh() brings the widgets in line with that. Changes that alter the look go
 * through change(), so words and height move together. record() takes a copy of the item, marks
 * the sheet as saving and starts a coroutine, which clears the mark and closes the sheet on
 * success.
 */
#include "Kestrove/Knowledge/RecordItemSheet.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace RecordWords = Copy::RecordItem;

namespace {

// Used for the column's margins and again in refresh() for the room left to the scope picker, so
// the two stay in step.
constexpr int padding = 24;

} // namespace

// The sheet's coroutines. They are static and take what they need by value or as a QPointer,
// because a coroutine can outlive the sheet that started it. As a nested type it has a member's
// access to the sheet's fields_ and refresh().
struct RecordItemSheet::Flows {
    // A coroutine of its own whose parameters are copied into its frame, so the store and the item
    // stay alive until the call has finished, whatever happens to the caller.
    static Task<void> sendItem(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, NewKnowledgeItem item)
    {
        co_await store->addKnowledgeItem(projectId, std::move(item));
    }

    // Sends the item and then settles the sheet. The operation keeps its own copy of the item and
    // passes on a further copy when called, so calling it again would send the same item.
    static Task<void> record(QPointer<RecordItemSheet> sheet, QPointer<AppModel> model, std::int64_t projectId,
                             NewKnowledgeItem item, std::string message)
    {
        bool succeeded = false;
        // With the model gone or no store to send to, the item is not sent and succeeded stays
        // false. The sheet then leaves its saving state and remains open with its input.
        if (model && model->store()) {
            // Made apart from the co_await: GCC 12 destroys a capturing lambda inside one twice.
            AppModel::Operation operation = [store = model->store(), projectId, item] {
                return sendItem(store, projectId, item);
            };
            // Whether the sheet closes rests on this result alone: on false the fields are kept,
            // so the user can try again.
            succeeded = co_await model->perform(std::move(message), std::move(operation));
        }
        // The sheet may have been destroyed while the send was awaited, so the pointer is tested
        // before anything of the sheet is touched.
        if (!sheet) co_return;
        sheet->fields_.saving = false;
        sheet->refresh();
        // A sheet dismissed during the send is already hidden and must not be accepted on top of
        // that.
        if (succeeded && sheet->isVisible()) sheet->accept();
    }

    // Holds the store by shared pointer for the length of the request. Nothing is returned to the
    // sheet: new Tasks reach it through the store's change signal.
    static Task<void> wantComplete(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
    {
        co_await store->showAllComplete(projectId, true);
    }
};

// Copies the project's id, name and role out of the detail, so the reference is not needed after
// construction. The model is kept by reference and has to outlive the sheet.
RecordItemSheet::RecordItemSheet(AppModel& model, const ProjectDetail& project, std::optional<std::int64_t> taskId,
                                 QWidget* parent)
    : QDialog(parent), model_(model), projectId_(project.id), projectName_(project.name),
      leadOrAdmin_(project.isLeadOrAdmin())
{
    setObjectName(QStringLiteral("recordItemSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(RecordWords::recordFor(projectName_)));
    // Set before face() is first asked below, so that the first words already fit the Task the
    // sheet was opened for.
    fields_.scope = taskId;

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(18);
    // Stops the layout from imposing its own minimum size on the dialog, whose height is managed
    // by SheetHeight.
    column_->setSizeConstraint(QLayout::SetNoConstraint);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    auto* title =
        sheetLabel(RecordWords::recordFor(projectName_), "title", brandFont(BrandFace::bold, 20), P::text1, this);
    // A long project name is shortened here instead of widening the sheet.
    title->setElided(true);
    heading->addWidget(title);
    heading->addWidget(sheetLabel(RecordWords::intro, "intro", systemFont(12), P::text2, this, true));
    column_->addLayout(heading);

    // The names are listed in the order of knowledgeItemKindChoices, since the picker reports only
    // an index: index 2 is read back as the third choice. refresh() makes the same conversion the
    // other way round.
    std::vector<QString> kinds;
    for (const KnowledgeItemKind kind : knowledgeItemKindChoices) kinds.push_back(qt(Copy::knowledgeItemKindName(kind)));
    kindPicker_ = new SegmentedControl(qt(RecordWords::kind), std::move(kinds), 0,
                                       [this](int index) { setKind(knowledgeItemKindChoices[index]); }, this);
    kindPicker_->setObjectName(QStringLiteral("kindPicker"));
    kindPicker_->setExpanding(true);
    column_->addWidget(kindPicker_);

    // The first words for the widgets built below. It is a snapshot: later states are read afresh
    // by refresh().
    const RecordItemFace start = face();
    KestroveTextField::Options statementOptions;
    statementOptions.title = qt(start.statementTitle);
    statementOptions.prompt = qt(start.statementPrompt);
    statementOptions.axis = FieldAxis::vertical;
    statement_ = new KestroveTextField(statementOptions, this);
    statement_->setObjectName(QStringLiteral("statement"));
    // The text is stored before change() runs, because the refresh inside it reads fields_ to
    // decide what to show and whether the action is enabled.
    connect(statement_, &KestroveTextField::textEdited, this, [this](const QString& text) {
        fields_.statement = text.toStdString();
        // A statement that wraps to another line takes the sheet's height with it on the curve.
        change();
    });
    column_->addWidget(statement_);

    KestroveTextField::Options rationaleOptions;
    rationaleOptions.title = qt(start.rationaleTitle);
    rationaleOptions.prompt = qt(RecordWords::rationalePrompt);
    rationaleOptions.axis = FieldAxis::vertical;
    rationale_ = new KestroveTextField(rationaleOptions, this);
    rationale_->setObjectName(QStringLiteral("rationale"));
    // Only stores the text, with no refresh. The new rationale is seen the next time fields_ is
    // read, at the latest by record().
    connect(rationale_, &KestroveTextField::textEdited, this,
            [this](const QString& text) { fields_.rationale = text.toStdString(); });
    column_->addWidget(rationale_);

    auto* scope = new QVBoxLayout;
    scope->setSpacing(6);
    auto* scopeTitle = sheetLabel(RecordWords::appliesTo, "appliesTo", systemFont(11, QFont::Medium), P::text2, this);
    scope->addWidget(scopeTitle);
    scopePicker_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, this);
    scopePicker_->setObjectName(QStringLiteral("scopePicker"));
    scopePicker_->setAccessibleName(qt(RecordWords::appliesTo));
    // Named by its title, heard once; the scope it shows is its value.
    readAsPicker(*scopePicker_);
    nameByTitle(*scopeTitle, *scopePicker_);
    scopePicker_->setTrailingSymbol("chevron.up.chevron.down");
    // Qt makes push buttons in a dialog auto-default, so without this the Return key could open
    // the scope menu.
    scopePicker_->setAutoDefault(false);
    connect(scopePicker_, &QAbstractButton::clicked, this, &RecordItemSheet::showScopeMenu);
    scope->addWidget(scopePicker_, 0, Qt::AlignLeft);
    column_->addLayout(scope);

    agreedRow_ = new QWidget(this);
    agreedRow_->setObjectName(QStringLiteral("agreedRow"));
    auto* agreed = new QHBoxLayout(agreedRow_);
    agreed->setContentsMargins(0, 0, 0, 0);
    agreed->setSpacing(10);
    agreedSwitch_ = new KestroveSwitch(qt(RecordWords::agreedNow), agreedRow_);
    agreedSwitch_->setObjectName(QStringLiteral("agreedSwitch"));
    // toggled also fires when refresh() sets the switch from code; setAgreed() drops that echo
    // because the value is already stored.
    connect(agreedSwitch_, &QAbstractButton::toggled, this, &RecordItemSheet::setAgreed);
    agreed->addWidget(agreedSwitch_, 0, Qt::AlignTop);
    auto* agreedWords = new QVBoxLayout;
    agreedWords->setSpacing(1);
    auto* agreedTitle =
        sheetLabel(RecordWords::agreedNow, "agreedLabel", systemFont(12.5, QFont::Medium), P::text1, agreedRow_);
    agreedWords->addWidget(agreedTitle);
    nameByTitle(*agreedTitle, *agreedSwitch_);
    auto* agreedNote = sheetLabel(RecordWords::agreedNowNote, "agreedNote", systemFont(11.5), P::text3, agreedRow_, true);
    agreedWords->addWidget(agreedNote);
    // Both lines label the switch: its note is heard with it, not as a text of its own after it.
    describeByLine(*agreedNote, *agreedSwitch_);
    agreed->addLayout(agreedWords, 1);
    column_->addWidget(agreedRow_);

    auto* consequence = new QHBoxLayout;
    consequence->setSpacing(6);
    // One mark, which cross-fades with the line's words: one coming as another goes would wait
    // for it to fade under Reduce Motion, after the words.
    consequenceMark_ = new SymbolView(std::string(start.consequenceSymbol), 12, P::text2, this);
    consequence->addWidget(consequenceMark_, 0, Qt::AlignTop);
    consequence_ = sheetLabel(start.consequence, "consequence", systemFont(12), P::text2, this, true);
    consequence->addWidget(consequence_, 1);
    column_->addLayout(consequence);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    cancel_ = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(RecordWords::cancel));
    buttons->addWidget(cancel_);
    action_ = sheetActionButton(*this, "record");
    connect(action_, &QAbstractButton::clicked, this, &RecordItemSheet::record);
    buttons->addWidget(action_);
    column_->addLayout(buttons);

    auto* watch = new StoreWatch(model, this);
    // context() reads the account and the Task lists from the store, so a change to either can
    // alter the choices and words shown. Other properties are ignored, which spares the sheet
    // needless refreshes.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::taskLists || property == StoreProperty::account ||
            property == StoreProperty::connection)
            change();
    });
    // A finished Task can be the scope too: the list grows when the complete Tasks arrive.
    if (auto store = model.store()) spawn(model.executor(), Flows::wantComplete(store, projectId_));
    // The action keeps the width of its widest words, so that neither it nor Cancel beside it moves
    // as the kind or the switch changes them, with Reduce Motion as without.
    keepWidestWordsWidth(*action_, {RecordWords::propose, RecordWords::recordAsAgreed, RecordWords::raiseQuestion,
                                    RecordWords::recording});
    // The sheet's height follows what comes and goes.
    height_ = new SheetHeight(*this, sheetWidth);
    // Must come after height_ is set, because refresh() ends by fitting the height. It also brings
    // the picker and the switch in line with fields_, whatever they were built with.
    refresh();
}

RecordItemSheet::~RecordItemSheet() = default;

// Gathers what the store knows at this moment, so a caller sees current Tasks and the current
// account. Without a store only the role is filled in. Without a signed-in account the id stays
// unset, and a project with no list yet is passed on as a null pointer.
RecordItemContext RecordItemSheet::context() const
{
    RecordItemContext context;
    context.leadOrAdmin = leadOrAdmin_;
    if (const auto& store = model_.store()) {
        if (const auto& account = store->account()) context.accountId = account->id;
        const auto& lists = store->taskLists();
        const auto found = lists.find(projectId_);
        context.tasks = recordItemTasks(found == lists.end() ? nullptr : &found->second);
    }
    return context;
}

std::string RecordItemSheet::consequenceSymbol() const
{
    return consequenceMark_->name();
}

// Computed anew on each call and never stored, so it cannot lag behind fields_ or the store.
RecordItemFace RecordItemSheet::face() const
{
    return recordItemFace(fields_, context());
}

// Returns early for the kind already held, so setting the same kind twice starts no animation. The
// setters for scope and agreement keep the same rule.
void RecordItemSheet::setKind(KnowledgeItemKind kind)
{
    if (kind == fields_.kind) return;
    fields_.kind = kind;
    change();
}

// The path for changes made while the sheet is open. The refresh runs inside the height's change,
// with fading words.
void RecordItemSheet::change()
{
    // What the choices decide fades and moves with them on the quick curve, the sheet's height with it.
    height_->change([this] { refresh(true); });
}

// An empty value is a valid scope and compares equal to another empty one, so choosing it twice
// changes nothing.
void RecordItemSheet::setScope(std::optional<std::int64_t> taskId)
{
    if (taskId == fields_.scope) return;
    fields_.scope = taskId;
    change();
}

void RecordItemSheet::setAgreed(bool agreed)
{
    if (agreed == fields_.agreed) return;
    fields_.agreed = agreed;
    change();
}

void RecordItemSheet::record()
{
    // One context serves the check, the item and the message. Asking again in between could mix
    // two states of the store.
    const RecordItemContext known = context();
    // Tested here as well as on the button, so a call that arrives while the action is disabled
    // sends nothing.
    if (!recordItemFace(fields_, known).actionEnabled) return;
    // What is sent is read now; edits made while it is in flight are not.
    NewKnowledgeItem item = recordedItem(fields_, known);
    std::string message(recordSuccessMessage(fields_, known));
    // Set after the item and message are built and before the refresh, which shows the button as
    // busy. The coroutine clears it again whether or not the send succeeded.
    fields_.saving = true;
    refresh();
    spawn(model_.executor(), Flows::record(QPointer<RecordItemSheet>(this), QPointer<AppModel>(&model_), projectId_,
                                           std::move(item), std::move(message)));
}

// Builds the menu anew each time, so it lists the Tasks known at that moment. popup() returns at
// once, so the menu has to live on the heap; it deletes itself when closed.
void RecordItemSheet::showScopeMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("scopeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& choice : scopeChoices(context())) {
        auto* action = addLiteralMenuItem(*menu, qt(choice.label));
        action->setCheckable(true);
        action->setChecked(choice.taskId == fields_.scope);
        // The id is copied into the handler, because an entry is picked only after this loop has
        // ended.
        connect(action, &QAction::triggered, this, [this, id = choice.taskId] { setScope(id); });
    }
    // The point below the picker's lower left corner, turned into screen coordinates because a
    // menu is a window of its own.
    menu->popup(scopePicker_->mapToGlobal(QPoint(0, scopePicker_->height())));
}

// Sets each widget from one face, so the words, the switch and the action describe the same state.
// With wordsFade, words that differ from those shown cross-fade; otherwise they are replaced at
// once. It can be repeated freely, since widgets that already match are given the same values
// again without a fade.
void RecordItemSheet::refresh(bool wordsFade)
{
    const RecordItemFace shown = face();
    const Animation fade = motion(Animation::brisk(), reducesMotion());
    // Needs the words now on show beside the new ones, to tell a real change from a repeat. When
    // they are equal the setter still runs, just without a fade.
    const auto setWords = [&](QWidget& view, const QString& now, const QString& text, const std::function<void()>& set) {
        if (wordsFade && now != text)
            crossFadeWords(view, set, fade);
        else
            set();
    };
    // The distance from the start of the choices is the picker's index: the third choice gives 2.
    kindPicker_->setSelected(static_cast<int>(std::find(knowledgeItemKindChoices.begin(),
                                                        knowledgeItemKindChoices.end(), fields_.kind) -
                                              knowledgeItemKindChoices.begin()));
    // Compares against the title label's present text, so a title that is the same for both kinds
    // does not flicker when the kind changes.
    const auto setTitle = [&](KestroveTextField& field, const QString& title) {
        setWords(*field.titleLabel(), field.titleLabel()->text(), title, [&] { field.setTitle(title); });
    };
    setTitle(*statement_, qt(shown.statementTitle));
    setTitle(*rationale_, qt(shown.rationaleTitle));
    // The prompt is seen only while the field is empty; it changes with the title above it.
    const QString prompt = qt(shown.statementPrompt);
    // The statement field holds either a line edit or a text edit. The one that exists is both the
    // widget to fade and the source of the prompt now shown.
    QWidget* entry = statement_->lineEdit() ? static_cast<QWidget*>(statement_->lineEdit()) : statement_->textEdit();
    const QString promptNow =
        statement_->lineEdit() ? statement_->lineEdit()->placeholderText() : statement_->textEdit()->placeholderText();
    // With text in the field the prompt is hidden, so it is replaced without a fade that would
    // make the user's own words blink.
    if (statement_->text().isEmpty())
        setWords(*entry, promptNow, prompt, [&] { statement_->setPrompt(prompt); });
    else
        statement_->setPrompt(prompt);

    // A long Task title is cut so that the picker stays inside the sheet.
    const int room = sheetWidth - 2 * padding - 40;
    scopePicker_->setText(QFontMetrics(scopePicker_->font()).elidedText(qt(shown.scopeLabel), Qt::ElideRight, room));
    // The tooltip keeps the whole label, as the picker may show it shortened.
    scopePicker_->setToolTip(qt(shown.scopeLabel));

    // The switch fades in and out as it comes and goes, in the sheet's motion.
    agreedRow_->setVisible(shown.showsAgreedSwitch);
    // The switch draws from its own toggles; telling it here comes back as an unchanged value.
    if (agreedSwitch_->isChecked() != fields_.agreed) agreedSwitch_->setChecked(fields_.agreed);
    const std::string mark(shown.consequenceSymbol);
    // The mark is compared by its symbol's name and left alone when it is the same, so it fades
    // only when the symbol really changes.
    if (consequenceMark_->name() != mark) {
        if (wordsFade)
            crossFadeWords(*consequenceMark_, [&] { consequenceMark_->setName(mark); }, fade);
        else
            consequenceMark_->setName(mark);
    }
    const QString consequence = qt(shown.consequence);
    // Uses the same fade as the mark beside it, so the symbol and its sentence change together.
    setWords(*consequence_, consequence_->text(), consequence, [&] { consequence_->setText(consequence); });
    const QString action = qt(shown.actionTitle);
    setWords(*action_, action_->text(), action, [&] { action_->setText(action); });
    // The button pressed keeps the keyboard while the item is sent.
    setBusy(*action_, fields_.saving, shown.actionEnabled);

    // The sheet is 580 points wide and as tall as what it shows.
    height_->fit();
}

void RecordItemSheet::paintEvent(QPaintEvent*)
{
    // Resolves the colour at each paint, so a change of appearance shows with the next repaint.
    // The temporary painter ends with this statement.
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

// The host becomes the new sheet's parent, and the task handed back is the one presentSheet()
// returns. A null taskId opens the sheet with no Task chosen as its scope.
Task<int> presentRecordItemSheet(AppModel& model, const ProjectDetail& project, std::optional<std::int64_t> taskId,
                                 QWidget* host)
{
    return presentSheet(new RecordItemSheet(model, project, taskId, host));
}

} // namespace kestrove::app
