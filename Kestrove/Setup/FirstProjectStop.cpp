/*
 * Lets a person create their first Project during setup, with a card beside the form that previews
 * it. Edits are written to one fields record and then pass through refresh, which copies it out to
 * the hint, the buttons and the card. Creation runs as a coroutine that may outlive the page. What
 * turns the form into the created card is not the press but the Project itself: its id must be in
 * the setup record and the Project in the store. refresh compares that with what was last built,
 * then builds, hands over with motion, or only updates.
 */
#include "Kestrove/Setup/FirstProjectStop.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/ClientPortal/AfreshMotion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "Kestrove/Setup/NewProjectSheet.h"
#include "Kestrove/Setup/RouteColourPicker.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace firstProjectCopy = Copy::Setup::FirstProject;
namespace firstProjectPalette = Tokens::Palette;

constexpr std::string_view firstProjectBoardBlack = "#141414";
constexpr int firstProjectPreviewWidth = 300;

ThemedLabel* firstProjectLabel(const std::string& text, QFont font, ThemedColor colour, QWidget* parent,
                               bool wraps = true)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setWordWrap(wraps);
    return label;
}

QColor firstProjectRouteColour(RouteColour route)
{
    return toQColor(Tokens::Route::color(route));
}

// Four stops of the route joined by three bars, in the preview's route colour on the board's black.
class FirstProjectRouteLine final : public QWidget {
public:
    // Holds the preview by reference, so the preview must outlive this line; being made as the
    // preview's child ensures that.
    FirstProjectRouteLine(const BoardPreview& preview, QWidget* parent) : QWidget(parent), preview_(preview)
    {
        setFixedHeight(12);
        // Room for four 12-point stops and three bars of 8 points, 72 in all, so the bars cannot
        // shrink to nothing.
        setMinimumWidth(4 * 12 + 3 * 8);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at paint time rather than stored, so an update() is all it takes to follow a colour
        // that is still changing.
        const QColor colour = preview_.routeColour();
        const double stop = 12;
        // The bars share what the stops leave. At a width of 264 each is (264 - 48) / 3 = 72, so
        // the stops start at 0, 84, 168 and 252 and the last one ends exactly at the edge.
        const double bar = (width() - 4 * stop) / 3;
        for (int index = 0; index < 4; ++index) {
            const double left = index * (stop + bar);
            if (index > 0) painter.fillRect(QRectF(left - bar, 4, bar, 4), colour);
            painter.setPen(QPen(colour, 3));
            painter.setBrush(toQColor(RGBA(firstProjectBoardBlack, 1)));
            // The inset of 1.5 is half the pen's width of 3, which keeps the whole ring inside its
            // 12-point square.
            painter.drawEllipse(QRectF(left + 1.5, 1.5, stop - 3, stop - 3));
        }
    }

private:
    const BoardPreview& preview_;
};

// A 1-point line of white at 10 % along its top.
class FirstProjectRepositoryRow final : public QWidget {
public:
    explicit FirstProjectRepositoryRow(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), QColor(255, 255, 255, 26));
    }
};

} // namespace

// Needs both halves: an id in the setup record and a Project with that id in the list. While
// either is absent the answer is none, and the page stays on its form.
std::optional<ProjectSummary> firstProjectCreated(const std::optional<SetupProgress>& setup,
                                                  const std::vector<ProjectSummary>& projects)
{
    if (!setup || !setup->projectId) return std::nullopt;
    for (const auto& project : projects)
        if (project.id == *setup->projectId) return project;
    return std::nullopt;
}

// The name shown for the folder to link: its GitHub repository when it has one, otherwise the last
// part of its path, so a root of /work/atlas gives "atlas". None when there is no folder to link.
std::optional<std::string> firstProjectRepository(const NewProjectFields& fields)
{
    const auto folder = folderToLink(fields);
    if (!folder) return std::nullopt;
    if (folder->githubRepository) return folder->githubRepository;
    return folder->root.filename().string();
}

// A created Project takes over the name, key and colour, but the repository still comes from the
// fields and the lead from the caller in both cases.
BoardPreviewValues firstProjectPreview(const NewProjectFields& fields, const std::optional<ProjectSummary>& created,
                                       const std::string& leadName)
{
    BoardPreviewValues values;
    values.lead = leadName;
    values.repository = firstProjectRepository(fields);
    if (created) {
        values.name = created->name;
        values.key = created->key;
        values.route = created->routeColour;
        return values;
    }
    // Trimmed for the card only; the field keeps what was typed. A name of nothing but spaces
    // counts as empty and shows the field's title instead.
    const std::string name = platform::trimmed(fields.name);
    values.name = name.empty() ? std::string(firstProjectCopy::projectName) : name;
    // The dash is a sign for no key yet. showValues compares against the same character to leave
    // it out of the spoken name, so the two must change together.
    values.key = fields.key.empty() ? std::string("\u2013") : fields.key;
    values.route = fields.route;
    return values;
}

// Works on a copy without brief and category, since this form offers neither; the caller's fields
// stay as they were.
ProjectChanges firstProjectChanges(const NewProjectFields& fields)
{
    NewProjectFields plain = fields;
    plain.brief.clear();
    plain.category.reset();
    return newProjectChanges(plain);
}

// routeColour_ is computed from values_ after the argument has been moved into it, so values_ has
// to be declared before routeColour_ in the class: members are initialised in the order of
// declaration.
BoardPreview::BoardPreview(BoardPreviewValues values, QWidget* parent)
    : QWidget(parent), values_(std::move(values)), routeColour_(firstProjectRouteColour(values_.route))
{
    setObjectName(QStringLiteral("boardPreview"));
    forceAppearance(*this, Appearance::dark);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    // One element: its name says the card, its parts are not heard again.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);

    auto* title = new QHBoxLayout;
    title->setSpacing(10);
    bullet_ = new ProjectKeyBullet(values_.key, values_.route, 30, this);
    // The fill is set apart from the route because it follows the colour drawn now, which during a
    // change lies between two routes.
    bullet_->setFill(routeColour_);
    title->addWidget(bullet_, 0, Qt::AlignVCenter);
    QFont nameFont = brandFont("HaasGrotTextTrial-75Bold", 22);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.88);
    name_ = firstProjectLabel({}, nameFont, ThemedColor("#FFFFFF", 1), this, false);
    name_->setObjectName(QStringLiteral("boardPreviewName"));
    name_->setElided(true);
    title->addWidget(name_, 1);
    column->addLayout(title);
    routeLine_ = new FirstProjectRouteLine(*this, this);
    column->addWidget(routeLine_);
    status_ = firstProjectLabel({}, systemFont(12), firstProjectPalette::text2, this, false);
    status_->setObjectName(QStringLiteral("boardPreviewStatus"));
    column->addWidget(status_);

    repositoryRow_ = new FirstProjectRepositoryRow(this);
    auto* line = new QHBoxLayout(repositoryRow_);
    line->setContentsMargins(0, 12, 0, 0);
    line->setSpacing(6);
    line->addWidget(new SymbolView("folder", 11, firstProjectPalette::text2, repositoryRow_), 0, Qt::AlignVCenter);
    repository_ = firstProjectLabel({}, systemFont(12, QFont::Normal, FontDesign::monospaced),
                                    firstProjectPalette::text2, repositoryRow_, false);
    repository_->setObjectName(QStringLiteral("boardPreviewRepository"));
    repository_->setElided(true);
    line->addWidget(repository_, 1);
    column->addWidget(repositoryRow_);
    // Made once the layout is complete. The first values are then shown directly, not through it,
    // so the card does not open with a movement.
    motion_ = new LayoutMotion(*this);
    showValues();
}

void BoardPreview::setValues(BoardPreviewValues values)
{
    // refresh calls this after every edit, including those that leave the card as it was;
    // returning here keeps such calls from starting a colour change.
    if (values == values_) return;
    // Both comparisons need the old values, so they come before the assignment below, which also
    // empties the argument.
    const bool routeChanged = values.route != values_.route;
    // Only gaining or losing a repository changes the card's height. Going from one repository
    // name to another swaps the text in place.
    const bool lineChanged = values.repository.has_value() != values_.repository.has_value();
    values_ = std::move(values);
    // The line's room opens and closes on the curve of the folder's panel beside the card.
    if (lineChanged)
        motion_->play(Animation::brisk(), [this] { showValues(); });
    else
        showValues();
    if (!routeChanged) return;
    // From the colour drawn now, so a change during another one does not jump.
    const QColor from = routeColour_;
    const QColor to = firstProjectRouteColour(values_.route);
    // The animation can still deliver a step after the card is gone; the guard turns that step
    // into nothing.
    QPointer<BoardPreview> guarded(this);
    // Progress runs from 0, the colour drawn at the start, to 1, the new route's own colour.
    animateAfresh(routeChange_, *this, motion(Animation::brisk(), reducesMotion()), 0, 1,
                  [guarded, from, to](double progress) {
                      if (guarded) guarded->showRouteColour(mixedColour(from, to, progress));
                  });
}

// Jumps to the colour of the current route. The running change is removed first, or its next step
// would paint over the settled colour.
void BoardPreview::settleRoute()
{
    delete routeChange_;
    showRouteColour(firstProjectRouteColour(values_.route));
}

void BoardPreview::showRouteColour(const QColor& colour)
{
    // Stored before the repaint is asked for, because the route line reads it back through
    // routeColour() when it paints.
    routeColour_ = colour;
    if (bullet_) bullet_->setFill(colour);
    if (routeLine_) routeLine_->update();
}

// Writes values_ into the labels, the bullet's key and the spoken name. The drawn colour is left
// to showRouteColour, so it can move at its own pace.
void BoardPreview::showValues()
{
    bullet_->setKey(values_.key, values_.route);
    name_->setText(qt(values_.name));
    status_->setText(qt(firstProjectCopy::noTasksYet(values_.lead)));
    // A line that goes keeps its last words while its picture fades.
    if (values_.repository) repository_->setText(qt(*values_.repository));
    repositoryRow_->setVisible(values_.repository.has_value());
    // Heard in the order the card shows it, the key's bullet first; its "–" while no key is typed
    // stands for nothing and is not said.
    const bool keyTyped = !values_.key.empty() && values_.key != "\u2013";
    setAccessibleName(joinSpoken({keyTyped ? qt(values_.key) : QString(), qt(values_.name),
                                  qt(firstProjectCopy::noTasksYet(values_.lead)),
                                  values_.repository ? qt(*values_.repository) : QString()},
                                 QStringLiteral(", ")));
}

void BoardPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(card, toQColor(RGBA(firstProjectBoardBlack, 1)));
}

// Nested in the stop so that the coroutine can reach the stop's members. Either object may be
// destroyed while it is suspended, which is why both pointers are tested again after each wait.
struct FirstProjectStop::Flows {
    // Not tied to the page: a Project created after the person left is still remembered.
    static Task<void> create(QPointer<FirstProjectStop> stop, QPointer<AppModel> model, ProjectChanges changes,
                             std::optional<RepositoryFolder> link)
    {
        auto created = co_await createProjectQuietly(model, std::move(changes));
        // On failure no id is recorded and the fields are left alone apart from the creating flag,
        // so the form returns as typed and can be sent again.
        if (!model || !created) {
            if (stop) {
                stop->fields_.creating = false;
                stop->refresh();
            }
            co_return;
        }
        const ProjectDetail project = std::move(*created);
        std::optional<std::string> note;
        // A note from linking does not undo the Project or stop the steps below; it only travels
        // along to be shown and to shape the answer.
        if (link) note = co_await linkRepositoryFolder(model, project, std::move(*link));
        if (!model) co_return;
        // This is a copy, so the id takes effect only once setSetup hands it back. Until then
        // createdProject finds nothing, and the form stays up throughout the linking even if the
        // store already lists the Project.
        if (auto setup = model->setup()) {
            setup->projectId = project.id;
            model->setSetup(std::move(setup));
            model->saveSetup();
        }
        if (stop) {
            // The flag and the note are set before refresh, so that a handover started there can
            // place the note in the same motion.
            stop->fields_.creating = false;
            stop->repositoryNote_ = note;
            stop->refresh();
        }
        // The person may have moved on while the requests ran, and then the answer is not given.
        // The flag passed is false when linking left a note.
        if (model->setupStop() == SetupStop::firstProject)
            model->answerSetupStop(Copy::Agents::dotJoined(project.name, project.key), !note.has_value());
    }
};

FirstProjectStop::FirstProjectStop(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("firstProjectStop"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The list of Projects decides whether the created card stands, and the account supplies the
    // lead's name on it; other store changes do not touch this page.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::account) refresh();
    });
    // Nothing is built yet, so this first call goes through rebuild and creates the page.
    refresh();
}

FirstProjectStop::~FirstProjectStop() = default;

void FirstProjectStop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again each time a hidden page comes back; without this the suggestion
    // would overwrite the colour the person has chosen.
    if (shown_) return;
    shown_ = true;
    // The first colour no Project uses, once per showing of the page.
    const auto& store = model_.store();
    // With no store the suggestion is made from an empty list. setRoute reaches the card through
    // refresh, which may start an eased change, so settleRoute has to come after it.
    setRoute(suggestedRoute(store ? std::span<const ProjectSummary>(store->projects()) : std::span<const ProjectSummary>()));
    // The page opens on the suggested colour; only the person's own choices ease in.
    if (preview_) preview_->settleRoute();
}

bool FirstProjectStop::canCreate() const { return canCreateProject(fields_); }

// Looked up afresh on each call rather than remembered, so a Project that leaves the store is
// noticed at the next refresh.
std::optional<ProjectSummary> FirstProjectStop::createdProject() const
{
    const auto& store = model_.store();
    return store ? firstProjectCreated(model_.setup(), store->projects()) : std::nullopt;
}

void FirstProjectStop::setName(const QString& name)
{
    changeName(fields_, name.toStdString());
    // When the call comes from the field itself the texts already match and nothing is written
    // back; only a name set from code reaches the field here.
    if (name_ && name_->text() != name) name_->setText(name);
    // The tiles get the trimmed name while the record keeps the typed one, so a space between two
    // words is not lost during typing.
    if (tiles_) tiles_->setProject(platform::trimmed(fields_.name), fields_.key);
    refresh();
}

void FirstProjectStop::setKey(const QString& typed)
{
    // What ends up in the record can differ from the typed text; refresh then puts the record's
    // key back into the field.
    writeKey(fields_, typed.toStdString());
    if (tiles_) tiles_->setProject(platform::trimmed(fields_.name), fields_.key);
    refresh();
}

void FirstProjectStop::setRoute(RouteColour route)
{
    fields_.route = route;
    // The picker's own callback leads here too, and then the selections are equal, so the choice
    // is not sent back to it.
    if (picker_ && picker_->selection() != route) picker_->setSelection(route);
    refresh();
}

void FirstProjectStop::setWork(WorkPlaceChoice choice, std::optional<RepositoryFolder> folder)
{
    fields_.workChoice = choice;
    fields_.folder = std::move(folder);
    if (tiles_) {
        // Choice and folder are each pushed to the tiles only where they disagree with the record.
        if (!(tiles_->choice() == fields_.workChoice)) tiles_->setChoice(fields_.workChoice);
        if (tiles_->folder() != fields_.folder) tiles_->setFolder(fields_.folder);
    }
    refresh();
}

void FirstProjectStop::create()
{
    // Return in the name field and the button both come here, so the check stands here rather than
    // at each caller. A page that already has its Project does not make a second one.
    if (!canCreate() || createdProject()) return;
    ProjectChanges changes = firstProjectChanges(fields_);
    fields_.creating = true;
    refresh();
    // The changes and the folder are handed over by value, so typing during the request does not
    // alter what is sent. The page and the model go as guarded pointers, since the coroutine keeps
    // neither alive.
    spawn(model_.executor(), Flows::create(QPointer<FirstProjectStop>(this), QPointer<AppModel>(&model_),
                                           std::move(changes), folderToLink(fields_)));
}

// Builds the content from nothing for the state that holds now: on first use, and when a created
// Project is no longer found. The typed values live in fields_, not in the widgets, so the form
// comes back filled in.
void FirstProjectStop::rebuild()
{
    const auto created = createdProject();
    // refresh compares later states with these two to decide whether the structure still fits.
    builtCreated_ = created.has_value();
    built_ = true;
    const std::string statement =
        created ? firstProjectCopy::onTheBoard(created->name) : std::string(firstProjectCopy::subheading);
    if (!page_) {
        page_ = new SetupPage(model_, {SetupStop::firstProject, std::string(firstProjectCopy::heading), statement,
                                       std::nullopt},
                              this);
        layout()->addWidget(page_);
    } else {
        page_->clearContent();
        page_->setHeading(std::string(firstProjectCopy::heading), statement, std::nullopt);
    }
    // Null means that the part is not on the page; the setters, placeNote and placeButtons all
    // test for it. Without the reset they would reach for widgets of the previous build, and
    // placeButtons would make no button.
    form_ = nullptr;
    name_ = key_ = nullptr;
    keyHint_ = nullptr;
    picker_ = nullptr;
    tiles_ = nullptr;
    note_ = nullptr;
    skip_ = primary_ = nullptr;

    content_ = new QWidget(page_);
    content_->setObjectName(QStringLiteral("firstProjectContent"));
    page_->content()->addWidget(content_);
    contentMotion_ = new LayoutMotion(*content_);
    parts_ = new QVBoxLayout(content_);
    parts_->setContentsMargins(0, 0, 0, 0);
    parts_->setSpacing(0);
    parts_->addSpacing(40);
    row_ = new QHBoxLayout;
    row_->setSpacing(40);
    if (!created) {
        form_ = new QWidget(content_);
        form_->setObjectName(QStringLiteral("firstProjectForm"));
        auto* form = new QVBoxLayout(form_);
        form->setContentsMargins(0, 0, 0, 0);
        form->setSpacing(20);
        KestroveTextField::Options nameOptions;
        nameOptions.title = qt(firstProjectCopy::projectName);
        nameOptions.text = qt(fields_.name);
        nameOptions.prompt = qt(firstProjectCopy::namePlaceholder);
        nameOptions.autofocus = true;
        nameOptions.onSubmit = [this] { create(); };
        name_ = new KestroveTextField(nameOptions, form_);
        name_->setObjectName(QStringLiteral("firstProjectName"));
        connect(name_, &KestroveTextField::textEdited, this, &FirstProjectStop::setName);
        form->addWidget(name_);

        auto* keyBlock = new QVBoxLayout;
        keyBlock->setSpacing(6);
        auto* keyTitle = firstProjectLabel(std::string(firstProjectCopy::key), systemFont(11, QFont::Medium),
                                           firstProjectPalette::text2, form_);
        keyBlock->addWidget(keyTitle);
        auto* keyRow = new QHBoxLayout;
        keyRow->setSpacing(12);
        KestroveTextField::Options keyOptions;
        keyOptions.text = qt(fields_.key);
        key_ = new KestroveTextField(keyOptions, form_);
        key_->setObjectName(QStringLiteral("firstProjectKey"));
        key_->setFixedWidth(96);
        // The key's title is a label of its own, so it has to be tied to the field by hand; the
        // name field receives its title through its options.
        nameByTitle(*keyTitle, *key_->lineEdit());
        connect(key_, &KestroveTextField::textEdited, this, &FirstProjectStop::setKey);
        keyRow->addWidget(key_, 0, Qt::AlignTop);
        keyHint_ = firstProjectLabel(firstProjectCopy::keyHint(fields_.key), systemFont(12), firstProjectPalette::text3,
                                     form_);
        keyHint_->setObjectName(QStringLiteral("firstProjectKeyHint"));
        keyRow->addWidget(keyHint_, 1, Qt::AlignVCenter);
        keyBlock->addLayout(keyRow);
        form->addLayout(keyBlock);

        auto* routeBlock = new QVBoxLayout;
        routeBlock->setSpacing(8);
        auto* routeTitle = firstProjectLabel(std::string(firstProjectCopy::routeColour), systemFont(11, QFont::Medium),
                                             firstProjectPalette::text2, form_);
        routeBlock->addWidget(routeTitle);
        picker_ = new RouteColourPicker(fields_.route, form_);
        nameByTitle(*routeTitle, *picker_);
        picker_->setOnChange([this](RouteColour colour) { setRoute(colour); });
        routeBlock->addWidget(picker_, 0, Qt::AlignLeft);
        form->addLayout(routeBlock);
        form->addStretch(1);
        row_->addWidget(form_, 1);
    }
    auto* previewColumn = new QVBoxLayout;
    previewColumn->setContentsMargins(0, 22, 0, 0);
    // The lead is left empty here. refresh calls rebuild and then sets the full values, with the
    // account's name, before it returns.
    preview_ = new BoardPreview(firstProjectPreview(fields_, created, {}), content_);
    preview_->setFixedWidth(firstProjectPreviewWidth);
    previewColumn->addWidget(preview_);
    previewColumn->addStretch(1);
    row_->addLayout(previewColumn);
    // Without a form beside it the card needs something to take up the spare width, or it would
    // not stay at the left.
    if (created) row_->addStretch(1);
    parts_->addLayout(row_);
    parts_->addSpacing(28);

    if (!created) {
        tiles_ = new WorkPlaceTiles(platform::trimmed(fields_.name), fields_.key, content_);
        tiles_->setObjectName(QStringLiteral("workPlaceTiles"));
        // Choice and folder are restored before the callback is attached, so filling the tiles
        // cannot run refresh in the middle of a build.
        tiles_->setChoice(fields_.workChoice);
        tiles_->setFolder(fields_.folder);
        tiles_->setOnChange([this] {
            fields_.workChoice = tiles_->choice();
            fields_.folder = tiles_->folder();
            refresh();
        });
        parts_->addWidget(tiles_);
    } else {
        placeNote();
    }
    placeButtons(created.has_value());
}

void FirstProjectStop::placeNote()
{
    // Does nothing when a note already stands or there is none to tell, so callers need not check,
    // and one build neither shows nor announces the same note twice.
    if (note_ || !repositoryNote_) return;
    note_ = new QWidget(content_);
    note_->setObjectName(QStringLiteral("firstProjectNoteRow"));
    auto* note = new QHBoxLayout(note_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(6);
    auto* mark = new SymbolView("exclamationmark.circle", 12, firstProjectPalette::attention, note_);
    note->addWidget(mark, 0, Qt::AlignTop);
    auto* text = firstProjectLabel(*repositoryNote_, systemFont(12), firstProjectPalette::attention, note_);
    text->setObjectName(QStringLiteral("firstProjectNote"));
    note->addWidget(text, 1);
    // Goes at the end of the column, where the tiles were. The tiles must be gone by then, or the
    // note would land below them.
    parts_->addWidget(note_);
    // It stands in for an error toast, told as it comes, while the focus stays on the button pressed.
    announce(this, qt(*repositoryNote_));
}

// Works in two ways: with no primary button it makes the buttons for the given state, and with one
// already there it can only turn the form's buttons into those of the created page.
void FirstProjectStop::placeButtons(bool created)
{
    auto* buttons = page_->buttons();
    if (!primary_) {
        if (!created) {
            skip_ = setupQuietButton(std::string(Copy::Setup::skipForNow), [this] { model_.skipSetupStop(); }, page_);
            buttons->addWidget(skip_);
        }
        // One primary button, kept when it turns into Continue, so the keyboard that pressed it stays on it.
        primary_ = setupPrimaryButton(std::string(created ? Copy::Setup::continueButton : firstProjectCopy::createProject),
                                      !created && !canCreate(),
                                      [this] {
                                          // Decided at the moment of the press, so the same button
                                          // creates first and continues later without being
                                          // connected again.
                                          if (createdProject())
                                              model_.advanceSetup(SetupDirection::forward);
                                          else
                                              create();
                                      },
                                      page_);
        buttons->addWidget(primary_);
        LayoutMotion::setSizeFollows(*primary_);
        // rebuild keeps the page, so the motion of its button row is made once and used again.
        if (!buttonsMotion_) buttonsMotion_ = new LayoutMotion(*buttons->parentWidget(), {1, {}, false});
        return;
    }
    if (!created) return;
    if (skip_) {
        // Hidden at once so that it gives up its place now; the deletion waits for the event loop.
        skip_->hide();
        skip_->deleteLater();
        skip_ = nullptr;
    }
    crossFadeLabel(*primary_, qt(Copy::Setup::continueButton), motion(Animation::standard(), reducesMotion()));
    primary_->setEnabled(true);
}

void FirstProjectStop::showCreated(const ProjectSummary& created)
{
    // Set before anything moves, so a refresh that arrives during the handover does not start a
    // second one.
    builtCreated_ = true;
    // The form gives way to the created Project with the journey's own motion: the form and the
    // tiles fade where they stood while the card glides to its place, and the note fades in.
    const Animation& journey = Animation::standard();
    // Return in the name field created it: the keyboard goes on to the button that stays, now Continue,
    // before the note below is told, so that moving it does not cut the note short.
    bool heldKeyboard = false;
    // Both parts are asked, even after the first has answered yes. This has to happen before they
    // are deleted below, while it can still be told whether the keyboard was inside them.
    for (QWidget* going : {static_cast<QWidget*>(form_), static_cast<QWidget*>(tiles_)})
        if (going && letGoOfFocus(*going)) heldKeyboard = true;
    buttonsMotion_->play(journey, [this, heldKeyboard] {
        placeButtons(true);
        if (heldKeyboard && primary_) primary_->setFocus(movedFocusReason());
    });
    // The change captures the Project and the animation by reference, so it has to run before play
    // returns; it must not be put off.
    contentMotion_->play(journey, [&] {
        // Deleting the form takes its child widgets with it, so the pointers to the fields, the
        // hint and the picker are cleared in the same step.
        delete form_;
        form_ = nullptr;
        name_ = key_ = nullptr;
        keyHint_ = nullptr;
        picker_ = nullptr;
        delete tiles_;
        tiles_ = nullptr;
        // Takes up the width the form has left, so the card comes to rest where rebuild would have
        // put it.
        row_->addStretch(1);
        placeNote();
        page_->setHeading(std::string(firstProjectCopy::heading), firstProjectCopy::onTheBoard(created.name),
                          std::nullopt, &motion(journey, reducesMotion()));
    });
}

// Brings the page in line with the fields, the setup record and the store, first its structure and
// then its values. It can be called at any time after a change and works out for itself what
// differs.
void FirstProjectStop::refresh()
{
    const auto created = createdProject();
    if (!built_) {
        rebuild();
    } else if (created.has_value() != builtCreated_) {
        // Only the step towards a created Project is played as a handover. Losing the Project
        // rebuilds the form without one.
        if (created)
            showCreated(*created);
        else
            rebuild();
    } else if (created && repositoryNote_ && !note_) {
        // The note comes with the answer, after the page for the created Project may already stand.
        contentMotion_->play(Animation::standard(), [this] { placeNote(); });
    }
    const auto& store = model_.store();
    // The conditional produces a temporary, which this reference keeps alive to the end of the
    // function. Without a store or an account the lead's name is empty.
    const auto& account = store ? store->account() : std::nullopt;
    // Each way through the branches above leaves a card standing, so the pointer needs no test
    // here.
    preview_->setValues(firstProjectPreview(fields_, created, account ? account->name : std::string()));
    if (created) {
        // Written on each pass, so a Project renamed in the store also changes its name in the
        // statement. What follows belongs to the form and is skipped.
        page_->setHeading(std::string(firstProjectCopy::heading), firstProjectCopy::onTheBoard(created->name),
                          std::nullopt);
        return;
    }
    // A key changed by the record's own rules is written back to the field; one accepted as typed
    // is left untouched.
    if (key_ && key_->text().toStdString() != fields_.key) key_->setText(qt(fields_.key));
    if (keyHint_) {
        // The hint's words, its colour and what is spoken for the field all derive from the same
        // key, so they are renewed together.
        keyHint_->setText(qt(firstProjectCopy::keyHint(fields_.key)));
        keyHint_->setColour(keyHintWarns(fields_.key) ? firstProjectPalette::attention : firstProjectPalette::text3);
        // Only its colour tells the eye the key breaks the rule; the ear hears the hint as it does.
        if (key_) describeRefusalByLine(*keyHint_, *key_->lineEdit(), keyHintWarns(fields_.key));
    }
    if (primary_) {
        primary_->setText(
            qt(fields_.creating ? firstProjectCopy::creatingProject : firstProjectCopy::createProject));
        // Busy while the creation is out: pressed from the keyboard, it keeps the keyboard.
        setBusy(*primary_, fields_.creating, canCreate());
    }
}

} // namespace kestrove::app
