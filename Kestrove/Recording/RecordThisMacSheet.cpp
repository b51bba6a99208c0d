/*
 * Shows the sheet where each Project is given a repository folder on this computer or skipped, and
 * runs the recording setup on "Done". rows_ holds the state: a change goes into it first, and
 * showRows then brings the row lines up to date inside a height change. Choosing a folder and
 * running the setup are coroutines in Flows that hold the sheet by QPointer and check it after
 * each wait. running_ marks the sheet as busy and turns away closing, choosing and a second run
 * meanwhile.
 */
#include "Kestrove/Recording/RecordThisMacSheet.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SwapPart.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/DiscardItems.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Paths.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace RCol = RecordingColor;
namespace RC = Copy::Recording;

// 664 less 24 on either side leaves 616 for the rows and words. The fixed width, sizeHint and
// SheetHeight share this value and have to agree.
constexpr int sheetWidth = 664;
constexpr int recordSheetPadding = 24;

std::string homePath()
{
    return platform::homeFolder().string();
}

ThemedLabel* wrapped(std::string_view text, const char* name, double size, ThemedColor colour, QWidget* parent)
{
    return sheetLabel(text, name, systemFont(size), colour, parent, true);
}

void makeSelectable(QLabel& label)
{
    // Mouse selection alone gives a QLabel click focus, so these words do not become Tab stops
    // between the buttons.
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
}

} // namespace

// ---- A row -----------------------------------------------------------------------------------

RecordingRowLine::RecordingRowLine(const RecordingSheetRow& row, std::function<void()> choose,
                                   std::function<void()> skip, QWidget* parent)
    : QWidget(parent), face_(recordingRowFace(row.state, homePath()))
{
    // face_ is worked out in the initializer list because makeIcon, makeDetail and the outcome
    // label below all read it.
    setObjectName(QStringLiteral("recordingRow"));
    line_ = new QHBoxLayout(this);
    line_->setContentsMargins(0, 12, 0, 12);
    line_->setSpacing(12);

    icon_ = makeIcon();
    line_->addWidget(icon_, 0, Qt::AlignVCenter);

    text_ = new QVBoxLayout;
    text_->setSpacing(2);
    auto* name = sheetLabel(row.project.name, "projectName", systemFont(14), RCol::ink, this);
    // It widens and narrows with the buttons beside it.
    LayoutMotion::setSizeFollows(*name);
    // A group named by its Project, heard first, its state's words and buttons inside it.
    setAccessibleName(qt(row.project.name));
    AccessibleActions::on(*this).group({name});
    text_->addWidget(name);
    detail_ = makeDetail();
    text_->addWidget(detail_);
    line_->addLayout(text_, 1);

    auto* trailing = new QWidget(this);
    trailing->setMinimumWidth(110);
    auto* controls = new QHBoxLayout(trailing);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(4);
    controls->addStretch();
    outcome_ = sheetLabel("", "outcome", systemFont(13), face_.trailingColour, trailing);
    controls->addWidget(outcome_);
    // autoDefault is off so that Return in the dialog does not press a row's button in place of
    // the sheet's own action.
    const auto button = [&](StyledButton* made, const char* name, std::string_view title, std::function<void()> act) {
        made->setObjectName(QLatin1String(name));
        made->setText(qt(title));
        made->setAutoDefault(false);
        connect(made, &QAbstractButton::clicked, this, [act = std::move(act)] { act(); });
        controls->addWidget(made);
        return made;
    };
    skip_ = button(new StyledButton(GhostButtonStyle{ControlSize::regular}, trailing), "skip", RC::skip, std::move(skip));
    choose_ = button(new StyledButton(SecondaryButtonStyle{ControlSize::regular}, trailing), "choose", RC::choose,
                     std::move(choose));
    // Every Project's row has both: each tells the Project it is for, its name heard with them.
    describeByRow(*skip_, *name);
    describeByRow(*choose_, *name);
    line_->addWidget(trailing, 0, Qt::AlignVCenter);
    // Needs outcome_, skip_ and choose_ to exist. The motion is made after it, so the first face
    // appears without animation.
    showFace();
    // What a new state changes comes and goes with its fade, the row's height following.
    motion_ = new LayoutMotion(*this, {2});
}

// The icon stands in a box of its own, drawn anew for a new state: a glyph has nothing to keep.
QWidget* RecordingRowLine::makeIcon()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("stateIcon"));
    box->setFixedSize(16, 16);
    auto* icon = new SymbolView(face_.symbol, 14, face_.symbolColour, box);
    icon->setGeometry(0, 0, 16, 16);
    return box;
}

// Returns a block even when the face has neither path nor detail, so detail_ points at a widget
// that setState can swap out later.
QWidget* RecordingRowLine::makeDetail()
{
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("stateDetail"));
    auto* detail = new QVBoxLayout(block);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(4);
    if (face_.pathLine) {
        auto* path = sheetLabel(*face_.pathLine, "path", systemFont(12, QFont::Normal, FontDesign::monospaced),
                                RCol::muted, block);
        // Cut in the middle, a long path keeps both its beginning and the folder's own name at the
        // end.
        path->setElided(true, Qt::ElideMiddle);
        if (face_.selectable) makeSelectable(*path);
        detail->addWidget(path);
    }
    if (face_.detail) {
        auto* words = wrapped(*face_.detail, "detail", face_.detailSize, face_.detailColour, block);
        if (face_.selectable) makeSelectable(*words);
        detail->addWidget(words);
    }
    return block;
}

// Trailing words and buttons exclude each other: while there is a trailing text both buttons are
// hidden, whatever the face offers.
void RecordingRowLine::showFace()
{
    outcome_->setText(qt(face_.trailingText.value_or("")));
    outcome_->setColour(face_.trailingColour);
    outcome_->setVisible(face_.trailingText.has_value());
    skip_->setVisible(!face_.trailingText && face_.offersSkip);
    choose_->setVisible(!face_.trailingText && face_.offersChoose);
}

void RecordingRowLine::setState(const RecordingRowState& state, bool animated)
{
    auto face = recordingRowFace(state, homePath());
    if (face == face_) return;
    // face_ takes the new value before the motion plays, because makeIcon, makeDetail and showFace
    // read it; `was` keeps the old one to compare with.
    const auto was = std::exchange(face_, std::move(face));
    motion_->play(
        Animation::standard(),
        [&] {
            // The icon and the detail are drawn anew where they changed: the old ones fade out
            // where they stood as the new ones fade in; the buttons stay, hidden or shown.
            if (was.symbol != face_.symbol || was.symbolColour != face_.symbolColour) swapPart(*line_, icon_, makeIcon());
            // These five fields are the ones makeDetail reads. One that it comes to read later has
            // to be compared here too, or a change in it alone would leave the old block standing.
            if (was.pathLine != face_.pathLine || was.detail != face_.detail || was.detailColour != face_.detailColour ||
                was.detailSize != face_.detailSize || was.selectable != face_.selectable)
                swapPart(*text_, detail_, makeDetail());
            showFace();
        },
        animated);
}

void RecordingRowLine::paintEvent(QPaintEvent*)
{
    // A rule one unit high along the top edge, inside the 12 left free above the content. Its
    // colour is resolved at each paint, so it follows the appearance.
    QPainter(this).fillRect(QRectF(0, 0, width(), 1), resolve(RCol::rule, *this));
}

// ---- The flows -------------------------------------------------------------------------------

struct RecordThisMacSheet::Flows {
    // Name and key come by value: the picker can stay open for long, and the row they were read
    // from may have changed by then.
    static Task<void> choose(QPointer<RecordThisMacSheet> sheet, std::int64_t projectId, std::string name,
                             std::string key)
    {
        const auto picked = co_await pickFolder(sheet, name);
        // No result from the picker leaves the row as it was.
        if (!sheet || !picked) co_return;
        if (const auto* problem = std::get_if<RepositoryFolder::Problem>(&*picked)) {
            const auto message = RC::notARepository(problem->folderName);
            sheet->setState(projectId, RecordingRowState::problem(message));
            // The focus is back on the row's "Choose…": what its folder says now is told.
            announce(sheet, qt(message));
            co_return;
        }
        const auto folder = std::get<RepositoryFolder>(*picked);
        // The flow ends once the question is up, and the row changes only if the callback runs. By
        // then this frame is gone, so the callback carries its own sheet pointer and its own copy
        // of the folder.
        if (asksToReplace(folder, key)) {
            QPointer<RecordThisMacSheet> guarded = sheet;
            askToReplaceProject(sheet, folder.linkedKey.value_or(""), key, [guarded, projectId, folder] {
                if (guarded) guarded->accept(projectId, folder);
            });
            co_return;
        }
        sheet->accept(projectId, folder);
    }

    static Task<void> run(QPointer<RecordThisMacSheet> sheet, QPointer<AppModel> model,
                          std::vector<RecordingSheetRow> rows, bool newClones)
    {
        // Has to be read before the next line moves the rows away; the close decision and the
        // spoken outcome both need to know which Projects were ready at the start.
        const auto setUp = readyProjects(rows);
        const auto recorded = co_await model->recordFolders(std::move(rows), newClones);
        // With the sheet gone there is nothing left to update.
        if (!sheet) co_return;
        // Comes before showRows, which passes running_ on to the rows and would otherwise leave
        // them busy.
        sheet->setRunning(false);
        sheet->rows_ = recorded.rows;
        // Compared before the note is overwritten: a note that reads the same as before is shown
        // again without a fade.
        const bool noteChanged = sheet->newClonesNote_ != recorded.message;
        sheet->newClonesNote_ = recorded.message;
        // The outcome settles in with the note, the sheet's height following.
        sheet->height_->change(
            [&] {
                sheet->showRows(true);
                sheet->showNote(noteChanged);
            },
            Animation::standard());
        if (closesAfterRun(setUp, recorded.rows, recorded.message, sheet->isShown_)) {
            // Named with its class because the sheet's own accept, which takes a Project and a
            // folder, hides the one that closes the dialog.
            sheet->QDialog::accept();
            co_return;
        }
        // The outcome comes where no focus is: it is told, as the sheet stays open to show it.
        QStringList told;
        for (const auto& words : recordingRunOutcome(setUp, recorded.rows, recorded.message, homePath()))
            told << qt(words);
        announce(sheet, joinSpoken(told, QStringLiteral(". ")));
    }
};

// ---- The sheet -------------------------------------------------------------------------------

RecordThisMacSheet::RecordThisMacSheet(AppModel& model, std::vector<RecordingSheetRow> rows, QWidget* parent)
    : QDialog(parent), model_(model), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("recordThisMacSheet"));
    setWindowTitle(qt(RC::sheetTitle));
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(recordSheetPadding, recordSheetPadding, recordSheetPadding, recordSheetPadding);
    column->setSpacing(18);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    auto* title = sheetLabel(RC::sheetTitle, "title", spacedBrandFont("HaasGrotTextTrial-75Bold", 22, -0.88),
                             RCol::ink, this);
    AccessibleActions::on(*title).heading();
    heading->addWidget(title);
    heading->addWidget(wrapped(RC::sheetIntro, "lead", 13, RCol::muted, this));
    column->addLayout(heading);

    // Three bodies are built up front, and showRows makes one of them visible: this sentence, the
    // plain stack or the scroller.
    noRows_ = wrapped(RC::noRepositoryYet, "noRepositories", 13, RCol::secondary, this);
    column->addWidget(noRows_);
    rowsBox_ = new QWidget(this);
    rowsBox_->setObjectName(QStringLiteral("rows"));
    rowsColumn_ = new QVBoxLayout(rowsBox_);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(18);
    auto* scrolled = new QWidget;
    scrolled->setObjectName(QStringLiteral("scrolledRows"));
    scrollColumn_ = new QVBoxLayout(scrolled);
    scrollColumn_->setSpacing(18);
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("rowsScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width and there is no sideways bar, so rows have to fit the
    // width they get.
    scroller_->setWidgetResizable(true);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->viewport()->setAutoFillBackground(false);
    scroller_->setFixedHeight(380);
    setScrolledContent(*scroller_, scrolled, qt(Copy::Recording::thisMacProjects));
    stopOnlyWhileItScrolls(*scroller_);
    // The rows line up with the sheet's words as stacked ones do, their bar laid over the sheet's
    // trailing margin beyond them: the scroller stands where the layout puts its place, widened by
    // the bar's room.
    layScrollBarOverContent(*scroller_);
    // The rows are inset by as much as the scroller is widened. If the bar's room were 12, a place
    // 616 wide would give a scroller of 628 and rows of 616 again, level with the words above.
    scrollColumn_->setContentsMargins(0, 0, clearOfLaidOverBar(*scroller_), 0);
    scrollerPlace_ = new QWidget(this);
    scrollerPlace_->setFixedHeight(380);
    // scroller_ is in no layout, so it would not move or resize with the sheet without this
    // filter, which copies the place's geometry to it.
    scrollerPlace_->installEventFilter(this);
    column->addWidget(scrollerPlace_);
    column->addWidget(rowsBox_);

    auto* clonesBlock = new RuledBox(this);
    auto* clonesColumn = new QVBoxLayout(clonesBlock);
    clonesColumn->setContentsMargins(0, 12, 0, 0);
    clonesColumn->setSpacing(8);
    clones_ = new AccentCheckbox(qt(RC::alsoRecordClones), clonesBlock);
    clones_->setObjectName(QStringLiteral("newClones"));
    clones_->setChecked(newClones_);
    // newClones_ follows the checkbox, and setNewClones goes through the box as well, so the two
    // do not drift apart.
    connect(clones_, &QAbstractButton::toggled, this, [this](bool on) { newClones_ = on; });
    clonesColumn->addWidget(clones_);
    noteRow_ = new QWidget(clonesBlock);
    auto* noteLine = new QHBoxLayout(noteRow_);
    noteLine->setContentsMargins(26, 0, 0, 0);
    noteLine->setSpacing(8);
    auto* warning = new SymbolView("exclamationmark.circle", 11, RCol::orange, noteRow_);
    warning->setWeight(1.4);
    noteLine->addWidget(warning, 0, Qt::AlignTop);
    note_ = wrapped("", "newClonesNote", 12, RCol::secondary, noteRow_);
    makeSelectable(*note_);
    noteLine->addWidget(note_, 1);
    clonesColumn->addWidget(noteRow_);
    // The note makes and gives back its room as it fades, the footer gliding.
    new LayoutMotion(*clonesBlock);
    column->addWidget(clonesBlock);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 6, 0, 0);
    footer->setSpacing(12);
    footer->addWidget(wrapped(RC::catchUpNote, "catchUpNote", 12, RCol::muted, this), 1);
    spinner_ = new ProgressSpinner(14, this);
    spinner_->hide();
    footer->addWidget(spinner_);
    cancel_ = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(RC::cancel));
    footer->addWidget(cancel_);
    done_ = sheetActionButton(*this, "done");
    done_->setText(qt(RC::done));
    connect(done_, &QAbstractButton::clicked, this, [this] { done(); });
    footer->addWidget(done_);
    column->addLayout(footer);

    // The first fill calls these two directly because height_ does not exist yet; setState and the
    // end of a run go through it.
    showRows();
    showNote();
    // As tall as what it shows: a row's new state, shorter or taller, takes the sheet's height with
    // it on the row's curve, the footer gliding with the edge.
    height_ = new SheetHeight(*this, sheetWidth, {2});
}

RecordThisMacSheet::~RecordThisMacSheet() = default;

// Its one width, and as tall as its parts at it: Qt's hint is narrower, and the words that wrap
// at that width would leave their extra lines as a blank band above the footer.
QSize RecordThisMacSheet::sizeHint() const
{
    return layout() ? QSize(sheetWidth, layout()->totalHeightForWidth(sheetWidth)) : QDialog::sizeHint();
}

void RecordThisMacSheet::reject()
{
    // Escape and the window's close button both reach a QDialog as reject, so neither closes the
    // sheet while a run is going.
    if (!running_) QDialog::reject();
}

bool RecordThisMacSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Watches without consuming: the event still goes on to the dialog and to the place itself.
    if (watched == scrollerPlace_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        scroller_->setGeometry(scrollerPlace_->geometry().adjusted(0, 0, clearOfLaidOverBar(*scroller_), 0));
    return QDialog::eventFilter(watched, event);
}

void RecordThisMacSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(RCol::surface, *this));
}

void RecordThisMacSheet::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The end of a run hands this flag to closesAfterRun, since the sheet may be hidden while the
    // run goes on.
    isShown_ = false;
}

// Shown again, a run that ends closes it as it would have before.
void RecordThisMacSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    isShown_ = true;
}

// Either updates the existing lines or builds them anew. The update needs the same Projects in the
// same order and the same layout; a new state alone therefore animates in place, while an added or
// reordered Project rebuilds the list without animation.
void RecordThisMacSheet::showRows(bool animated)
{
    const auto layout = recordingRowsLayout(rows_.size());
    std::vector<std::int64_t> ids;
    for (const auto& row : rows_) ids.push_back(row.project.id);
    // The same Projects keep their rows, each taking its new state in place.
    if (ids == lineIds_ && layout == shownLayout_) {
        // lines_ and rows_ run in parallel, which the equal ids have just confirmed, so one index
        // serves both.
        for (std::size_t index = 0; index < rows_.size(); ++index)
            lines_[index]->setState(rows_[index].state, animated);
    } else {
        shownLayout_ = layout;
        lineIds_ = ids;
        // Emptied before the widgets are discarded, so that it holds no line on its way out. Both
        // columns are cleared because the former layout may have used the other one.
        lines_.clear();
        noRows_->setVisible(layout == RecordingRowsLayout::none);
        discardItems(*rowsColumn_);
        discardItems(*scrollColumn_);
        QWidget* box = layout == RecordingRowsLayout::scrolling ? scroller_->widget() : rowsBox_;
        auto* column = layout == RecordingRowsLayout::scrolling ? scrollColumn_ : rowsColumn_;
        for (const auto& row : rows_) {
            // The callbacks keep the id, not the row: rows_ is replaced after a run, and a
            // reference into it would dangle. choose and skip look the row up again.
            const auto id = row.project.id;
            lines_.push_back(new RecordingRowLine(
                row, [this, id] { choose(id); }, [this, id] { skip(id); }, box));
            column->addWidget(lines_.back());
        }
        // Takes up the spare height, so the lines stay together at the top.
        if (layout == RecordingRowsLayout::scrolling) scrollColumn_->addStretch();
        scroller_->setVisible(layout == RecordingRowsLayout::scrolling);
        scrollerPlace_->setVisible(layout == RecordingRowsLayout::scrolling);
        rowsBox_->setVisible(layout == RecordingRowsLayout::stack);
    }
    // Applied again here because the lines may just have been made, after setRunning last marked
    // their boxes.
    setBusy(*rowsBox_, running_);
    setBusy(*scroller_->widget(), running_);
}

void RecordThisMacSheet::showNote(bool settles)
{
    const bool shown = newClonesNote_.has_value();
    // Asks for the row's own hidden flag, which does not depend on whether the sheet around it is
    // on screen.
    const bool wasShown = !noteRow_->isHidden();
    const Animation& settle = Animation::standard();
    // Without a fade the row is simply set. Otherwise there are three cases: a note replaced by
    // another cross-fades its text, a first note is inserted, and a note that has gone is removed
    // with its old words still in it as it fades.
    if (!settles || !isVisible()) {
        if (shown) note_->setText(qt(*newClonesNote_));
        noteRow_->setVisible(shown);
    } else if (shown && wasShown) {
        crossFadeText(*note_, qt(*newClonesNote_), motion(settle, reducesMotion()));
    } else if (shown) {
        note_->setText(qt(*newClonesNote_));
        ShiftFade{}.insert(*noteRow_, settle);
    } else if (wasShown) {
        ShiftFade{}.remove(*noteRow_, settle, {});
    }
}

void RecordThisMacSheet::setRunning(bool running)
{
    // reject, choose and runSetup test this flag themselves, so they hold even when called from
    // somewhere other than a busy control.
    running_ = running;
    // Busy, not disabled, while the run goes: Done or a row's Choose pressed from the keyboard keeps
    // the keyboard, where a disabled control threw it on.
    setBusy(*rowsBox_, running);
    setBusy(*scroller_->widget(), running);
    setBusy(*clones_, running);
    setBusy(*cancel_, running);
    setBusy(*done_, running);
    spinner_->setVisible(running);
}

void RecordThisMacSheet::choose(std::int64_t projectId)
{
    const auto* row = rowOf(rows_, projectId);
    // A Project no longer listed or a run under way makes this do nothing.
    if (!row || running_) return;
    spawn(model_.executor(),
          Flows::choose(QPointer<RecordThisMacSheet>(this), projectId, row->project.name, row->project.key));
}

void RecordThisMacSheet::skip(std::int64_t projectId)
{
    // setState would ignore an unknown Project by itself; the check here also keeps the
    // announcement from being made for it.
    if (!rowOf(rows_, projectId)) return;
    setState(projectId, RecordingRowState::skipped());
    // "Skip" goes with the skip and the keyboard lands on the row's "Choose…", whose words are not
    // the row's: what the row says now is told.
    announce(this, qt(RC::skippedOnThisMac));
}

void RecordThisMacSheet::setNewClones(bool on)
{
    // Goes through the box, whose toggled signal sets newClones_. The same value again sends no
    // signal, and newClones_ already has it.
    clones_->setChecked(on);
}

void RecordThisMacSheet::setState(std::int64_t projectId, RecordingRowState state)
{
    auto* row = rowOf(rows_, projectId);
    if (!row) return;
    row->state = std::move(state);
    // The rows change inside the height change, so the sheet's edge and the row move together.
    height_->change([this] { showRows(true); }, Animation::standard());
}

void RecordThisMacSheet::accept(std::int64_t projectId, RepositoryFolder folder)
{
    const auto* row = rowOf(rows_, projectId);
    if (!row) return;
    const auto project = row->project;
    // The link is written within this call, not in a coroutine. The flag is up around it, so a
    // choose, close or run that arrived meanwhile would be turned away.
    setRunning(true);
    const bool written = linkFolderHere(model_, folder, project.key, project.id);
    setRunning(false);
    // A written link makes the row ready with the folder's root path; a failed one turns it into a
    // problem, which is also announced.
    setState(projectId, written ? RecordingRowState::ready(folder.root.string())
                                : RecordingRowState::problem(std::string(RC::markerNotWritten)));
    if (!written) announce(this, qt(RC::markerNotWritten));
}

void RecordThisMacSheet::done()
{
    // The decision is made elsewhere from the run flag, the checkbox, the rows and the two server
    // values. Of its steps, run starts the setup at once, askMove asks first, and the others leave
    // the sheet as it is.
    const auto decision =
        recordingDone(running_, newClones_, rows_, model_.recordingCLIServer(), model_.serverURL());
    if (decision.step == RecordingDone::Step::run) runSetup();
    if (decision.step != RecordingDone::Step::askMove) return;
    auto* question = showConfirmationSheet(this, std::string(RC::moveHereQuestion),
                                           RC::moveDetail(decision.move->from, decision.move->to),
                                           SheetChoice{std::string(RC::moveHere), false, std::string(RC::cancel)});
    question->setObjectName(QStringLiteral("moveQuestion"));
    // An answer other than Accepted leaves the sheet open and unchanged. The answer comes later,
    // so runSetup checks running_ again for itself.
    connect(question, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted) runSetup();
    });
}

void RecordThisMacSheet::runSetup()
{
    if (running_) return;
    // Raised before the coroutine is started, so a second "Done" finds it set. The coroutine gets
    // a copy of rows_, and the sheet goes on showing its own until the outcome replaces them.
    setRunning(true);
    spawn(model_.executor(),
          Flows::run(QPointer<RecordThisMacSheet>(this), QPointer<AppModel>(&model_), rows_, newClones_));
}

} // namespace kestrove::app
