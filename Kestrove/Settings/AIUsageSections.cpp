/*
 * Builds the parts of the AI settings pane: the provider's key and model, the projects' switches,
 * the monthly cap, the recent jobs, and the set-up card with its folded placeholder. Stored state
 * comes in as a CompanyAI value through setAI(), and widgets are redrawn from that value rather
 * than from what was just clicked. Edits go out as a CompanyAIChange, or as a store call for one
 * project or for removing the key, in a coroutine spawned on the model's executor. Sections that
 * wait for an answer set a pending mark before spawning and clear it in a finish method, reached
 * through a QPointer because the widget may be destroyed meanwhile. Text fields call refresh() on
 * each change of text, so the widgets refresh() reads must exist before text is put in.
 */
#include "Kestrove/Settings/AIUsageSettings.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/KeyedRows.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FieldChrome.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/WordlessText.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAI.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

// ---- Row texts

AIProjectRowFace aiProjectRowFace(const AIProjectUsage& usage, const platform::Calendar& calendar)
{
    // The face holds finished texts and flags, so the row code can write and compare them without
    // going back to the usage record.
    AIProjectRowFace face;
    face.id = usage.project.id;
    face.name = usage.project.name;
    face.key = usage.project.key;
    face.lead = usage.lead ? usage.lead->name : std::string("\u2014");
    face.on = usage.aiEnabled;
    // The date is set only for a project that is off. One that is on keeps no switched-off text
    // even if it carries a switchedAt, and aiShowProjectMonth() picks its columns by whether this
    // text is present.
    if (!usage.aiEnabled && usage.switchedAt) face.switchedOff = Copy::AI::switchedOffOn(*usage.switchedAt, calendar);
    face.jobs = Copy::AI::jobCount(usage.jobs);
    // The job count decides, not the amount: with 0 jobs the column shows the dash, while 3 jobs
    // that cost nothing still show a dollar figure in the strong ink.
    face.spendStrong = usage.jobs > 0;
    face.spend = face.spendStrong ? Copy::AI::dollars(usage.spentUSD) : std::string("\u2014");
    face.switchLabel = Copy::AI::letAIWorkOn(usage.project.name);
    return face;
}

// When projectsUsingAI() gives 2 and five projects are listed, the text is "2 of 5 on".
std::string aiProjectsOnCount(const CompanyAI& ai)
{
    return std::to_string(ai.projectsUsingAI()) + " of " + std::to_string(ai.projects.size()) + " on";
}

AIJobRowFace aiJobRowFace(const AIJob& job, platform::Instant now)
{
    AIJobRowFace face;
    face.id = job.id;
    // Job times are worked out in the usage calendar, while a project's switched-off date uses the
    // calendar its caller passes in.
    face.time = Copy::AI::jobTime(job, now, Copy::AI::usageCalendar());
    face.title = Copy::AI::jobTitle(job);
    face.detail = Copy::AI::jobDetails(job);
    face.succeeded = job.status == AIJobStatus::succeeded;
    face.skipped = job.status == AIJobStatus::skipped;
    // Only a skipped job shows the dash. A job that neither succeeded nor was skipped still shows
    // what it spent.
    face.cost = face.skipped ? std::string("\u2014") : Copy::AI::dollars(job.spentUSD);
    return face;
}

namespace {

ThemedLabel* aiText(std::string_view text, double points, ThemedColor colour, QWidget* parent,
                    QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::standard)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(points, weight, design));
    // Names and job titles are data, so markup in them must appear as typed. QLabel's default
    // would guess the format and could render it as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// For notes and titles that may need several lines; aiText() alone stays on one line.
ThemedLabel* aiWrapping(std::string_view text, double points, ThemedColor colour, QWidget* parent)
{
    ThemedLabel* label = aiText(text, points, colour, parent);
    label->setWordWrap(true);
    return label;
}

// A column of lines 2 apart.
QVBoxLayout* aiLines(QHBoxLayout* into, int stretch = 0)
{
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    into->addLayout(lines, stretch);
    return lines;
}

// The masked one-line field of a key, or the cap's field; Return runs `submit`.
QWidget* aiField(QLineEdit*& field, const char* name, std::string_view accessible, std::string_view prompt,
                 bool secure, QFont::Weight weight, QWidget* parent, std::function<void()> submit)
{
    // The call sets the caller's `field` pointer, which is why the lines below can use it. The
    // returned frame is what goes into a layout, and the field is what callers read and connect
    // to.
    QWidget* frame = chromedLineEdit(field, parent);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(qt(accessible));
    field->setPlaceholderText(qt(prompt));
    field->setFont(systemFont(12, weight, FontDesign::monospaced));
    if (secure) field->setEchoMode(QLineEdit::Password);
    // The field is also the context object, so the connection ends when the field is destroyed.
    QObject::connect(field, &QLineEdit::returnPressed, field, std::move(submit));
    return frame;
}

// The first row of the provider's card: the Claude mark, the provider over `detail`, the key's pill.
PanelRow* aiProviderRow(ThemedLabel*& detail, const std::string& pill, const char* symbol, Tone tone)
{
    auto* row = new PanelRow(true, 14, std::nullopt);
    row->items()->addWidget(new AgentMark("Claude", 32, row));
    QVBoxLayout* lines = aiLines(row->items(), 1);
    lines->addWidget(aiText(Copy::AI::providerClaude, 13, Tokens::Palette::text1, row, QFont::DemiBold));
    // The label is handed back empty through `detail`. ProviderSection rewrites it on refresh,
    // while SetUpCard fills it once with the company's line.
    detail = aiWrapping({}, 12, Tokens::Palette::text3, row);
    lines->addWidget(detail);
    row->items()->addSpacing(8);
    row->items()->addWidget(new StatusPill(pill, std::string(symbol), tone, false, false, row));
    return row;
}

void aiAddSection(QWidget& section, PanelSection* panel)
{
    auto* column = new QVBoxLayout(&section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panel);
}

// Names keep the order of ai.models. The picker reports a position, and aiPlacePicker() turns it
// into an id through a list built in the same order.
std::vector<std::string> aiModelNames(const CompanyAI& ai)
{
    std::vector<std::string> names;
    for (const auto& option : ai.models) names.push_back(option.name);
    return names;
}

// Gives -1 when no offered model has this id, for instance when the stored model is no longer on
// offer. Callers pass that straight to setChosen().
int aiModelIndex(const CompanyAI& ai, std::string_view id)
{
    for (std::size_t i = 0; i < ai.models.size(); ++i)
        if (ai.models[i].id == id) return static_cast<int>(i);
    return -1;
}

// A picker of the offered models in `items` at `at`, replaced when the offer changes.
SettingsMenuPicker* aiPlacePicker(SettingsMenuPicker* picker, const CompanyAI& ai, QHBoxLayout* items, int at,
                                  QWidget* parent, std::function<void(std::string)> onChoose)
{
    const std::vector<std::string> names = aiModelNames(ai);
    // An unchanged list of names returns the standing picker, so repeated setAI() calls don't
    // destroy a control the keyboard may be on.
    if (picker && picker->choices() == names) return picker;
    // The old picker is gone at once, and Qt takes a deleted widget out of its layout. The caller
    // must store the returned pointer, since the one it passed in may now dangle. Deleting null on
    // the first call does nothing.
    delete picker;
    picker = new SettingsMenuPicker(std::string(Copy::AI::model), names, parent);
    picker->setObjectName(QStringLiteral("aiModelPicker"));
    // The ids are copied into the handler because `ai` is only a reference for the length of this
    // call, while a pick can come much later.
    std::vector<std::string> ids;
    for (const auto& option : ai.models) ids.push_back(option.id);
    // Positions outside the list, such as -1 for no choice, are dropped before the index is used.
    picker->setOnPick([ids, onChoose = std::move(onChoose)](int index) {
        if (index >= 0 && index < static_cast<int>(ids.size())) onChoose(ids[static_cast<std::size_t>(index)]);
    });
    // With no models offered there is nothing to pick, so the row shows just its label and
    // description.
    picker->setVisible(!names.empty());
    // Both callers pass 1, which puts the picker between the row's label at 0 and the description.
    items->insertWidget(at, picker);
    // The row's label stands first.
    if (auto* title = qobject_cast<QLabel*>(items->itemAt(0)->widget())) nameByTitle(*title, *picker);
    return picker;
}

// Takes the store and the change by value, so both live in the coroutine's frame and outlast the
// lambda that started it.
Task<void> aiUpdate(std::shared_ptr<WorkspaceStore> store, CompanyAIChange change)
{
    co_await store->updateCompanyAI(std::move(change));
}

Task<void> aiSetProject(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool on)
{
    co_await store->setProjectAI(projectId, on);
}

// Runs one change through the model and reports the outcome. `finish` also runs, with false, when
// the model is already gone, so a section waiting on it can clear its pending mark.
Task<void> aiChange(QPointer<AppModel> model, CompanyAIChange change, std::function<void(bool)> finish)
{
    bool succeeded = false;
    if (model) {
        // A plain lambda that calls a coroutine, rather than being one: aiUpdate() gets its own
        // copies, so nothing in flight refers back to the lambda's captures. `change` is copied,
        // not moved out, which leaves the operation callable again.
        AppModel::Operation operation = [store = model->store(), change]() { return aiUpdate(store, change); };
        succeeded = co_await model->perform(std::nullopt, std::move(operation));
    }
    finish(succeeded);
}

// Sends the change, then tells the section whether it went through, if the section still stands.
template <class Section>
void aiSendChange(Section& section, const QPointer<AppModel>& model, CompanyAIChange change,
                  void (Section::*finish)(bool))
{
    // The member function is called only if the QPointer still holds the section. Closing the pane
    // during a request therefore drops the answer instead of calling into a destroyed widget.
    spawn(model->executor(), aiChange(model, std::move(change), [held = QPointer<Section>(&section), finish](bool ok) {
              if (held) (held.data()->*finish)(ok);
          }));
}

// Reports nothing back to the section. The key row changes when a later setAI() brings the new
// state.
Task<void> aiRemoveKey(QPointer<AppModel> model)
{
    if (!model) co_return;
    AppModel::Operation operation = [store = model->store()]() -> Task<void> { return store->removeCompanyAIKey(); };
    co_await model->perform(std::nullopt, std::move(operation));
}

// Sends one project's switch and then releases it, whatever the outcome.
Task<void> aiSwitchProject(QPointer<AppModel> model, std::int64_t projectId, bool on,
                           QPointer<ProjectsSection> section)
{
    if (model) {
        AppModel::Operation operation = [store = model->store(), projectId, on]() {
            return aiSetProject(store, projectId, on);
        };
        co_await model->perform(std::nullopt, std::move(operation));
    }
    // The result of perform() is not passed on. finishSwitching() redraws from the stored state,
    // so a refused switch shows its old position again without separate handling.
    if (section) section->finishSwitching(projectId);
}

} // namespace

// ---- Provider

ProviderSection::ProviderSection(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), ai_(std::make_unique<CompanyAI>())
{
    // The widgets are built once here and refresh() then shows, hides and fills them. The picker
    // is the exception: it needs the offered models, so it waits for the first setAI().
    setObjectName(QStringLiteral("aiProviderSection"));
    auto* panel = new PanelSection(std::string(Copy::AI::provider), std::string(Copy::AI::adminsOnlyKey), nullptr, this);
    aiAddSection(*this, panel);

    panel->card()->addRow(aiProviderRow(approved_, std::string(Copy::AI::keyWorks), "checkmark.circle", Tone::positive));
    approved_->setObjectName(QStringLiteral("aiApproved"));

    auto* keyRow = new PanelRow(false, 10, std::nullopt);
    ThemedLabel* keyTitle = rowLabel(Copy::AI::apiKey, keyRow);
    keyRow->items()->addWidget(keyTitle);
    // The stored key and the key entry are two widgets sharing one row. Both take the stretch, and
    // refresh() shows one of them at a time depending on replacing_.
    storedKey_ = new QWidget(keyRow);
    auto* stored = new QHBoxLayout(storedKey_);
    stored->setContentsMargins(0, 0, 0, 0);
    stored->setSpacing(8);
    masked_ = aiText({}, 12, Tokens::Palette::text1, storedKey_, QFont::Normal, FontDesign::monospaced);
    masked_->setObjectName(QStringLiteral("aiMaskedKey"));
    stored->addWidget(masked_);
    stored->addStretch(1);
    replace_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, storedKey_);
    replace_->setText(qt(Copy::AI::replaceKey));
    connect(replace_, &QPushButton::clicked, this, [this] { replaceKey(); });
    stored->addWidget(replace_);
    remove_ = new StyledButton(DestructiveButtonStyle{ControlSize::small}, storedKey_);
    remove_->setText(qt(Copy::AI::removeKey));
    connect(remove_, &QPushButton::clicked, this, [this] { askRemoval(); });
    stored->addWidget(remove_);
    keyRow->items()->addWidget(storedKey_, 1);

    keyEntry_ = new QWidget(keyRow);
    auto* entry = new QHBoxLayout(keyEntry_);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(8);
    entry->addWidget(aiField(keyField_, "aiNewKey", Copy::AI::apiKey, Copy::AI::keyPlaceholder, true, QFont::Medium,
                             keyEntry_, [this] { checkAndSave(); }),
                     1);
    // Ties the row's title to the entry field, the one control in the row that takes text.
    nameByTitle(*keyTitle, *keyField_);
    // The handler runs refresh(), which uses check_ and description_. Neither exists yet at this
    // point, so no text may be put into the field before the constructor has made them.
    connect(keyField_, &QLineEdit::textChanged, this, [this] { refresh(); });
    check_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, keyEntry_);
    connect(check_, &QPushButton::clicked, this, [this] { checkAndSave(); });
    entry->addWidget(check_);
    cancel_ = new StyledButton(GhostButtonStyle{ControlSize::small}, keyEntry_);
    cancel_->setText(qt(Copy::Guests::cancel));
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelReplacing(); });
    entry->addWidget(cancel_);
    keyRow->items()->addWidget(keyEntry_, 1);
    panel->card()->addRow(keyRow);

    auto* modelRow = new PanelRow(false, 10, std::nullopt);
    // Kept so that setAI() can later insert the picker into this row.
    modelRow_ = modelRow;
    modelRow->items()->addWidget(rowLabel(Copy::AI::model, modelRow));
    description_ = aiText({}, 12, Tokens::Palette::text3, modelRow);
    description_->setObjectName(QStringLiteral("aiModelDescription"));
    modelRow->items()->addWidget(description_);
    modelRow->items()->addStretch(1);
    panel->card()->addRow(modelRow);
    // Runs against an empty CompanyAI, so the card has a consistent look before any data comes: no
    // approval line, and the entry field closed.
    refresh();
}

// Defined here because deleting through unique_ptr needs the full CompanyAI type.
ProviderSection::~ProviderSection() = default;

std::string ProviderSection::newKey() const { return keyField_->text().toStdString(); }

void ProviderSection::setNewKey(const std::string& key) { keyField_->setText(qt(key)); }

// Takes a copy first, so refresh() and later clicks read the section's own state and never the
// caller's object.
void ProviderSection::setAI(const CompanyAI& ai)
{
    *ai_ = ai;
    // The cast holds because the constructor stores nothing but a PanelRow in modelRow_.
    auto* items = static_cast<PanelRow*>(modelRow_)->items();
    picker_ = aiPlacePicker(picker_, ai, items, 1, modelRow_, [this](std::string id) { chooseModel(id); });
    refresh();
}

// Opens the entry field with no old text in it. The stored key is not touched until a new one has
// been accepted.
void ProviderSection::replaceKey()
{
    replacing_ = true;
    keyField_->clear();
    refresh();
    // Focus comes last, after refresh() has made the field visible.
    keyField_->setFocus();
}

void ProviderSection::cancelReplacing()
{
    // Cleared before the text is, because clear() on a filled field already runs refresh() through
    // textChanged, and that pass should see the closed state.
    replacing_ = false;
    keyField_->clear();
    refresh();
}

void ProviderSection::checkAndSave()
{
    const auto key = aiKeyToSend(newKey());
    // Return in the field gets here without passing the button, so the button's own state is not
    // enough and the conditions are tested again. saving_ also turns away a second press while an
    // answer is pending, including one for a model change.
    if (!key || !aiKeyGiven(newKey()) || saving_ || !model_) return;
    // Set before the task is spawned, so finishCheck() is sure to run after the mark is up and can
    // take it down.
    saving_ = true;
    refresh();
    CompanyAIChange change;
    // Only the key is filled in. The model and cap fields of the change are left as they were
    // constructed.
    change.apiKey = *key;
    aiSendChange(*this, model_, std::move(change), &ProviderSection::finishCheck);
}

void ProviderSection::finishCheck(bool succeeded)
{
    saving_ = false;
    // Only an accepted key closes the entry. After a refusal the field stays open with the typed
    // text, so it can be corrected and sent again.
    if (succeeded) {
        replacing_ = false;
        keyField_->clear();
    }
    refresh();
}

void ProviderSection::chooseModel(const std::string& id)
{
    // Picking the model already in use sends nothing. The key check and the model change share
    // saving_, so one has to finish before the other can start.
    if (saving_ || !model_ || (ai_->provider && ai_->provider->model == id)) return;
    saving_ = true;
    // This puts the picker back on the stored model while the request runs, because refresh()
    // reads ai_ and not the pick. The new model appears once setAI() delivers it.
    refresh();
    CompanyAIChange change;
    change.model = id;
    aiSendChange(*this, model_, std::move(change), &ProviderSection::finishModel);
}

// The outcome needs no branch: the picker follows ai_ either way, so a refused model never stays
// on display.
void ProviderSection::finishModel(bool)
{
    saving_ = false;
    refresh();
}

void ProviderSection::askRemoval()
{
    MessageSheet* sheet =
        showConfirmationSheet(this, std::string(Copy::AI::removeKeyQuestion), std::string(Copy::AI::removeKeyWarning),
                              SheetChoice{std::string(Copy::AI::removeKey), true});
    // finished comes for both ways of closing the sheet, and only Accepted goes on to remove the
    // key. With the section as context, the connection ends if the section is destroyed first.
    connect(sheet, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted) removeKey();
    });
}

void ProviderSection::removeKey()
{
    if (model_) spawn(model_->executor(), aiRemoveKey(model_));
}

// The one place where the section's look is decided, from ai_, replacing_, saving_ and the typed
// text. It can be called at any time after construction and repeated without harm.
void ProviderSection::refresh()
{
    const auto& provider = ai_->provider;
    approved_->setVisible(provider.has_value());
    if (provider) {
        // An approval with no known approver passes an empty optional, leaving approvedLine() to
        // word the line without a name.
        approved_->setText(qt(Copy::AI::approvedLine(
            provider->approvedBy ? std::optional<std::string>(provider->approvedBy->name) : std::nullopt,
            provider->approvedAt, platform::Calendar::current())));
    }
    masked_->setText(qt(aiMaskedKey(*ai_)));
    if (replacing_) {
        keyEntry_->setVisible(true);
        storedKey_->setVisible(false);
    } else {
        // The key row closing under the keyboard (Cancel, or a key accepted) leaves it on the button
        // that opened it, where Qt would move it on to the model picker.
        storedKey_->setVisible(true);
        // The order of these steps matters: the stored key is shown first so that replace_ can
        // take the focus, and the entry is hidden only after the focus has moved.
        handOnFocus(*keyEntry_, {replace_});
        keyEntry_->setVisible(false);
    }
    check_->setText(qt(saving_ ? Copy::AI::checking : Copy::AI::checkAndSave));
    // Takes the pending state and whether a key has been typed. Since every edit runs refresh(),
    // the button follows the field as it is typed in.
    setBusy(*check_, saving_, aiKeyGiven(newKey()));
    // Without a provider the id is empty, and the same id then serves both the picker's position
    // and the description.
    const std::string stored = provider ? provider->model : std::string();
    if (picker_) {
        picker_->setChosen(aiModelIndex(*ai_, stored));
        setBusy(*picker_, saving_);
    }
    description_->setText(qt(Copy::AI::modelOptions(stored)));
}

// ---- Projects

ProjectsSection::ProjectsSection(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), ai_(std::make_unique<CompanyAI>())
{
    setObjectName(QStringLiteral("aiProjectsSection"));
    // Made without a parent because the panel it is handed to does not exist yet. The rows are not
    // built here either; the first rebuild() does that.
    count_ = aiText({}, 12, Tokens::Palette::text3, nullptr);
    count_->setObjectName(QStringLiteral("aiProjectsCount"));
    auto* panel = new PanelSection(std::string(Copy::AI::projectsThatCanUseAI), std::nullopt, count_, this);
    card_ = panel->card();
    aiAddSection(*this, panel);
}

ProjectsSection::~ProjectsSection() = default;

void ProjectsSection::setAI(const CompanyAI& ai)
{
    *ai_ = ai;
    rebuild();
}

// A linear search over the switches of the rows last built. Gives null for a project that is not
// listed, so callers must test the result.
KestroveSwitch* ProjectsSection::projectSwitch(std::int64_t projectId) const
{
    for (const auto& [id, control] : switches_)
        if (id == projectId) return control;
    return nullptr;
}

void ProjectsSection::switchProject(std::int64_t projectId, bool on)
{
    // The pending mark is kept per project: a second click on the same switch is ignored until its
    // answer is in, while other projects can be switched meanwhile.
    if (!model_ || switching_.contains(projectId)) return;
    switching_.insert(projectId);
    // Marks just this switch. A row rebuilt while the request runs gets the same mark, because
    // rebuild() looks the id up in switching_.
    if (KestroveSwitch* control = projectSwitch(projectId)) setBusy(*control, true);
    spawn(model_->executor(), aiSwitchProject(model_, projectId, on, QPointer<ProjectsSection>(this)));
}

void ProjectsSection::finishSwitching(std::int64_t projectId)
{
    // Erased before the rebuild, which reads switching_ to decide which switches are still busy.
    switching_.erase(projectId);
    rebuild();
}

void ProjectsSection::switchNewProjects(bool on)
{
    if (!model_) return;
    CompanyAIChange change;
    change.newProjectsUseAI = on;
    // Nothing in the section waits for this answer, so the callback is empty. The switch is set
    // from newProjectsUseAI in rebuild().
    spawn(model_->executor(), aiChange(model_, std::move(change), [](bool) {}));
}

namespace {

// Shared by the heading row and the project rows, which is what keeps them in line: the last three
// columns are 150, 150 and 48 wide and the project column takes the rest.
void aiProjectColumns(PanelRow* row, QWidget* project, QWidget* lead, QWidget* month, QWidget* ai)
{
    row->items()->addWidget(project, 1);
    lead->setFixedWidth(150);
    row->items()->addWidget(lead);
    month->setFixedWidth(150);
    row->items()->addWidget(month);
    ai->setFixedWidth(48);
    row->items()->addWidget(ai);
}

// The month's jobs and spend, or when the Project was switched off, in the texts `month` keeps:
// new words land in the texts that showed the old ones, fading over them on `words` when given.
void aiShowProjectMonth(QWidget& month, const AIProjectRowFace& face, const Animation* words)
{
    // The three labels are found again by object name, so renaming one here means renaming it
    // where it is created below.
    auto* switchedOff = month.findChild<ThemedLabel*>(QStringLiteral("aiProjectSwitchedOff"));
    auto* jobs = month.findChild<ThemedLabel*>(QStringLiteral("aiProjectJobs"));
    auto* spend = month.findChild<ThemedLabel*>(QStringLiteral("aiProjectSpend"));
    // On the first call for a row none of the labels exist and all three are made together, so
    // testing one of them is enough.
    if (!switchedOff) {
        // Relies on projectRow() having given `month` a horizontal layout.
        auto* line = static_cast<QHBoxLayout*>(month.layout());
        line->addStretch(1);
        switchedOff = aiText({}, 12, Tokens::Palette::text3, &month);
        switchedOff->setObjectName(QStringLiteral("aiProjectSwitchedOff"));
        line->addWidget(switchedOff);
        jobs = aiText({}, 12, Tokens::Palette::text3, &month);
        jobs->setObjectName(QStringLiteral("aiProjectJobs"));
        line->addWidget(jobs);
        spend = aiText({}, 12, Tokens::Palette::text3, &month, QFont::Normal, FontDesign::monospaced);
        spend->setObjectName(QStringLiteral("aiProjectSpend"));
        spend->setFixedWidth(56);
        // "—" stands for no spend: it is drawn, not said.
        hideWhileWordless(*spend);
        spend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(spend);
    }
    const bool off = face.switchedOff.has_value();
    // Either the date shows or the jobs and spend do, never both. All three texts are still
    // written, so the hidden ones are current too.
    const auto show = [&] {
        switchedOff->setText(qt(face.switchedOff.value_or(std::string())));
        jobs->setText(qt(face.jobs));
        spend->setText(qt(face.spend));
        spend->setColour(face.spendStrong ? Tokens::Palette::text1 : Tokens::Palette::text3);
        switchedOff->setVisible(off);
        jobs->setVisible(!off);
        spend->setVisible(!off);
    };
    // isVisibleTo() asks whether a label would show if `month` did, so a pane that is off screen
    // doesn't count as a change. Unchanged words are rewritten without a fade, and so are changed
    // ones when `month` is not on screen.
    const bool same = switchedOff->isVisibleTo(&month) == off && jobs->isVisibleTo(&month) == !off &&
                      switchedOff->text() == qt(face.switchedOff.value_or(std::string())) &&
                      jobs->text() == qt(face.jobs) && spend->text() == qt(face.spend);
    // The switched-off date stands where the jobs and spend stood: the old words go before the new show.
    if (words && !same && month.isVisible())
        fadeWordsThrough(month, show, *words);
    else
        show();
}

// Shows `face` in a kept row, its switch keeping focus; a shown row's new words fade over on `words`.
bool aiShowProjectRow(QWidget& row, const AIProjectUsage& usage, const AIProjectRowFace& face, bool switching,
                      const Animation* words = nullptr)
{
    // A kept row can belong to a project whose route colour has since changed, so the dot is set
    // again each time.
    for (auto* view : row.findChildren<QWidget*>())
        if (auto* dot = dynamic_cast<RouteDot*>(view)) dot->setRoute(usage.project.routeColour);
    auto* name = row.findChild<ThemedLabel*>(QStringLiteral("aiProjectName"));
    // A project that is off has its name in the quieter ink, so a flip of the switch alone, with
    // the same name, still counts as a change below.
    const ThemedColor ink = face.on ? Tokens::Palette::text1 : Tokens::Palette::text2;
    const auto showName = [&] {
        name->setText(qt(face.name));
        name->setColour(ink);
    };
    // Switched on or off, the name takes its other ink on the change its month fades with.
    if (words && (name->text() != qt(face.name) || !(name->colour() == ink)))
        crossFadeWords(*name, showName, *words);
    else
        showName();
    // The lookups here are used without a null test. Every row passed in must come from
    // projectRow(), which sets these object names.
    row.findChild<ThemedLabel*>(QStringLiteral("aiProjectKey"))->setText(qt(face.key));
    row.findChild<ThemedLabel*>(QStringLiteral("aiProjectLead"))->setText(qt(face.lead));
    aiShowProjectMonth(*row.findChild<QWidget*>(QStringLiteral("aiProjectMonth")), face, words);
    auto* control = row.findChild<KestroveSwitch*>();
    control->setText(qt(face.switchLabel));
    // In Qt, setChecked() does not emit clicked, so writing the stored state here cannot start
    // another switch request.
    control->setChecked(face.on);
    setBusy(*control, switching);
    // True tells the keyed list that the row was updated in place and need not be made anew.
    return true;
}

} // namespace

QWidget* ProjectsSection::projectRow(const AIProjectUsage& usage, const AIProjectRowFace& face)
{
    auto* row = new PanelRow(false, 11, std::nullopt, card_);
    // Project 42 gets the name "aiProjectRow42".
    row->setObjectName(QStringLiteral("aiProjectRow%1").arg(face.id));
    auto* project = new QWidget(row);
    auto* projectLine = new QHBoxLayout(project);
    projectLine->setContentsMargins(0, 0, 0, 0);
    projectLine->setSpacing(10);
    projectLine->addWidget(new RouteDot(usage.project.routeColour, 10, project));
    ThemedLabel* name = aiText(face.name, 13, Tokens::Palette::text1, project, QFont::Medium);
    name->setObjectName(QStringLiteral("aiProjectName"));
    name->setElided(true);
    projectLine->addWidget(name, 1);
    ThemedLabel* key = aiText(face.key, 11, Tokens::Palette::text3, project, QFont::Normal, FontDesign::monospaced);
    key->setObjectName(QStringLiteral("aiProjectKey"));
    projectLine->addWidget(key);
    ThemedLabel* lead = aiText(face.lead, 13, Tokens::Palette::text2, row);
    lead->setObjectName(QStringLiteral("aiProjectLead"));
    // "—" stands for no lead: it is drawn, not said.
    hideWhileWordless(*lead);
    lead->setElided(true);
    // Left empty apart from its layout; aiShowProjectMonth() adds the labels on its first call for
    // this row.
    auto* month = new QWidget(row);
    month->setObjectName(QStringLiteral("aiProjectMonth"));
    auto* monthLine = new QHBoxLayout(month);
    monthLine->setContentsMargins(0, 0, 0, 0);
    monthLine->setSpacing(8);
    // The holder fills the 48-wide column and its leading stretch pushes the switch to the right
    // edge, under the right-aligned heading.
    auto* holder = new QWidget(row);
    auto* holderLine = new QHBoxLayout(holder);
    holderLine->setContentsMargins(0, 0, 0, 0);
    holderLine->addStretch(1);
    auto* control = new KestroveSwitch(qt(face.switchLabel), holder);
    control->setShowsOwnerValue(true);
    // Copied for the click handler, because `face` belongs to rebuild() and is gone by the time of
    // a click.
    const std::int64_t id = face.id;
    // A click asks for the opposite of the switch's checked state, and that state is written from
    // the stored data in aiShowProjectRow().
    connect(control, &QAbstractButton::clicked, this, [this, id, control] { switchProject(id, !control->isChecked()); });
    holderLine->addWidget(control);
    aiProjectColumns(row, project, lead, month, holder);
    // A new row is filled by the same function that updates kept ones, so the two cannot drift
    // apart. No animation is passed, so its words appear at once. The named children must all
    // exist by now.
    aiShowProjectRow(*row, usage, face, switching_.contains(face.id));
    return row;
}

// Brings the whole card into line with ai_. Runs after new data and after each finished switch,
// and keeps existing rows so that focus and running fades survive.
void ProjectsSection::rebuild()
{
    const Animation words = motion(Animation::standard(), reducesMotion());
    // The label is touched only when its text differs. It fades only when rows were built before
    // and it is on screen, so the first count just appears.
    if (const QString count = qt(aiProjectsOnCount(*ai_)); count != count_->text()) {
        if (rows_ && count_->isVisible())
            crossFadeText(*count_, count, words);
        else
            count_->setText(count);
    }
    if (!rows_) {
        // The column heads and the new-Projects band stay; the Projects' rows come and go between them.
        auto* heads = new PanelRow(true, 8, std::nullopt);
        std::vector<ThemedLabel*> headLabels;
        for (std::string_view text : {Copy::AI::projectColumn, Copy::AI::leadColumn, Copy::AI::thisMonth,
                                      Copy::AI::aiColumn})
            headLabels.push_back(aiText(text, 11, Tokens::Palette::text3, heads, QFont::Medium));
        // The month and switch columns hold right-aligned content, so their headings are aligned
        // to match.
        headLabels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        headLabels[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        aiProjectColumns(heads, headLabels[0], headLabels[1], headLabels[2], headLabels[3]);
        card_->addRow(heads);

        auto* band = new PanelRow(false, 11, Tokens::Palette::sunken);
        QVBoxLayout* lines = aiLines(band->items(), 1);
        ThemedLabel* newProjectsTitle = aiText(Copy::AI::newProjectsStartWithAI, 13, Tokens::Palette::text1, band);
        lines->addWidget(newProjectsTitle);
        ThemedLabel* newProjectsNote = aiWrapping(Copy::AI::leadCanSwitchOff, 12, Tokens::Palette::text3, band);
        lines->addWidget(newProjectsNote);
        newProjects_ = new KestroveSwitch(qt(Copy::AI::newProjectsStartWithAI), band);
        newProjects_->setObjectName(QStringLiteral("aiNewProjects"));
        newProjects_->setShowsOwnerValue(true);
        nameByTitle(*newProjectsTitle, *newProjects_);
        describeByLine(*newProjectsNote, *newProjects_);
        connect(newProjects_, &QAbstractButton::clicked, this, [this] { switchNewProjects(!newProjects_->isChecked()); });
        band->items()->addWidget(newProjects_, 0, Qt::AlignRight | Qt::AlignVCenter);
        card_->addRow(band);
        // The start position of 1 leaves the headings at 0, with the projects' rows following them
        // and the band staying below.
        rows_ = new KeyedRows(*card_->rows(), 1);
    }
    newProjects_->setChecked(ai_->newProjectsUseAI);

    const platform::Calendar calendar = platform::Calendar::current();
    const auto& projects = ai_->projects;
    // faces, ids and projects run in parallel, so one index serves for all three in the callbacks
    // below.
    std::vector<AIProjectRowFace> faces;
    std::vector<std::int64_t> ids;
    for (const AIProjectUsage& usage : projects) {
        faces.push_back(aiProjectRowFace(usage, calendar));
        ids.push_back(faces.back().id);
    }
    // The callbacks refer to local vectors and to ai_, so they are good only while this call runs.
    // One makes a row for a new id, the other updates the row of an id already shown.
    rows_->setRows(
        rowKeys(ids),
        [this, &projects, &faces](const RowKey&, std::size_t i) { return projectRow(projects[i], faces[i]); },
        [this, &projects, &faces, &words](const RowKey&, QWidget& row, std::size_t i) {
            return aiShowProjectRow(row, projects[i], faces[i], switching_.contains(faces[i].id), &words);
        });
    // Rows may have been removed or replaced, so the old switch pointers cannot be kept and the
    // list is collected again.
    switches_.clear();
    // Read by the list's own ids: a Project the server listed twice is shown once.
    const auto& listed = rows_->ids();
    for (std::size_t i = 0; i < listed.size(); ++i)
        switches_.emplace_back(std::get<std::int64_t>(listed[i]), rows_->rows()[i]->findChild<KestroveSwitch*>());
}

// ---- Monthly cap

// The month's spend against the cap, with the warning mark.
class AIMeter final : public QWidget {
public:
    explicit AIMeter(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(12);
        // Heard as the bar it is, filled as far as it is drawn, in hundredths of the cap.
        AccessibleActions::on(*this).oneElement(QAccessible::ProgressBar).measures([this] {
            // Passing 100 where painting passes the width in pixels gives the fill in hundredths,
            // so the spoken level and the drawn bar come from the same calculation.
            return AccessibleActions::Level{aiMeterGeometry(spent_, cap_, warnAt_, 100).fill, 100};
        });
    }
    void set(double spent, double cap, std::optional<double> warnAt)
    {
        // Taken before the new values are stored, as there is nothing to compare with afterwards.
        // A change too small to alter the fill is not announced as a new level, though the name
        // and the drawing are still renewed.
        const double was = aiMeterGeometry(spent_, cap_, warnAt_, 100).fill;
        spent_ = spent;
        cap_ = cap;
        warnAt_ = warnAt;
        setAccessibleName(qt(Copy::AI::spentOfCap(spent, cap)));
        if (aiMeterGeometry(spent_, cap_, warnAt_, 100).fill != was) AccessibleActions::levelChanged(*this);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double width = this->width();
        // The track is 6 high and starts at 3, leaving 3 free above and below it in the widget's
        // height of 12. The warning mark uses the full 12 and so stands out on both sides.
        const QRectF track(0, 3, width, 6);
        painter.setPen(Qt::NoPen);
        // The raised fill matches the card's white in light; the band fill keeps the track visible.
        painter.setBrush(resolve(Tokens::Palette::sunken, *this));
        painter.drawRoundedRect(track, 3, 3);
        const AIMeterGeometry geometry = aiMeterGeometry(spent_, cap_, warnAt_, width);
        // Skipped when nothing is filled, so no rounded sliver is drawn at the left end.
        if (geometry.fill > 0) {
            painter.setBrush(resolve(geometry.atCap ? Tokens::Palette::attention : Tokens::Palette::text1, *this));
            painter.drawRoundedRect(QRectF(0, 3, geometry.fill, 6), 3, 3);
        }
        // The mark is optional; with none in the geometry, just the track and fill are drawn.
        if (geometry.mark) {
            painter.setBrush(resolve(Tokens::Palette::attention, *this));
            painter.drawRoundedRect(QRectF(*geometry.mark, 0, 2, 12), 1, 1);
        }
    }

private:
    double spent_ = 0;
    double cap_ = 0;
    std::optional<double> warnAt_;
};

// ai_ is left null here, unlike in the provider and projects sections. That null is how setAI()
// knows its first call, and save() and refresh() both allow for it.
CapSection::CapSection(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("aiCapSection"));
    auto* panel = new PanelSection(std::string(Copy::AI::monthlyCap), std::string(Copy::AI::atTheCap), nullptr, this);
    aiAddSection(*this, panel);
    auto* capRow = new PanelRow(true, 10, std::nullopt);
    capRow->items()->addWidget(rowLabel(Copy::AI::stopJobsAt, capRow));
    QWidget* frame = aiField(field_, "aiCapField", Copy::AI::monthlyCap, "$50.00", false, QFont::Normal, capRow,
                             [this] { save(); });
    frame->setFixedWidth(96);
    // refresh() uses save_, which is created a few lines below, so the field must stay empty until
    // then.
    connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });
    capRow->items()->addWidget(frame);
    capRow->items()->addWidget(aiText(Copy::AI::aMonth, 13, Tokens::Palette::text2, capRow));
    capRow->items()->addStretch(1);
    save_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, capRow);
    save_->setObjectName(QStringLiteral("aiCapSave"));
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    capRow->items()->addWidget(save_);
    panel->card()->addRow(capRow);

    auto* usageRow = new PanelRow(false, 12, std::nullopt);
    auto* usage = new QVBoxLayout;
    usage->setSpacing(8);
    meter_ = new AIMeter(usageRow);
    meter_->setObjectName(QStringLiteral("aiMeter"));
    usage->addWidget(meter_);
    auto* line = new QHBoxLayout;
    spent_ = aiText({}, 12, Tokens::Palette::text2, usageRow);
    spent_->setObjectName(QStringLiteral("aiSpentLine"));
    line->addWidget(spent_);
    line->addStretch(1);
    warn_ = aiText({}, 12, Tokens::Palette::text3, usageRow);
    line->addWidget(warn_);
    usage->addLayout(line);
    usageRow->items()->addLayout(usage, 1);
    panel->card()->addRow(usageRow);
}

CapSection::~CapSection() = default;

std::string CapSection::capText() const { return field_->text().toStdString(); }

void CapSection::setCapText(const std::string& text) { field_->setText(qt(text)); }

void CapSection::setAI(const CompanyAI& ai)
{
    // The first display, and every later change of the stored cap, rewrites what was typed.
    const bool rewrite = !ai_ || ai_->monthlyCapUSD != ai.monthlyCapUSD;
    // Stored before the field is rewritten, because setText() emits textChanged and the refresh()
    // that follows compares the text with ai_. With the old value there, the field would count as
    // changed for a moment.
    ai_ = std::make_unique<CompanyAI>(ai);
    // Runs only when the stored cap differs. With a cap of 50 stored and 80 typed but not saved,
    // new data that still says 50 leaves the typed 80 alone. No stored cap is shown as zero
    // dollars.
    if (rewrite) field_->setText(qt(Copy::AI::dollars(ai.monthlyCapUSD.value_or(0))));
    meter_->set(ai.month.spentUSD, ai.monthlyCapUSD.value_or(0), ai.month.warnAtUSD);
    spent_->setText(qt(Copy::AI::spentResets(ai.month.spentUSD, ai.month.resetsAt, Copy::AI::usageCalendar())));
    warn_->setVisible(ai.month.warnAtUSD.has_value());
    if (ai.month.warnAtUSD) warn_->setText(qt(Copy::AI::warnAt(*ai.month.warnAtUSD)));
    refresh();
}

void CapSection::save()
{
    const auto amount = capAmount(capText());
    // Return in the field can call this while the button is hidden or busy, so it turns away text
    // that is no amount, a cap equal to the stored one, and a second send during a save.
    if (!amount || !ai_ || !capIsChanged(capText(), ai_->monthlyCapUSD) || saving_ || !model_) return;
    saving_ = true;
    refresh();
    CompanyAIChange change;
    change.monthlyCapUSD = *amount;
    aiSendChange(*this, model_, std::move(change), &CapSection::finishSaving);
}

// The typed text is left as it is. After a refusal it still differs from the stored cap, so the
// button stays and the save can be tried again; after a success the next setAI() brings the new
// cap.
void CapSection::finishSaving(bool)
{
    saving_ = false;
    refresh();
}

void CapSection::refresh()
{
    // Before the first setAI() there is no stored cap, and the text is compared with an empty
    // optional.
    const std::optional<double> stored = ai_ ? ai_->monthlyCapUSD : std::nullopt;
    const bool changed = capIsChanged(capText(), stored);
    // The cap written back as saved takes "Save" from under the keyboard: it stays in the field,
    // where Qt would throw it on down the pane.
    if (!changed) handOnFocus(*save_, {field_});
    save_->setVisible(changed);
    save_->setText(qt(saving_ ? Copy::Company::saving : Copy::Company::save));
    // An unreadable amount still counts to capIsChanged() on its own terms; whether it can be sent
    // is passed here separately, from capAmount().
    setBusy(*save_, saving_, capAmount(capText()).has_value());
}

// ---- Recent jobs

JobsSection::JobsSection(std::shared_ptr<const platform::WallClock> clock, QWidget* parent)
    : QWidget(parent), clock_(std::move(clock))
{
    setObjectName(QStringLiteral("aiJobsSection"));
    auto* panel = new PanelSection(std::string(Copy::AI::recentJobs), std::nullopt,
                                   aiText(Copy::AI::jobsInWorkHistory, 12, Tokens::Palette::text3, nullptr), this);
    card_ = panel->card();
    aiAddSection(*this, panel);
}

void JobsSection::setAI(const CompanyAI& ai)
{
    // Made on the first call and kept, so later calls update the rows already in the card.
    if (!keyed_) keyed_ = new KeyedRows(*card_->rows());
    // Filled before setRows(), because both callbacks read the faces from this member by index.
    rows_.clear();
    // One instant is read for the whole list, so all rows measure their time from the same moment.
    // Without a clock it is a default-made Instant.
    const platform::Instant now = clock_ ? clock_->now() : platform::Instant{};
    for (const AIJob& job : ai.allJobs()) rows_.push_back(aiJobRowFace(job, now));
    // The note stands in the list's place while there are no jobs; a job may be listed twice.
    std::vector<RowKey> keys;
    if (rows_.empty()) keys.emplace_back(std::string("noJobsYet"));
    for (const auto& row : rows_) keys.emplace_back(row.id);
    // Makes repeated job ids into separate keys in the same order, so key i still belongs to
    // rows_[i].
    keys = distinctRowKeys(keys);
    keyed_->setRows(
        keys,
        [this](const RowKey&, std::size_t index) -> QWidget* {
            // Must come before rows_[index]: for the note the list has one key while rows_ is
            // empty.
            if (rows_.empty()) {
                auto* row = new PanelRow(true, 14, std::nullopt, card_);
                row->items()->addWidget(aiWrapping(Copy::AI::noJobsYet, 12.5, Tokens::Palette::text3, row), 1);
                return row;
            }
            const AIJobRowFace& face = rows_[index];
            auto* row = new PanelRow(index == 0, 11, std::nullopt, card_);
            ThemedLabel* time = aiText(face.time, 11, Tokens::Palette::text3, row, QFont::Normal, FontDesign::monospaced);
            time->setObjectName(QStringLiteral("aiJobTime"));
            time->setFixedWidth(64);
            row->items()->addWidget(time, 0, Qt::AlignTop);
            QVBoxLayout* lines = aiLines(row->items(), 1);
            lines->addWidget(
                aiWrapping(face.title, 13, face.succeeded ? Tokens::Palette::text1 : Tokens::Palette::text2, row));
            lines->addWidget(aiWrapping(face.detail, 12, Tokens::Palette::text3, row));
            row->items()->addSpacing(8);
            ThemedLabel* cost = aiText(face.cost, 12, face.skipped ? Tokens::Palette::text3 : Tokens::Palette::text1,
                                       row, QFont::Normal, FontDesign::monospaced);
            cost->setFixedWidth(56);
            cost->setAlignment(Qt::AlignRight | Qt::AlignTop);
            row->items()->addWidget(cost, 0, Qt::AlignTop);
            // Remembers what this widget shows, for the update callback to compare with the next
            // data.
            jobFaces_[row] = face;
            return row;
        },
        // The time a job shows moves on with the clock; a job that changed otherwise is drawn again.
        [this](const RowKey&, QWidget& row, std::size_t index) {
            // The note has fixed words, so a kept one needs no update.
            if (rows_.empty()) return true;
            auto& panel = static_cast<PanelRow&>(row);
            const auto shown = jobFaces_.find(&row);
            AIJobRowFace now = rows_[index];
            // Without a remembered face there is nothing to compare with, and false has the row
            // made again.
            if (shown == jobFaces_.end()) return false;
            // Borrowing the shown time makes the comparison cover everything except the time. A
            // job whose clock text alone moved on is updated in place; a new title, detail or cost
            // leads to a new row.
            now.time = shown->second.time;
            if (!(now == shown->second)) return false;
            row.findChild<ThemedLabel*>(QStringLiteral("aiJobTime"))->setText(qt(rows_[index].time));
            shown->second.time = rows_[index].time;
            // A newer job on top moves the former first row from 0 to 1, so a kept row must be
            // told whether it still comes first.
            panel.setFirst(index == 0);
            return true;
        });
}

// ---- Set-up card

SetUpCard::SetUpCard(AppModel& model, const CompanyRef& company, QWidget* parent)
    : QWidget(parent), model_(&model), ai_(std::make_unique<CompanyAI>())
{
    setObjectName(QStringLiteral("aiSetUpCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* card = new PanelCard(this);
    column->addWidget(card);

    // A local is enough: the line depends only on the company's name and is written once.
    ThemedLabel* oneKey = nullptr;
    card->addRow(aiProviderRow(oneKey, std::string(Copy::AI::keyNotSet), "circle.dashed", Tone::neutral));
    oneKey->setText(qt(Copy::AI::oneKeyForAll(company.name)));

    auto* keyRow = new PanelRow(false, 10, std::nullopt);
    ThemedLabel* keyTitle = rowLabel(Copy::AI::apiKey, keyRow);
    keyRow->items()->addWidget(keyTitle);
    keyRow->items()->addWidget(aiField(keyField_, "aiSetUpKey", Copy::AI::apiKey, Copy::AI::keyPlaceholder, true,
                                       QFont::Medium, keyRow, [this] { submit(); }),
                               1);
    nameByTitle(*keyTitle, *keyField_);
    connect(keyField_, &QLineEdit::textChanged, this, [this] { refresh(); });
    card->addRow(keyRow);

    auto* modelRow = new PanelRow(false, 10, std::nullopt);
    modelRow->items()->addWidget(rowLabel(Copy::AI::model, modelRow));
    // Kept for setAI(), which inserts the picker once the offered models are known.
    modelItems_ = modelRow->items();
    description_ = aiText({}, 12, Tokens::Palette::text3, modelRow);
    description_->setObjectName(QStringLiteral("aiSetUpDescription"));
    modelRow->items()->addWidget(description_);
    modelRow->items()->addStretch(1);
    card->addRow(modelRow);

    auto* capRow = new PanelRow(false, 10, std::nullopt);
    ThemedLabel* capTitle = rowLabel(Copy::AI::monthlyCap, capRow);
    capRow->items()->addWidget(capTitle);
    QWidget* frame = aiField(capField_, "aiSetUpCap", Copy::AI::monthlyCap, "$50.00", false, QFont::Normal, capRow,
                             [this] { submit(); });
    nameByTitle(*capTitle, *capField_);
    frame->setFixedWidth(96);
    // Set before textChanged is connected. The other way round, this text would run refresh()
    // while submit_ is not yet made.
    capField_->setText(qt(Copy::AI::dollars(Copy::AI::suggestedMonthlyCap)));
    connect(capField_, &QLineEdit::textChanged, this, [this] { refresh(); });
    capRow->items()->addWidget(frame);
    capRow->items()->addWidget(aiWrapping(Copy::AI::capRequired, 12, Tokens::Palette::text3, capRow), 1);
    card->addRow(capRow);

    auto* actionRow = new PanelRow(false, 12, std::nullopt);
    actionRow->items()->addWidget(aiWrapping(Copy::AI::testCallNote, 12, Tokens::Palette::text3, actionRow), 1);
    actionRow->items()->addSpacing(12);
    submit_ = new StyledButton(PrimaryButtonStyle{ControlSize::small, false}, actionRow);
    submit_->setObjectName(QStringLiteral("aiSetUpSubmit"));
    // The pane's default button: Return presses it wherever the keyboard is in the window.
    makeDefaultAction(*submit_);
    connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
    actionRow->items()->addWidget(submit_);
    card->addRow(actionRow);
    // The first refresh, possible only now that the description and the button both exist.
    refresh();
}

SetUpCard::~SetUpCard() = default;

std::string SetUpCard::key() const { return keyField_->text().toStdString(); }
void SetUpCard::setKey(const std::string& key) { keyField_->setText(qt(key)); }
std::string SetUpCard::capText() const { return capField_->text().toStdString(); }
void SetUpCard::setCapText(const std::string& text) { capField_->setText(qt(text)); }

void SetUpCard::setAI(const CompanyAI& ai)
{
    *ai_ = ai;
    // The description's parent is the model row, so the picker becomes a child of the row whose
    // layout it joins.
    picker_ = aiPlacePicker(picker_, ai, modelItems_, 1, description_->parentWidget(),
                            [this](std::string id) { chooseModel(id); });
    // The first offered model is chosen only while nothing has been. Later data therefore doesn't
    // overwrite the user's pick.
    if (chosenModel_.empty() && !ai.models.empty()) chosenModel_ = ai.models.front().id;
    refresh();
}

// The choice is only remembered here and goes out with submit(), unlike ProviderSection, which
// sends a pick at once.
void SetUpCard::chooseModel(const std::string& id)
{
    chosenModel_ = id;
    refresh();
}

// The key must be given, the cap must read as an amount, and no check may be running.
bool SetUpCard::canSubmit() const { return aiKeyGiven(key()) && capAmount(capText()).has_value() && !saving_; }

void SetUpCard::submit()
{
    // Reached from the button and from Return in either field, so it tests everything itself
    // instead of relying on the button's state.
    if (!canSubmit() || !model_) return;
    const auto amount = capAmount(capText());
    const auto sent = aiKeyToSend(key());
    // Both optionals are tested again because they are dereferenced below, and canSubmit() judges
    // the key by aiKeyGiven() rather than by this result.
    if (!amount || !sent) return;
    saving_ = true;
    refresh();
    CompanyAIChange change;
    change.apiKey = *sent;
    // If no models have been offered yet, the change goes out without a model.
    if (!chosenModel_.empty()) change.model = chosenModel_;
    change.monthlyCapUSD = *amount;
    aiSendChange(*this, model_, std::move(change), &SetUpCard::finishSaving);
}

void SetUpCard::finishSaving(bool succeeded)
{
    saving_ = false;
    // An accepted key has no reason to stay in the field. After a failure it is kept, along with
    // the cap, so the user can correct and resend it. saving_ is already false when clear() runs
    // refresh().
    if (succeeded) keyField_->clear();
    refresh();
}

void SetUpCard::refresh()
{
    if (picker_) picker_->setChosen(aiModelIndex(*ai_, chosenModel_));
    description_->setText(qt(Copy::AI::modelOptions(chosenModel_)));
    submit_->setText(qt(saving_ ? Copy::AI::checking : Copy::AI::checkAndSave));
    // Checking, it waits for the answer, keeping the keyboard that pressed it.
    setBusy(*submit_, saving_, aiKeyGiven(key()) && capAmount(capText()).has_value());
}

// The dashed box that stands for the sections while no key works. Only its second line depends on
// data, so that label alone is kept.
Folded::Folded(std::int64_t projects, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiFolded"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(new SymbolView("circle.dashed", 15, Tokens::Palette::text3, this), 0, Qt::AlignVCenter);
    QVBoxLayout* lines = aiLines(row, 1);
    lines->addWidget(aiWrapping(Copy::AI::emptyUntilKeyWorks, 13, Tokens::Palette::text2, this));
    projects_ = aiWrapping(Copy::AI::newProjectsNote(projects), 12, Tokens::Palette::text3, this);
    lines->addWidget(projects_);
}

// Rewrites the note in place, so the box need not be built again when the number changes.
void Folded::setProjects(std::int64_t projects)
{
    projects_->setText(qt(Copy::AI::newProjectsNote(projects)));
}

void Folded::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(resolve(Tokens::Palette::line, *this), 1);
    // Qt counts dash lengths in pen widths, so with a pen of 1 this is 4 drawn and 3 left open.
    pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so the half-unit inset keeps the whole stroke inside the
    // widget and on pixel rows. A path radius of 9.5 plus half the pen gives an outer corner of
    // 10.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

} // namespace kestrove::app
