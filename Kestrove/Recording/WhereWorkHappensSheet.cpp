/*
 * Runs the dialog that asks where a Project's work happens and saves the answer. refresh() builds
 * the body once per appearance of the Project in the store, and later calls update those widgets
 * in place from pick_, note_, design_ and running_. Picks arrive from the link section, a press on
 * start goes through startRecording() and startWork() to a coroutine in Flows, and the other
 * answer has a coroutine of its own. Both coroutines hold guarded pointers, because the sheet or
 * the model can go away while they wait. running_ blocks a second run and dismissal until the
 * current one ends.
 */
#include "Kestrove/Recording/WhereWorkHappensSheet.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "Kestrove/Recording/RepositoryLinkSection.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Paths.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace RCol = RecordingColor;
namespace WP = Copy::WorkPlace;

// The 32-point tile of a place row.
class IconTile final : public QWidget {
public:
    // The tile is decoration beside a labelled row, so it is hidden from assistive technology.
    // Dashed also picks the fainter glyph colour.
    IconTile(std::string symbol, bool dashed, QWidget* parent) : QWidget(parent), dashed_(dashed)
    {
        setFixedSize(32, 32);
        auto* centre = new QVBoxLayout(this);
        centre->setContentsMargins(0, 0, 0, 0);
        auto* glyph = new SymbolView(std::move(symbol), 13, dashed ? RCol::faint : RCol::ink, this);
        glyph->setWeight(1.2);
        centre->addWidget(glyph, 0, Qt::AlignCenter);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (dashed_) {
            QPen pen(resolve(RCol::rule, *this), 1);
            pen.setDashPattern({3, 3});
            painter.setPen(pen);
            // Inset by half the 1-point pen, so the stroke lies wholly inside the widget: the
            // 32-point tile gets an outline from 0.5 to 31.5, with the corner radius cut from 8 to
            // 7.5 to match.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
            return;
        }
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, resolve(RCol::wash, *this));
    }

private:
    bool dashed_;
};

} // namespace

struct WhereWorkHappensSheet::Flows {
    // Saves in a fixed order: the repository's remote, the folder link on this machine, the work
    // answer, then the folder's recording. A failure in the first three stops the run, shows a
    // note and leaves the sheet open; steps already done are not undone. A closed sheet does not
    // stop the run, but a model that is gone does.
    static Task<void> start(QPointer<WhereWorkHappensSheet> sheet, QPointer<AppModel> model, std::int64_t projectId)
    {
        if (!sheet || !model) co_return;
        // A copy, so it outlives changes to the store during the waits below. It also goes stale
        // for the same reason, which is why the recording step looks the Project up again.
        auto project = sheet->project();
        // Tested again here because the confirmation question may have stood open since
        // startRecording() made its own check.
        if (!project || sheet->running_) co_return;
        sheet->setRunning(true);
        const auto folder = chosenFolder(sheet->pick_);
        // Captures by reference, which holds because the lambda is used just inside this
        // coroutine, whose frame keeps `sheet` alive across the waits. The note is set before
        // setRunning(), whose refresh then shows it.
        const auto fail = [&](std::optional<std::string> note) {
            if (!sheet) return;
            sheet->note_ = std::move(note);
            sheet->setRunning(false);
        };
        if (folder) {
            const auto step = remoteStep(folder->remote, project->repositoryRemote, sheet->chosenHere_);
            // Ends the run before anything has been saved or linked.
            if (step == RemoteStep::remoteChanged) co_return fail(std::string(WP::differentRepository));
            if (step == RemoteStep::saveThenLink) {
                auto message = co_await saveRepositoryLink(model, *folder, projectId);
                // The model is tested before fail(), which refreshes the sheet, and refreshing
                // reads the store through the sheet's model reference.
                if (!model) co_return;
                if (message) co_return fail(std::move(message));
            }
            // Comes after the remote is saved, so a failed save leaves no link behind on this
            // machine.
            if (!linkFolderHere(*model, *folder, project->key, projectId))
                co_return fail(std::string(Copy::Setup::FirstProject::projectFileNotAdded));
        }
        // Without a chosen folder the run starts here and just records the answer.
        ProjectChanges changes;
        changes.workAnswer = WorkAnswer::linked;
        if (sheet)
            changes.agentApps = agentAppsChange(sheet->design_, sheet->designAtStart_,
                                                project->agentApps.value_or(std::vector<ProjectAgentApp>{}));
        const bool saved = co_await performProjectChange(model, projectId, changes);
        if (!model) co_return;
        // Passes the current note back unchanged, so this failure adds no words of its own to the
        // sheet and merely ends the busy state.
        if (!saved) co_return fail(sheet ? sheet->note_ : std::nullopt);
        // Skipped when this folder is already recorded here for the Project, so starting again
        // does not record it twice.
        if (folder && !recordedHere(model->macRecording(), projectId, *folder)) {
            const auto& details = model->store()->projectDetails();
            if (const auto found = details.find(projectId); found != details.end()) {
                // The summary and path are made before the wait begins, and `found` is not used
                // after it, since the store's map may change meanwhile.
                const auto message = co_await model->recordProjectFolder(found->second.summary(), folder->root.string());
                // By now the answer is saved, so a failure here is told in a toast and the sheet
                // still closes.
                if (model && message) model->showToast(*message, Tone::error, "exclamationmark.octagon");
            }
        }
        if (!sheet) co_return;
        // A sheet that was hidden during the run is not accepted a second time. The base class's
        // accept() is named directly, which bypasses any override.
        if (sheet->isShown_) sheet->QDialog::accept();
        sheet->setRunning(false);
    }

    // Records the answer that there is nothing to record, touching neither folder nor remote. It
    // does not test running_ itself; answerNothingToRecord() does that before spawning it.
    static Task<void> nothingToRecord(QPointer<WhereWorkHappensSheet> sheet, QPointer<AppModel> model,
                                      std::int64_t projectId)
    {
        if (!sheet || !model) co_return;
        sheet->setRunning(true);
        ProjectChanges changes;
        changes.workAnswer = WorkAnswer::nothingToRecord;
        const bool saved = co_await performProjectChange(model, projectId, changes);
        if (!sheet) co_return;
        sheet->setRunning(false);
        // A failed save leaves the sheet open, with its controls usable again.
        if (saved && sheet->isShown_) sheet->QDialog::accept();
    }
};

// Takes its starting state from the Project's agent apps and from the folder linked earlier on
// this machine, then builds the body. A Project not yet in the store leaves the body empty until
// the watch reports its details.
WhereWorkHappensSheet::WhereWorkHappensSheet(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QDialog(parent), model_(model), projectId_(projectId)
{
    setObjectName(QStringLiteral("whereWorkHappensSheet"));
    setFixedWidth(620);
    if (const auto found = project()) {
        const auto apps = found->agentApps.value_or(std::vector<ProjectAgentApp>{});
        // On when at least one app is enabled; an absent or empty list gives off. The starting
        // value is kept so that the run can tell whether the person changed the switch.
        design_ = designAtStart_ = std::any_of(apps.begin(), apps.end(), [](const auto& app) { return app.enabled; });
        const LinkedFolders linked{model.defaults()};
        if (const auto path = linked.folder(projectId, found->key)) {
            try {
                const auto read = RepositoryFolder::read(*path);
                // Any other result of the read leaves the pick as it was, so a linked folder that
                // is no longer a repository opens as if nothing were chosen.
                if (const auto* folder = std::get_if<RepositoryFolder>(&read)) pick_ = RepositoryPick{*folder};
            } catch (const std::exception&) {
                // A folder that cannot be read is not offered.
            }
        }
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 28, 28, 22);
    outer->setSpacing(0);
    body_ = new QWidget(this);
    outer->addWidget(body_);
    auto* watch = new StoreWatch(model, this);
    // Other store changes are ignored, as the sheet draws nothing else from the store.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectDetails) refresh();
    });
    refresh();
}

WhereWorkHappensSheet::~WhereWorkHappensSheet() = default;

// Gives a copy of the stored detail, or nothing when there is no store or the Project is not in
// it. Callers must handle nothing, as the Project can vanish while the sheet is open.
std::optional<ProjectDetail> WhereWorkHappensSheet::project() const
{
    const auto& store = model_.store();
    if (!store) return std::nullopt;
    const auto& details = store->projectDetails();
    const auto found = details.find(projectId_);
    if (found == details.end()) return std::nullopt;
    return found->second;
}

// QDialog sends both Escape and closing the window through here, so during a run neither dismisses
// the sheet.
void WhereWorkHappensSheet::reject()
{
    if (!running_) QDialog::reject();
}

void WhereWorkHappensSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(RCol::surface, *this));
}

// isShown_ tells a finishing run whether there is still a sheet to close.
void WhereWorkHappensSheet::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    isShown_ = false;
}

// Shown again, a run that ends closes it as it would have before.
void WhereWorkHappensSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    isShown_ = true;
}

// Reached from the switch's own signal, and refresh() sets the switch again. That does not loop:
// setting the same state emits nothing, and the signal's handler ignores a value equal to design_.
void WhereWorkHappensSheet::setDesign(bool on)
{
    design_ = on;
    refresh();
}

// Runs when the section accepts a folder. The old note spoke of the former pick, so it goes.
// chosenHere_ marks a folder chosen in this sheet, as opposed to one the constructor read from an
// earlier link, and remoteStep() is given that difference.
void WhereWorkHappensSheet::picked(const RepositoryFolder& folder)
{
    pick_ = RepositoryPick{folder};
    note_.reset();
    chosenHere_ = true;
    refresh();
}

void WhereWorkHappensSheet::startRecording()
{
    if (!canStart()) return;
    // The server question matters just for a folder, so a start without one goes straight to work.
    if (chosenFolder(pick_)) {
        if (const auto move = RecordingServer::move(model_.recordingCLIServer(), model_.serverURL())) {
            namespace RC = Copy::Recording;
            auto* question = showConfirmationSheet(this, std::string(RC::moveHereQuestion),
                                                   RC::moveDetail(move->from, move->to),
                                                   SheetChoice{std::string(RC::moveHere), false, std::string(WP::cancel)});
            question->setObjectName(QStringLiteral("moveQuestion"));
            // The question does not block: this function returns while it is open, and the work
            // begins from its finished signal. Any result but Accepted leaves everything as it
            // was. With the sheet as context, the handler is dropped if the sheet is destroyed
            // first.
            connect(question, &QDialog::finished, this, [this](int result) {
                if (result == QDialog::Accepted) startWork();
            });
            return;
        }
    }
    startWork();
}

// The flow is a static function taking guarded pointers by value, so its frame owns them and does
// not depend on the sheet's lifetime.
void WhereWorkHappensSheet::startWork()
{
    spawn(model_.executor(), Flows::start(QPointer<WhereWorkHappensSheet>(this), QPointer<AppModel>(&model_), projectId_));
}

void WhereWorkHappensSheet::answerNothingToRecord()
{
    // The button is marked busy, not disabled, during a run, so the press has to be refused here.
    if (running_) return;
    spawn(model_.executor(),
          Flows::nothingToRecord(QPointer<WhereWorkHappensSheet>(this), QPointer<AppModel>(&model_), projectId_));
}

// The one place that changes running_, so that the spinner and the busy controls follow it through
// refresh().
void WhereWorkHappensSheet::setRunning(bool running)
{
    running_ = running;
    refresh();
}

// Adds or removes the two controls that depend on the Project's present state. It needs the body
// built, because it uses the design row, the button row and the cancel button. Calling it again
// with nothing changed does nothing.
void WhereWorkHappensSheet::showOptionalControls(const ProjectDetail& project)
{
    // The Project can gain or lose agent apps and a repository while the sheet is open.
    const bool wantsSwitch = project.agentApps && !project.agentApps->empty();
    if (wantsSwitch && !designSwitch_) {
        designSwitch_ = new KestroveSwitch(qt(WP::designTile), designTrailing_);
        designSwitch_->setObjectName(QStringLiteral("designSwitch"));
        designSwitch_->setText(QString());
        designSwitch_->setAccessibleName(qt(WP::designTile));
        if (auto* title = findChild<QLabel*>(QStringLiteral("designTitle"))) nameByTitle(*title, *designSwitch_);
        // Set before the signal is connected, so showing the initial state does not count as a
        // change by the person.
        designSwitch_->setChecked(design_);
        connect(designSwitch_, &QAbstractButton::toggled, this, [this](bool on) {
            if (on != design_) setDesign(on);
        });
        designTrailing_->layout()->addWidget(designSwitch_);
    } else if (!wantsSwitch && designSwitch_) {
        // Its section is all that stays of it: the keyboard rests there, not nowhere.
        handOnFocus(*designSwitch_, {}, designTrailing_->parentWidget());
        delete designSwitch_;
        designSwitch_ = nullptr;
    }
    const bool wantsNothing = !project.repositoryRemote;
    if (wantsNothing && !nothing_) {
        nothing_ = new StyledButton(GhostButtonStyle{ControlSize::regular}, body_);
        nothing_->setObjectName(QStringLiteral("nothingToRecord"));
        nothing_->setText(qt(WP::nothingToRecord));
        nothing_->setAutoDefault(false);
        connect(nothing_, &QAbstractButton::clicked, this, &WhereWorkHappensSheet::answerNothingToRecord);
        // Index 0 lies before the row's stretch, which keeps this button at the left while the
        // spinner, cancel and start stay at the right.
        buttons_->insertWidget(0, nothing_);
    } else if (!wantsNothing && nothing_) {
        // Focus moves to the cancel button before the delete, while the old button can still hand
        // it over.
        handOnFocus(*nothing_, {cancel_});
        delete nothing_;
        nothing_ = nullptr;
    }
}

// Works in two modes. With a body and a Project it updates the widgets in place, keeping focus and
// the section's open instructions. Otherwise it clears the body and, if the Project exists, builds
// it anew. A Project that disappears leaves the body empty, and its return brings a new one.
void WhereWorkHappensSheet::refresh()
{
    // The section keeps its own open instructions; only its inputs follow the sheet.
    const auto found = project();
    const RepositoryLinkSection::Inputs inputs =
        found ? RepositoryLinkSection::Inputs{found->name, found->key, markerNamesProject(pick_, found->key),
                                              std::string(WP::startRecordingAdds), linkSectionNote(note_, pick_)}
              : RepositoryLinkSection::Inputs{};
    // section_ doubles as the sign that the body is built: the widgets used in this branch are
    // created in the same pass.
    if (section_ && found) {
        section_->setInputs(inputs);
        section_->setPick(pick_);
        setBusy(*section_, running_);
        if (remote_) {
            const auto remote = shownRemote(pick_, found->repositoryRemote);
            remote_->setVisible(remote.has_value());
            remote_->setText(qt(remote.value_or("")));
        }
        if (ready_) ready_->setVisible(showsReadyMark(pick_, note_));
        showOptionalControls(*found);
        if (designSwitch_) {
            designSwitch_->setChecked(design_);
            setBusy(*designSwitch_, running_);
        }
        if (nothing_) setBusy(*nothing_, running_);
        spinner_->setVisible(running_);
        // Busy, not disabled, while the start runs: pressed from the keyboard, it keeps the keyboard.
        setBusy(*cancel_, running_);
        setBusy(*start_, running_, canStart());
        return;
    }
    // A widget takes a new layout only once the old one is gone. Deleting a layout leaves its
    // widgets, so the direct children are removed too, later rather than at once because a signal
    // from one of them may have led here.
    delete body_->layout();
    for (auto* child : body_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->deleteLater();
    section_ = nullptr;
    if (!found) return;

    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(10);
    auto* title = sheetLabel(WP::whereDoesWorkHappen(found->name), "title",
                             spacedBrandFont("HaasGrotTextTrial-75Bold", 24, -0.72), RCol::ink, body_, true);
    AccessibleActions::on(*title).heading();
    // The sheet is announced by its question as it opens, as every sheet is by its title.
    setWindowTitle(title->text());
    heading->addWidget(title);
    heading->addWidget(sheetLabel(WP::whatIsRecorded, "explanation", systemFont(13), RCol::secondary, body_, true));
    column->addLayout(heading);
    column->addSpacing(20);

    // Returns a layout that has no owner yet, so the caller must install it. The code row is
    // nested in a column, while the design row becomes its box's own layout.
    const auto placeRow = [&](QWidget* parent, const char* symbol) {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        row->addWidget(new IconTile(symbol, false, parent), 0, Qt::AlignTop);
        return row;
    };
    // The same 120-point width is used for the "Later" label, so the ends of the three rows line
    // up. The stretch pushes what is added afterwards to the right.
    const auto trailing = [](QWidget* parent) {
        auto* box = new QWidget(parent);
        box->setFixedWidth(120);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 1, 0, 0);
        layout->addStretch();
        return box;
    };

    auto* code = new RuledBox(body_);
    code->setObjectName(QStringLiteral("codeSection"));
    auto* codeColumn = new QVBoxLayout(code);
    codeColumn->setContentsMargins(0, 16, 0, 16);
    codeColumn->setSpacing(14);
    auto* codeRow = placeRow(code, "chevron.left.forwardslash.chevron.right");
    auto* codeTitle = new QVBoxLayout;
    codeTitle->setSpacing(4);
    codeTitle->addWidget(sheetLabel(WP::codeTile, "codeTitle", systemFont(14, QFont::DemiBold), RCol::ink, code));
    remote_ = sheetLabel("", "remote", systemFont(12, QFont::Normal, FontDesign::monospaced), RCol::secondary, code);
    remote_->setElided(true, Qt::ElideMiddle);
    remote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeTitle->addWidget(remote_);
    // At the top beside the tile, with its remote or without it.
    codeTitle->addStretch();
    codeRow->addLayout(codeTitle, 1);
    auto* codeTrailing = trailing(code);
    ready_ = new QWidget(codeTrailing);
    auto* readyRow = new QHBoxLayout(ready_);
    readyRow->setContentsMargins(0, 0, 0, 0);
    readyRow->setSpacing(6);
    auto* check = new SymbolView("checkmark", 10, toneColor(Tone::positive), ready_);
    check->setWeight(1.5);
    readyRow->addWidget(check);
    readyRow->addWidget(sheetLabel(WP::ready, "ready", systemFont(12, QFont::Medium), toneColor(Tone::positive), ready_));
    codeTrailing->layout()->addWidget(ready_);
    codeRow->addWidget(codeTrailing, 0, Qt::AlignTop);
    codeColumn->addLayout(codeRow);
    QPointer<WhereWorkHappensSheet> guarded(this);
    section_ = new RepositoryLinkSection(
        inputs, pick_,
        [guarded](const RepositoryFolder& folder) {
            if (guarded) guarded->picked(folder);
        },
        model_.executor(), code);
    section_->setOnPickChange([guarded] {
        // Refreshing hands the pick back to the section, which calls this again after a change.
        // The comparison ends that round: once both picks are equal there is nothing left to copy.
        if (!guarded || !guarded->section_ || guarded->section_->pick() == guarded->pick_) return;
        guarded->pick_ = guarded->section_->pick();
        guarded->refresh();
    });
    auto* indented = new QHBoxLayout;
    // 46 is the 32-point tile plus the 14-point row spacing, so the section starts under the row's
    // title.
    indented->setContentsMargins(46, 0, 0, 0);
    indented->addWidget(section_);
    codeColumn->addLayout(indented);
    column->addWidget(code);

    auto* designBox = new RuledBox(body_);
    designBox->setObjectName(QStringLiteral("designSection"));
    auto* designRow = placeRow(designBox, "rectangle.split.2x1");
    designRow->setContentsMargins(0, 16, 0, 16);
    designBox->setLayout(designRow);
    auto* designTitle = new QVBoxLayout;
    designTitle->setSpacing(4);
    designTitle->addWidget(sheetLabel(WP::designTile, "designTitle", systemFont(14, QFont::DemiBold), RCol::ink, designBox));
    designTitle->addWidget(sheetLabel(WP::designNote, "designNote", systemFont(12), RCol::muted, designBox, true));
    designRow->addLayout(designTitle, 1);
    auto* designTrailing = trailing(designBox);
    designTrailing_ = designTrailing;
    // Cleared so that showOptionalControls() makes a new switch in this body; a pointer from an
    // earlier body would stop it. The same holds for nothing_ below.
    designSwitch_ = nullptr;
    designRow->addWidget(designTrailing, 0, Qt::AlignTop);
    column->addWidget(designBox);

    auto* others = new RuledBox(body_, true);
    others->setObjectName(QStringLiteral("otherApps"));
    // Heard as one line: its words and "Later".
    AccessibleActions::on(*others).oneElement(QAccessible::StaticText);
    auto* othersRow = new QHBoxLayout(others);
    othersRow->setContentsMargins(0, 14, 0, 14);
    othersRow->setSpacing(14);
    othersRow->addWidget(new IconTile("plus", true, others));
    othersRow->addWidget(sheetLabel(WP::docsTile, "otherAppsLabel", systemFont(14, QFont::Medium), RCol::secondary, others),
                         1);
    QFont later = systemFont(11, QFont::Normal, FontDesign::monospaced);
    later.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    auto* laterLabel = sheetLabel({}, "later", later, RCol::muted, others);
    setCapitalsText(*laterLabel, WP::later);
    laterLabel->setFixedWidth(120);
    laterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    othersRow->addWidget(laterLabel);
    column->addWidget(others);
    column->addSpacing(20);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons_ = buttons;
    nothing_ = nullptr;
    buttons->addStretch();
    spinner_ = new ProgressSpinner(14, body_);
    buttons->addWidget(spinner_);
    cancel_ = sheetCancelButton(*this, SecondaryButtonStyle{ControlSize::regular}.body(), qt(WP::cancel));
    // Made for the dialog but moved into the body, so that the clearing step above, which goes
    // through the body's children, removes it too. The start button is moved for the same reason.
    cancel_->setParent(body_);
    buttons->addWidget(cancel_);
    start_ = sheetActionButton(*this, "startRecording");
    start_->setParent(body_);
    start_->setText(qt(WP::startRecording));
    connect(start_, &QAbstractButton::clicked, this, &WhereWorkHappensSheet::startRecording);
    buttons->addWidget(start_);
    column->addLayout(buttons);
    // Now that section_ is set, this call takes the update branch and does not build again. It
    // fills in what was left open above: the remote's text, the ready mark, the optional controls
    // and the busy state.
    refresh();
}

} // namespace kestrove::app
