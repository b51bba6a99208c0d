/*
 * Builds and runs the form that creates a Project. Edits go through the setters into fields_, the
 * single record of the form; the rules for key, colour and readiness live in NewProjectSheetModel,
 * and refresh() then brings the widgets into line with fields_. Pressing the button takes a
 * snapshot of fields_ and spawns Flows::create, a coroutine that holds the sheet and the model
 * weakly and checks them again after it has waited. It creates the Project through the model,
 * opens it, and links the chosen folder last.
 */
#include "Kestrove/Setup/NewProjectSheet.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "Kestrove/Setup/RouteColourPicker.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Copy/CopySetupSheets.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>


namespace kestrove::app {

namespace P = Tokens::Palette;
namespace NewProjectWords = Copy::NewProject;

namespace {

constexpr int sheetPadding = 24;
constexpr int keyWidth = 110;

// The layout is made without a parent, so the caller must add it to another layout, which then
// owns it. Margins are zero because the sheet's own column already sets the outer padding.
QVBoxLayout* sectionColumn(int spacing)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Takes its arguments by value, so the coroutine frame keeps the store, the changes and the result
// box alive while the server answers. The result goes into the box because AppModel::perform
// reports back only success or failure.
Task<void> newProjectCreateInto(std::shared_ptr<WorkspaceStore> store, ProjectChanges changes,
                                std::shared_ptr<std::optional<ProjectDetail>> created)
{
    *created = co_await store->createProject(std::move(changes));
}

} // namespace

// Runs the creation as a model operation and hands back what it left in the shared box. An empty
// result has three causes: the model is gone, it has no store, or perform reported a failure.
Task<std::optional<ProjectDetail>> createProjectQuietly(QPointer<AppModel> model, ProjectChanges changes)
{
    // Shared between this coroutine and the operation: the operation fills it, and it is read only
    // after perform has succeeded.
    auto created = std::make_shared<std::optional<ProjectDetail>>();
    if (!model || !model->store()) co_return std::nullopt;
    // Made apart from the co_await: GCC 12 destroys a capturing lambda inside one twice.
    AppModel::Operation operation = [store = model->store(), changes = std::move(changes), created] {
        // The captures are const in this lambda, so `changes` is copied for the call and not
        // moved; the operation still holds them in full afterwards.
        return newProjectCreateInto(store, changes, created);
    };
    const bool succeeded = co_await model->perform(std::nullopt, std::move(operation));
    if (!succeeded) co_return std::nullopt;
    co_return std::move(*created);
}

// Nested in the sheet so that its coroutine can reach the private fields_ and refresh(), while the
// header needs only the declaration.
struct NewProjectSheet::Flows {
    // Not tied to the sheet: closing it while the server answers still opens the new Project.
    static Task<void> create(QPointer<NewProjectSheet> sheet, QPointer<AppModel> model, ProjectChanges changes,
                             std::optional<RepositoryFolder> link)
    {
        // Sheet and model can both be destroyed during this wait, which is why they come as
        // QPointers and are tested below before use.
        auto created = co_await createProjectQuietly(model, std::move(changes));
        if (sheet) {
            // Cleared after a failure as well as a success. On failure the sheet stays open with
            // everything typed, and the button can be pressed again.
            sheet->fields_.creating = false;
            sheet->refresh();
        }
        // Nothing is awaited between this test and the linking of the folder, so one test of the
        // model serves the calls in between.
        if (!model || !created) co_return;
        const ProjectDetail project = std::move(*created);
        model->showToast(NewProjectWords::createdToast(project.name), Tone::positive, std::string("checkmark.circle"));
        // Only a sheet still on screen is accepted; one already dismissed keeps the result it was
        // closed with.
        if (sheet && sheet->isVisible()) sheet->accept();
        model->revealProject(project.id);
        // The map is copied, changed for this one Project and handed back whole, so the modes of
        // the other Projects stay as they were. This comes before navigate, so the overview is
        // already chosen when the Project opens.
        auto modes = model->projectModes();
        modes[project.id] = ProjectMode::overview;
        model->setProjectModes(std::move(modes));
        auto focus = model->boardFocus();
        // Written back only when there was an entry to remove, which spares the model a change
        // that changes nothing.
        if (focus.erase(project.id) > 0) model->setBoardFocus(std::move(focus));
        model->navigate(Destination::project(project.id));
        if (!link) co_return;
        // Linking comes last because it needs the created Project. If it yields a message, that is
        // shown as an error, but the Project exists and stays open. The model is tested once more,
        // since this is a second wait.
        const auto message = co_await linkRepositoryFolder(model, project, std::move(*link));
        if (message && model) model->showToast(*message, Tone::error, std::string("exclamationmark.octagon"));
    }
};

// Lays the sheet out from top to bottom, then fills it with a first refresh(). The model is kept
// by reference and must outlive the sheet. The route colour is still the default here; showEvent
// picks the suggested one.
NewProjectSheet::NewProjectSheet(AppModel& model, std::optional<std::int64_t> category, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setObjectName(QStringLiteral("newProjectSheet"));
    setWindowModality(Qt::WindowModal);
    fields_.category = category;
    const auto& store = model.store();
    // Without a store this is an empty optional, and the heading is then built with an empty
    // company name.
    const auto& company = store ? store->currentCompany() : std::nullopt;
    const std::string heading = NewProjectWords::sheetTitle(company ? company->name : std::string());
    setWindowTitle(qt(heading));

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    column_->setSpacing(18);
    // Keeps the layout from imposing its own size limits on the dialog, since SheetHeight governs
    // the height.
    column_->setSizeConstraint(QLayout::SetNoConstraint);
    // 560 points wide and as tall as what it shows; a change of the tiles or a field plays with its height.
    height_ = new SheetHeight(*this, sheetWidth);

    // 1. Title block.
    auto* titleBlock = sectionColumn(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    dot_ = new RouteDot(fields_.route, 9, this);
    dot_->setObjectName(QStringLiteral("routeDot"));
    titleRow->addWidget(dot_, 0, Qt::AlignVCenter);
    title_ = sheetLabel(heading, "title", brandFont(BrandFace::bold, 20), P::text1, this);
    // A long company name is cut short within the row instead of pushing the sheet wider.
    title_->setElided(true);
    titleRow->addWidget(title_, 1);
    titleBlock->addLayout(titleRow);
    titleBlock->addWidget(sheetLabel(NewProjectWords::privacyNote, "privacyNote", systemFont(12), P::text2, this, true));
    column_->addLayout(titleBlock);

    // 2-3. Fields with the key hint under them.
    auto* fieldsBlock = sectionColumn(18 - 8);
    auto* fieldsRow = new QHBoxLayout;
    fieldsRow->setSpacing(14);
    KestroveTextField::Options nameOptions;
    nameOptions.title = qt(NewProjectWords::nameField);
    nameOptions.prompt = qt(Copy::Setup::FirstProject::namePlaceholder);
    nameOptions.autofocus = true;
    name_ = new KestroveTextField(nameOptions, this);
    name_->setObjectName(QStringLiteral("name"));
    connect(name_, &KestroveTextField::textEdited, this, &NewProjectSheet::setName);
    fieldsRow->addWidget(name_, 1, Qt::AlignTop);
    KestroveTextField::Options keyOptions;
    keyOptions.title = qt(NewProjectWords::keyField);
    key_ = new KestroveTextField(keyOptions, this);
    key_->setObjectName(QStringLiteral("key"));
    // The key has a fixed width and no stretch, so the name field takes the rest of the row.
    key_->setFixedWidth(keyWidth);
    connect(key_, &KestroveTextField::textEdited, this, &NewProjectSheet::setKey);
    fieldsRow->addWidget(key_, 0, Qt::AlignTop);
    fieldsBlock->addLayout(fieldsRow);
    auto* hint = new QHBoxLayout;
    hint->setSpacing(5);
    infoSymbol_ = new SymbolView("info.circle", 11.5, P::text3, this);
    warningSymbol_ = new SymbolView("exclamationmark.circle", 11.5, P::attention, this);
    // Both symbols sit in the row from the start; showFields() makes exactly one of them visible,
    // depending on whether the key breaks the rule.
    for (auto* symbol : {infoSymbol_, warningSymbol_}) hint->addWidget(symbol, 0, Qt::AlignVCenter);
    keyHint_ = sheetLabel(NewProjectWords::keyRule, "keyHint", systemFont(11.5), P::text3, this, true);
    hint->addWidget(keyHint_, 1);
    fieldsBlock->addLayout(hint);
    column_->addLayout(fieldsBlock);

    // 4. Route colour.
    auto* route = sectionColumn(8);
    auto* routeTitle = sheetLabel(Copy::Setup::FirstProject::routeColour, "routeLabel", systemFont(11, QFont::Medium),
                                  P::text2, this);
    route->addWidget(routeTitle);
    picker_ = new RouteColourPicker(fields_.route, this);
    nameByTitle(*routeTitle, *picker_);
    // A press in the picker arrives here after the picker has updated itself, so setRoute only has
    // to record the colour and recolour the dot.
    picker_->setOnChange([this](RouteColour colour) { setRoute(colour); });
    route->addWidget(picker_);
    route->addWidget(sheetLabel(NewProjectWords::colourDetail, "routeDetail", systemFont(11.5), P::text3, this, true));
    column_->addLayout(route);

    // 5. The rule above where the work happens.
    column_->addWidget(new Hairline(this));

    // 6. Where the work happens; the only place the choice and the folder change.
    tiles_ = new WorkPlaceTiles(std::string(), std::string(), this);
    tiles_->setObjectName(QStringLiteral("workPlaceTiles"));
    tiles_->setOnChange([this] {
        // Choice and folder are copied together, so that fields_ never pairs a new choice with the
        // folder of an earlier one.
        fields_.workChoice = tiles_->choice();
        fields_.folder = tiles_->folder();
        refresh();
    });
    column_->addWidget(tiles_);

    // 7. Category, for those who may file Projects.
    if (store && model.canEditCategories() && !store->categories().empty()) {
        auto* categories = sectionColumn(8);
        auto* categoryTitle =
            sheetLabel(NewProjectWords::category, "categoryLabel", systemFont(11, QFont::Medium), P::text2, this);
        categories->addWidget(categoryTitle);
        categoryPicker_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, this);
        categoryPicker_->setObjectName(QStringLiteral("categoryPicker"));
        categoryPicker_->setAccessibleName(qt(NewProjectWords::category));
        // Named by its title, heard once; the category it shows is its value.
        readAsPicker(*categoryPicker_);
        nameByTitle(*categoryTitle, *categoryPicker_);
        categoryPicker_->setTrailingSymbol("chevron.up.chevron.down");
        // In a QDialog an auto-default button can be pressed by Return; opening the category menu
        // is not what Return should do here.
        categoryPicker_->setAutoDefault(false);
        connect(categoryPicker_, &QAbstractButton::clicked, this, &NewProjectSheet::showCategoryMenu);
        categories->addWidget(categoryPicker_, 0, Qt::AlignLeft);
        column_->addLayout(categories);
    }

    // 8. Brief.
    KestroveTextField::Options briefOptions;
    briefOptions.title = qt(NewProjectWords::briefField);
    briefOptions.prompt = qt(NewProjectWords::briefDetail);
    briefOptions.axis = FieldAxis::vertical;
    brief_ = new KestroveTextField(briefOptions, this);
    brief_->setObjectName(QStringLiteral("brief"));
    // The text is kept untrimmed, and no refresh follows, because neither showFields() nor
    // canCreateProject() reads the Brief.
    connect(brief_, &KestroveTextField::textEdited, this,
            [this](const QString& text) { fields_.brief = text.toStdString(); });
    column_->addWidget(brief_);

    // 9. Footer.
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addWidget(sheetLabel(Copy::WorkPlace::skipNote, "skipNote", systemFont(12), P::text3, this), 0,
                      Qt::AlignVCenter);
    footer->addStretch(1);
    cancel_ = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(NewProjectWords::cancel));
    footer->addWidget(cancel_, 0, Qt::AlignVCenter);
    create_ = sheetActionButton(*this, "create");
    // Cancel beside it stays put as "Create Project" turns into "Creating Project" and back.
    keepWidestWordsWidth(*create_, {NewProjectWords::create, NewProjectWords::creating});
    connect(create_, &QAbstractButton::clicked, this, &NewProjectSheet::create);
    footer->addWidget(create_, 0, Qt::AlignVCenter);
    column_->addLayout(footer);

    // Has to come last: showFields() uses the key field, both symbols, the hint and the create
    // button without testing them for null.
    refresh();
}

NewProjectSheet::~NewProjectSheet() = default;

// Suggests a route colour at the first showing only, so hiding the sheet and showing it again
// keeps the person's choice. A colour set before that first showing is replaced by the suggestion.
void NewProjectSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    const auto& store = model_.store();
    // Without a store the list is empty, no colour counts as used, and the first of the palette is
    // suggested.
    setRoute(suggestedRoute(store ? std::span<const ProjectSummary>(store->projects()) : std::span<const ProjectSummary>()));
}

std::string NewProjectSheet::keyHintSymbol() const
{
    // isVisibleTo tells what would show if the sheet were open, so the answer also holds before
    // the sheet appears, when isVisible would be false for both symbols.
    return warningSymbol_->isVisibleTo(this) ? warningSymbol_->name() : infoSymbol_->name();
}

// Serves typing and calls from code alike. The key may change along with the name, so the tiles
// are told only after changeName has settled both.
void NewProjectSheet::setName(const QString& name)
{
    changeName(fields_, name.toStdString());
    // When the change came from typing, the field already holds this text and is left alone, which
    // keeps the caret where it is.
    if (name_->text() != name) name_->setText(name);
    tiles_->setProject(platform::trimmed(fields_.name), fields_.key);
    refresh();
}

// Stores the cleaned key, which refresh() then writes back into the field. If nothing is left
// after cleaning, the key stays empty until the next change of the name suggests one.
void NewProjectSheet::setKey(const QString& typed)
{
    writeKey(fields_, typed.toStdString());
    tiles_->setProject(platform::trimmed(fields_.name), fields_.key);
    refresh();
}

// Needs no refresh(), as showFields() does not touch the colour. The comparison skips the picker
// when the change came from it; setSelection does not report back, so the two cannot call each
// other in a loop.
void NewProjectSheet::setRoute(RouteColour route)
{
    fields_.route = route;
    if (picker_->selection() != route) picker_->setSelection(route);
    dot_->setRoute(route);
}

void NewProjectSheet::setCategory(std::optional<std::int64_t> category)
{
    fields_.category = category;
    refresh();
}

// The test also stops a second press: the first one sets `creating`, and canCreateProject refuses
// while that is set.
void NewProjectSheet::create()
{
    if (!canCreateProject(fields_)) return;
    // What is sent is read now; edits made while it is in flight are not.
    ProjectChanges changes = newProjectChanges(fields_);
    // Set before the task is spawned, so that the reset in Flows::create comes after it, however
    // soon the task runs.
    fields_.creating = true;
    refresh();
    // The folder is read from fields_ at this moment too, so a folder chosen while the server
    // answers is not the one linked.
    spawn(model_.executor(), Flows::create(QPointer<NewProjectSheet>(this), QPointer<AppModel>(&model_),
                                           std::move(changes), folderToLink(fields_)));
}

// Looks the name up on every call, so a renamed category shows its new name at the next refresh.
// No category, no store and an id the store does not list all read as uncategorised.
std::string NewProjectSheet::categoryLabel() const
{
    if (const auto& store = model_.store(); store && fields_.category)
        for (const auto& category : store->categories())
            if (category.id == *fields_.category) return category.name;
    return std::string(Copy::Categories::uncategorised);
}

// Builds the menu afresh for each press, so it lists the categories the store has now. The menu
// deletes itself on closing, and none pile up under the sheet.
void NewProjectSheet::showCategoryMenu()
{
    const auto& store = model_.store();
    // The store was there when the picker was made, but it is read again now and may be gone.
    if (!store) return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("categoryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const std::string& label, std::optional<std::int64_t> id) {
        auto* action = addLiteralMenuItem(*menu, qt(label));
        action->setCheckable(true);
        // Both sides are optionals: with no category chosen, nullopt equals nullopt and the
        // uncategorised entry is checked; with category 7 chosen, only the entry with id 7 is.
        action->setChecked(id == fields_.category);
        // The id is captured by value, because the entry is triggered long after the loop over the
        // categories has ended.
        connect(action, &QAction::triggered, this, [this, id] { setCategory(id); });
    };
    add(std::string(Copy::Categories::uncategorised), std::nullopt);
    for (const auto& category : store->categories()) add(category.name, category.id);
    // Opens at the lower left corner of the picker and returns at once; the choice arrives later
    // through the triggered signal.
    menu->popup(categoryPicker_->mapToGlobal(QPoint(0, categoryPicker_->height())));
}

// The setters that alter shown text or the button's state end here, so that the widgets change
// inside SheetHeight's change and the height can follow them.
void NewProjectSheet::refresh()
{
    height_->change([this] { showFields(); });
}

void NewProjectSheet::showFields()
{
    // The key field shows the key as kept: cleaned, or following the name.
    if (key_->text().toStdString() != fields_.key) key_->setText(qt(fields_.key));
    const bool warns = keyHintWarns(fields_.key);
    infoSymbol_->setVisible(!warns);
    warningSymbol_->setVisible(warns);
    // The eye sees the hint turn to a warning; the ear hears the rule as the key breaks it.
    describeRefusalByLine(*keyHint_, *key_->lineEdit(), warns);
    if (categoryPicker_) categoryPicker_->setText(qt(categoryLabel()));
    create_->setText(qt(fields_.creating ? NewProjectWords::creating : NewProjectWords::create));
    // Busy while the creation is out: pressed from the keyboard, it keeps the keyboard for another try.
    setBusy(*create_, fields_.creating, canCreateProject(fields_));
}

void NewProjectSheet::paintEvent(QPaintEvent*)
{
    // The colour is resolved at each paint, so a change of appearance shows with the next repaint.
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

} // namespace kestrove::app
