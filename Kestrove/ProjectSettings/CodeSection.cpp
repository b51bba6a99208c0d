/*
 * Keeps the rows of the Code settings in step with the sheet's state. refresh() derives a face
 * from the project detail and that state, compares it with what is shown, and then builds the
 * rows, writes to them in place or replaces the remote row's controls. User actions go the other
 * way: they change the state through the sheet's update() or spawn a coroutine that works through
 * the sheet, and a later refresh() shows the outcome. The coroutines hold QPointers and test them
 * again after waiting, since the sheet or the section can go away meanwhile.
 */
#include "Kestrove/ProjectSettings/CodeSection.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Views/Presentation.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Time.h"
#include "Platform/Paths.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PS = Copy::ProjectSettings;

namespace {

// The remote field: Escape closes it without saving, Return commits it. Both stay with the field,
// so neither closes the sheet.
class CodeRemoteField final : public QLineEdit {
public:
    CodeRemoteField(std::function<void()> onReturn, std::function<void()> onEscape, QWidget* parent)
        : QLineEdit(parent), onReturn_(std::move(onReturn)), onEscape_(std::move(onEscape))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // QLineEdit never sees these keys, so Return does not emit returnPressed here; the two
            // callbacks are the only things that answer them. Key_Enter is the keypad's key and
            // counts as Return.
            event->accept();
            (key == Qt::Key_Escape ? onEscape_ : onReturn_)();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void()> onReturn_;
    std::function<void()> onEscape_;
};

ThemedLabel* codeSectionCode(const std::string& text, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), P::text1, parent);
    label->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    // Cut in the middle, so that the start of a long remote or path and its last part both stay
    // readable.
    label->setElided(true, Qt::ElideMiddle);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

ThemedLabel* codeSectionQuiet(std::string_view text, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), P::text3, parent);
    label->setFont(systemFont(12));
    return label;
}

std::string codeSectionHome()
{
    return platform::homeFolder().string();
}

// Expects savingNothingToRecord to be set already by switchNothingToRecord(), and clears it once
// perform() has come back. The sheet is tested a second time because it can be closed during that
// wait. Only workAnswer is set in the changes.
Task<void> saveNothingToRecord(QPointer<ProjectSettingsSheet> sheet, std::int64_t projectId)
{
    if (!sheet) co_return;
    ProjectChanges changes;
    changes.workAnswer = WorkAnswer::nothingToRecord;
    const auto store = sheet->model().store();
    std::function<Task<void>()> save = [store, projectId, changes] {
        return sendProjectChange(store, projectId, changes);
    };
    co_await sheet->perform(std::nullopt, std::move(save));
    if (sheet) sheet->update([](ProjectSettingsState& state) { state.savingNothingToRecord = false; });
}

Task<void> unlinkRemote(QPointer<ProjectSettingsSheet> sheet)
{
    if (sheet) co_await sheet->saveRemote({});
}

Task<void> commitRemote(QPointer<ProjectSettingsSheet> sheet)
{
    if (sheet) co_await sheet->commitTypedRemote();
}

// Saves the folder's remote on the project first, then links the folder on this computer. The
// first step is taken only for a lead or admin and a folder that has a remote; otherwise it goes
// straight to the link. The project is a copy, so it stays valid across the wait even if the sheet
// gets a new detail. The caller has set saving, and the update near the end clears it.
Task<void> linkCodeFolder(QPointer<ProjectSettingsSheet> sheet, QPointer<AppModel> model, RepositoryFolder folder,
                          ProjectDetail project)
{
    if (!model) co_return;
    if (project.isLeadOrAdmin() && folder.remote) {
        const auto remote = *folder.remote;
        // The folder is linked here whatever the server answered.
        std::function<Task<void>()> save = [model, id = project.id, folder, remote] {
            return saveRepositoryRemote(model, id, folder, remote);
        };
        if (sheet) co_await sheet->perform(std::nullopt, std::move(save));
    }
    // Both are tested again after the wait: the link needs the model, the note and the refresh
    // need the sheet.
    if (!model || !sheet) co_return;
    const bool written = linkFolderHere(*model, folder, project.key, project.id);
    std::string note = written ? PS::markerAdded(folder.displayPath(codeSectionHome()))
                               : std::string(Copy::Setup::FirstProject::projectFileNotAdded);
    // The line under the folder's row comes where no focus is: it is told as it comes.
    announce(sheet, qt(note));
    // The note, its kind and the end of saving go into one update, so that they change together.
    sheet->update([&](ProjectSettingsState& state) {
        state.folderNote = std::move(note);
        state.folderNoteIsProblem = !written;
        state.saving = false;
    });
    sheet->refreshLinkedFolder();
}

// An empty answer from the picker ends this with nothing changed. The section is tested apart from
// the sheet, because takeFolder() is called on the section itself.
Task<void> pickCodeFolder(QPointer<CodeSection> section, QPointer<ProjectSettingsSheet> sheet, std::string projectName,
                          std::optional<std::filesystem::path> linkedFolder)
{
    auto picked = co_await pickFolder(sheet, std::move(projectName), std::move(linkedFolder));
    if (!picked || !section) co_return;
    co_await section->takeFolder(std::move(*picked));
}

} // namespace

CodeSection::CodeSection(ProjectSettingsSheet& sheet, QWidget* parent) : SettingsSectionBody(sheet, parent)
{
}

// Does as little as the difference asks for: nothing when the same things are shown, new text in
// place when only words differ, new controls when the remote row takes another look, and a played
// change when rows come or go. Without a detail, what is shown stays as it is.
void CodeSection::refresh()
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    const auto& state = sheet().state();
    auto face = codeSectionFace(*detail, state, codeSectionHome());
    std::optional<std::string> pushText;
    std::string pushTask;
    // The text is made from the current time as well as the push, so it can differ between two
    // refreshes although the push is the same.
    if (detail->lastPush) {
        AppModel& model = sheet().model();
        pushText = PS::lastPush(*detail->lastPush, model.wallClock()->now(), model.calendar(),
                                QLocale::system().name().toStdString());
        if (detail->lastPush->task) pushTask = *detail->lastPush->task;
    }
    // Each keystroke changes typedRemote and with it the new face. Say the field opened with "abc"
    // and the state now holds "abcd": the new face is given "abc" back, compares equal, and the
    // field is left alone. The face's remoteText is therefore the text at opening, while the
    // current text is in the state.
    const bool fieldWasShown = face_ && face_->remoteRow == RemoteRowLook::field;
    // The field keeps its own text while it is open; only its opening and closing rebuild.
    if (face_ && fieldWasShown && face.remoteRow == RemoteRowLook::field) face.remoteText = face_->remoteText;
    std::optional<std::pair<std::string, bool>> note;
    if (state.folderNote) note.emplace(*state.folderNote, state.folderNoteIsProblem);
    if (face_ == face && lastPushText_ == pushText && lastPushTask_ == pushTask && saving_ == state.saving &&
        note_ == note) {
        // codeSectionFace() does not carry savingNothingToRecord and the comparison above leaves
        // it out, so the switch's busy look is renewed here even when all else is equal.
        if (nothing_) setBusy(*nothing_, state.savingNothingToRecord);
        return;
    }
    // Which rows and groups show: a change of it plays, the groups and their controls staying.
    const auto shape = [](const CodeSectionFace& shown, const std::optional<std::string>& push,
                          const std::optional<std::pair<std::string, bool>>& folderNote) {
        // Only the presence of things counts, not their text. Going from one linked folder to
        // another leaves the third value false both times and plays nothing; linking the first
        // folder turns it from true to false and plays.
        return std::tuple(push.has_value(), shown.nothingToRecordRow, shown.folderPath.empty(), folderNote.has_value());
    };
    // The remote row's controls (the field, or the remote and its menu) are made anew in the
    // row, which stays with its group.
    const auto remoteShape = [](const CodeSectionFace& shown) {
        // A remote replaced by another remote keeps this shape, so its label is just rewritten.
        // Opening the field changes the first value, and the controls are made anew.
        return std::tuple(shown.remoteRow, shown.menuLabel.empty(), shown.menu);
    };
    const bool first = !face_ || !remoteTrailing_;
    // Both comparisons need the old values, so they come before the members are overwritten below.
    const bool reshaped = !first && shape(*face_, lastPushText_, note_) != shape(face, pushText, note);
    const bool remoteReshaped = !first && remoteShape(*face_) != remoteShape(face);
    face_ = std::move(face);
    lastPushText_ = std::move(pushText);
    lastPushTask_ = std::move(pushTask);
    note_ = std::move(note);
    saving_ = state.saving;
    // build() ends with showInPlace(), so the first pass needs no further change and no motion.
    if (first) {
        build();
        return;
    }
    const auto change = [this, remoteReshaped] {
        // The replacement comes first, because showInPlace() writes to whatever field_ and
        // menuButton_ point at and looks up the remote's label by name.
        if (remoteReshaped) replaceRemoteControls();
        showInPlace();
    };
    if (reshaped)
        motion_->play(Animation::standard(), change);
    else
        change();
}

namespace {

// The remote's and the folder's buttons may both say "Change…": each tells the setting it changes,
// its row's title. The title itself is heard with what the row shows ("Remote, git@…").
void describeBySetting(QWidget& row, QWidget* button)
{
    // The button is null while the field is open or when the viewer has no menu; the row is then
    // left undescribed.
    if (auto* title = row.findChild<QLabel*>(QStringLiteral("settingsRowLabel")); title && button)
        describeByRow(*button, title->text());
}

// A row is heard as the group its title names ("Remote"), with what it shows inside: the remote
// (or the word that there is none) and its button. A field it shows takes the title as its own
// name instead, heard once.
void groupByRowTitle(QWidget& row, bool fieldNamed = false)
{
    auto* title = row.findChild<QLabel*>(QStringLiteral("settingsRowLabel"));
    if (!title) return;
    // The row outlives its controls, so an empty name is set on purpose when the field opens: it
    // removes the name given while the remote was shown.
    row.setAccessibleName(fieldNamed ? QString() : title->text());
    AccessibleActions::on(row).group({title});
}


} // namespace

// Swaps the row's trailing widget for one made from the current face. The new one has to be in the
// layout and shown before it is offered the focus, and the old one is hidden only after the focus
// has been handed on.
void CodeSection::replaceRemoteControls()
{
    QWidget* row = remoteTrailing_->parentWidget();
    QWidget* shown = remoteTrailing_;
    remoteTrailing_ = remoteTrailing(row);
    // replaceWidget() returns the layout item of the old widget, which then belongs to the caller.
    // Only that item is deleted here; the old widget lives on for the focus step below.
    delete row->layout()->replaceWidget(shown, remoteTrailing_);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    remoteTrailing_->show();
    // What stands in the old controls' place takes the keyboard from them: the field as it opens,
    // the remote's menu as the field closes, where Qt would throw it on to another row.
    handOnFocus(*shown, {remoteTrailing_});
    shown->hide();
    // Deletion waits for the event loop, so that a handler of the old field or menu that is still
    // running can return before its widget goes.
    shown->deleteLater();
    if (auto* title = row->findChild<QLabel*>(QStringLiteral("settingsRowLabel")); title && field_)
        nameByTitle(*title, *field_);
    describeBySetting(*row, menuButton_);
    groupByRowTitle(*row, field_ != nullptr);
}

// Writes the stored values into existing widgets and creates none, so build() must have made them.
// The remote's label is looked up by object name because it is remade with its row; the other
// widgets are kept as members.
void CodeSection::showInPlace()
{
    const auto& face = *face_;
    const auto setText = [this](const char* name, const std::string& text) {
        if (auto* label = findChild<ThemedLabel*>(QString::fromLatin1(name))) label->setText(qt(text));
    };
    // An open field is passed over, so the typed text and the cursor are not disturbed.
    if (face.remoteRow != RemoteRowLook::field)
        setText("remoteText", face.remoteRow == RemoteRowLook::remote ? face.remoteText : std::string(PS::notLinked));
    if (field_) setBusy(*field_, saving_);
    if (menuButton_) {
        menuButton_->setText(qt(face.menuLabel));
        setBusy(*menuButton_, saving_);
    }
    if (lastPushText_) pushText_->setText(qt(*lastPushText_));
    // With the Task "AB-12" the line reads as the time followed by " · AB-12". Without a Task the
    // label is emptied and hidden, so no separator is left hanging.
    pushTask_->setText(lastPushTask_.empty() ? QString() : QStringLiteral(" \u00b7 ") + qt(lastPushTask_));
    pushTask_->setVisible(!lastPushTask_.empty());
    pushRow_->setVisible(lastPushText_.has_value());
    // setChecked() does not emit clicked, the signal build() connects to, so showing the stored
    // answer never starts a save.
    nothing_->setChecked(face.nothingToRecordOn);
    setBusy(*nothing_, sheet().state().savingNothingToRecord);
    // The focus is handed on before the group is hidden; once it was hidden, Qt would already have
    // moved the focus to a widget of its own choice.
    if (!face.nothingToRecordRow) handOnFocus(*nothingGroup_, {folderButton_});
    nothingGroup_->setVisible(face.nothingToRecordRow);
    const bool linked = !face.folderPath.empty();
    if (linked) folderPath_->setText(qt(face.folderPath));
    // Unlinked while the keyboard is on "Show in Finder": it goes on to the folder's button.
    if (!linked) handOnFocus(*reveal_, {folderButton_});
    folderPath_->setVisible(linked);
    reveal_->setVisible(linked);
    folderNotLinked_->setVisible(!linked);
    folderButton_->setText(qt(face.folderButton));
    setBusy(*folderButton_, saving_);
    if (note_) {
        folderNote_->setText(qt(note_->first));
        folderNote_->setColour(note_->second ? P::attention : P::text2);
    }
    folderNote_->setVisible(note_.has_value());
    if (repositoryGroup_ && repositoryGroup_->footnote())
        repositoryGroup_->footnote()->setText(qt(face.repositoryFootnote));
    if (folderGroup_ && folderGroup_->footnote()) folderGroup_->footnote()->setText(qt(face.folderFootnote));
}

// Makes one of three looks: the field, the remote, or the words that none is linked, the last two
// with a menu if the face has one. Both member pointers are cleared first, so at most one of them
// is set afterwards and neither is left pointing at a control about to be deleted.
QWidget* CodeSection::remoteTrailing(QWidget* parent)
{
    const auto& face = *face_;
    auto* trailing = settingsTrailing(10, parent);
    // The cast relies on settingsTrailing() giving its widget a QHBoxLayout.
    auto* line = static_cast<QHBoxLayout*>(trailing->layout());
    field_ = nullptr;
    menuButton_ = nullptr;
    if (face.remoteRow == RemoteRowLook::field) {
        field_ = new CodeRemoteField([this] { submitRemote(); }, [this] { discardRemote(); }, trailing);
        field_->setObjectName(QStringLiteral("remoteField"));
        showsStartWhileIdle(*field_);
        field_->setAccessibleName(qt(PS::remote));
        field_->setPlaceholderText(qt(PS::remotePlaceholder));
        // The keys the field takes itself are told as its actions, as a sheet's buttons tell theirs.
        tellFieldKey(*field_, qt(PS::saveRemote), QKeySequence(Qt::Key_Return), [this] { submitRemote(); });
        tellFieldKey(*field_, qt(PS::cancelRemote), QKeySequence(Qt::Key_Escape), [this] { discardRemote(); });
        field_->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
        field_->setFixedWidth(260);
        field_->setText(qt(sheet().state().typedRemote.value_or(face.remoteText)));
        setBusy(*field_, saving_);
        // textEdited comes from the person's editing and not from setText(), so filling the field
        // above writes nothing back to the state.
        connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
            sheet().update([&text](ProjectSettingsState& state) { state.typedRemote = text.toStdString(); });
        });
        line->addWidget(field_);
        QPointer<QLineEdit> focused(field_);
        // The zero timer fires once control is back in the event loop, when the field has been put
        // into its row. With the field as context, the call is dropped if the field is destroyed
        // first.
        QTimer::singleShot(0, field_, [focused] {
            if (focused) focused->setFocus(movedFocusReason());
        });
        return trailing;
    }
    if (face.remoteRow == RemoteRowLook::remote) {
        auto* remote = codeSectionCode(face.remoteText, trailing);
        remote->setObjectName(QStringLiteral("remoteText"));
        line->addWidget(remote, 1);
    } else {
        auto* none = codeSectionQuiet(PS::notLinked, trailing);
        none->setObjectName(QStringLiteral("remoteText"));
        line->addWidget(none);
    }
    // codeSectionFace() leaves the label empty for a viewer who does not lead the project, so no
    // button is made and menuButton_ stays null.
    if (!face.menuLabel.empty()) {
        menuButton_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, trailing);
        menuButton_->setObjectName(QStringLiteral("remoteMenu"));
        menuButton_->setText(qt(face.menuLabel));
        setBusy(*menuButton_, saving_);
        auto* menu = new QMenu(menuButton_);
        const bool hasRemote = face.remoteRow == RemoteRowLook::remote;
        for (const auto item : face.menu) {
            if (item == RemoteMenuItem::unlink) menu->addSeparator();
            auto* action = menu->addAction(qt(remoteMenuItemTitle(item, hasRemote)));
            // The item is captured by value, because the action outlives both the loop and the
            // face it was read from.
            connect(action, &QAction::triggered, this, [this, item] { chooseMenuItem(item); });
        }
        menuButton_->setMenu(menu);
        line->addWidget(menuButton_);
    }
    return trailing;
}

QWidget* CodeSection::folderTrailing(QWidget* parent)
{
    const auto& face = *face_;
    auto* trailing = settingsTrailing(8, parent);
    auto* line = static_cast<QHBoxLayout*>(trailing->layout());
    // Both looks of the folder are made once; a link or its loss shows the other in place.
    folderNotLinked_ = codeSectionQuiet(PS::notLinked, trailing);
    folderNotLinked_->setObjectName(QStringLiteral("folderNotLinked"));
    line->addWidget(folderNotLinked_);
    folderPath_ = codeSectionCode(face.folderPath, trailing);
    folderPath_->setObjectName(QStringLiteral("folderText"));
    line->addWidget(folderPath_, 1);
    auto* reveal = new IconButton(IconButtonStyle{24}, trailing);
    reveal_ = reveal;
    reveal->setObjectName(QStringLiteral("showInFinder"));
    reveal->setToolTip(qt(PS::showInFinder));
    reveal->setAccessibleName(qt(PS::showInFinder));
    reveal->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        // Five units come off each side, so a box 24 wide leaves 14 for the symbol.
        drawSymbol(painter, "arrow.up.forward.square", box.adjusted(5, 5, -5, -5), ink);
    });
    connect(reveal, &QAbstractButton::clicked, this, [this] { revealFolder(); });
    line->addWidget(reveal);
    folderButton_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, trailing);
    folderButton_->setObjectName(QStringLiteral("folderButton"));
    folderButton_->setText(qt(face.folderButton));
    setBusy(*folderButton_, saving_);
    connect(folderButton_, &QPushButton::clicked, this, [this] { chooseFolder(); });
    line->addWidget(folderButton_);
    return trailing;
}

// Runs from the first refresh(), after the face, the push, the note and saving_ have been stored,
// since the controls are filled from them. The push and note labels start empty and get their text
// from the showInPlace() at the end.
void CodeSection::build()
{
    const auto& face = *face_;
    const auto& state = sheet().state();
    // Deep enough for the folder's controls inside its row, in its box, in its group.
    motion_ = new LayoutMotion(*this, {.depth = 6});

    auto* repository = settingsBox(this);
    remoteTrailing_ = remoteTrailing(repository);
    QWidget* remoteRow = settingsRow(std::string(PS::remote), remoteTrailing_, false, repository);
    // The typed remote's field is the row's control, named by its title.
    if (auto* title = remoteRow->findChild<QLabel*>(QStringLiteral("settingsRowLabel")); title && field_)
        nameByTitle(*title, *field_);
    describeBySetting(*remoteRow, menuButton_);
    groupByRowTitle(*remoteRow, field_ != nullptr);
    // Its controls change with a link or an unlink as the rows below come and go: the title beside
    // them takes the room they leave on the same curve.
    if (auto* title = remoteRow->findChild<QLabel*>(QStringLiteral("settingsRowLabel")))
        LayoutMotion::setSizeFollows(*title);
    repository->addRow(remoteRow);
    // The time of the push in the monospaced face, the Task it names after it in the regular one,
    // cut short where the line has no room for it: one line, heard as one.
    auto* pushLine = settingsTrailing(0, repository);
    pushLine->setObjectName(QStringLiteral("lastPush"));
    pushText_ = new ThemedLabel(QString(), P::text2, pushLine);
    pushText_->setObjectName(QStringLiteral("lastPushTime"));
    pushText_->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    pushTask_ = new ThemedLabel(QString(), P::text2, pushLine);
    pushTask_->setObjectName(QStringLiteral("lastPushTask"));
    pushTask_->setFont(systemFont(12));
    pushTask_->setElided(true);
    static_cast<QHBoxLayout*>(pushLine->layout())->addWidget(pushText_);
    // The stretch goes to the Task's label, so the time keeps its own width and the Task gets what
    // is left.
    static_cast<QHBoxLayout*>(pushLine->layout())->addWidget(pushTask_, 1);
    AccessibleActions::on(*pushLine).oneElement(QAccessible::StaticText);
    pushRow_ = settingsRow(std::string(PS::lastPushRecorded), pushLine, true, repository);
    groupByRowTitle(*pushRow_);
    repository->addRow(pushRow_);
    // Kept as a SettingsGroup so that showInPlace() can reach its footnote, whose words change
    // with the remote.
    repositoryGroup_ = static_cast<SettingsGroup*>(settingsGroup(
        std::string(PS::repository), codeSectionQuiet(PS::forEveryone, this), repository, face.repositoryFootnote, this));
    column()->addWidget(repositoryGroup_);

    auto* box = settingsBox(this);
    nothing_ = new KestroveSwitch(qt(Copy::WorkPlace::nothingToRecord), box);
    nothing_->setObjectName(QStringLiteral("nothingToRecord"));
    nothing_->setShowsOwnerValue(true);
    nothing_->setCheckable(true);
    nothing_->setChecked(face.nothingToRecordOn);
    setBusy(*nothing_, state.savingNothingToRecord);
    // Asks for the opposite of what the switch shows as the click arrives: if isChecked() is still
    // false, true is passed and the save starts. The stored answer reaches the switch through
    // showInPlace().
    connect(nothing_, &QAbstractButton::clicked, this, [this] { switchNothingToRecord(!nothing_->isChecked()); });
    box->addRow(settingsRow(std::string(Copy::WorkPlace::nothingToRecord), nothing_, false, box));
    nothingGroup_ = settingsGroup({}, nullptr, box, {}, this);
    column()->addWidget(nothingGroup_);

    auto* folder = settingsBox(this);
    // The row and its note share one widget, so the box holds them as a single row and the note
    // can come and go beneath the folder's controls.
    auto* folderContent = new QWidget(folder);
    auto* folderColumn = new QVBoxLayout(folderContent);
    folderColumn->setContentsMargins(0, 0, 0, 0);
    folderColumn->setSpacing(0);
    QWidget* folderRow = settingsRow(std::string(PS::folder), folderTrailing(folderContent), false, folderContent);
    describeBySetting(*folderRow, folderButton_);
    groupByRowTitle(*folderRow);
    folderColumn->addWidget(folderRow);
    folderNote_ = new ThemedLabel(QString(), P::text2, folderContent);
    folderNote_->setObjectName(QStringLiteral("folderNote"));
    folderNote_->setFont(systemFont(12));
    folderNote_->setWordWrap(true);
    folderNote_->setContentsMargins(14, 0, 14, 12);
    folderColumn->addWidget(folderNote_);
    folder->addRow(folderContent);
    folderGroup_ = static_cast<SettingsGroup*>(settingsGroup(std::string(PS::onThisMac),
                                                             codeSectionQuiet(PS::onlyYou, this), folder,
                                                             face.folderFootnote, this));
    column()->addWidget(folderGroup_);
    showInPlace();
}

void CodeSection::chooseMenuItem(RemoteMenuItem item)
{
    switch (item) {
    case RemoteMenuItem::chooseFolder:
        chooseFolder();
        return;
    case RemoteMenuItem::typeRemote: {
        // Giving typedRemote a value is what opens the field, and an empty string does so too. It
        // starts from the remote now shown, or empty when there is none, so the person edits
        // rather than retypes.
        const ProjectDetail* detail = sheet().detail();
        auto shown = detail ? shownRemote(*detail).value_or("") : std::string();
        sheet().update([&shown](ProjectSettingsState& state) { state.typedRemote = std::move(shown); });
        return;
    }
    case RemoteMenuItem::unlink:
        confirmUnlink();
        return;
    }
}

void CodeSection::confirmUnlink()
{
    // A question still open is closed before another is shown. The QPointer becomes null by itself
    // when the sheet is destroyed.
    if (confirmation_) confirmation_->close();
    confirmation_ = showConfirmationSheet(&sheet(), std::string(PS::unlinkQuestion), std::string(PS::unlinkNote),
                                          SheetChoice{std::string(PS::unlink), true});
    connect(confirmation_, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted) unlink();
    });
}

void CodeSection::unlink()
{
    spawn<void>(sheet().model().executor(), unlinkRemote(QPointer<ProjectSettingsSheet>(&sheet())));
}

void CodeSection::submitRemote()
{
    spawn<void>(sheet().model().executor(), commitRemote(QPointer<ProjectSettingsSheet>(&sheet())));
}

void CodeSection::discardRemote()
{
    // The optional is reset, not set to empty text: an empty value would keep the field open. The
    // row then goes back to the stored remote or to the words that none is linked.
    sheet().update([](ProjectSettingsState& state) { state.typedRemote.reset(); });
}

void CodeSection::switchNothingToRecord(bool on)
{
    if (!on) {
        // Where the work happens instead is the other sheet's question; nothing is sent here.
        sheet().presentWhereWorkHappens();
        return;
    }
    // Set before the coroutine is spawned, so the switch can show as busy from the click on;
    // saveNothingToRecord() clears it.
    sheet().update([](ProjectSettingsState& state) { state.savingNothingToRecord = true; });
    spawn<void>(sheet().model().executor(),
                saveNothingToRecord(QPointer<ProjectSettingsSheet>(&sheet()), sheet().projectId()));
}

void CodeSection::chooseFolder()
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    // The name and the linked folder are copied into the coroutine's parameters, so a new detail
    // arriving while the panel is open does not affect them.
    spawn<void>(sheet().model().executor(),
                pickCodeFolder(QPointer<CodeSection>(this), QPointer<ProjectSettingsSheet>(&sheet()), detail->name,
                               sheet().state().linkedFolder));
}

// A problem becomes a note under the folder's row and ends here. A folder for which
// asksToReplace() is true needs a yes first. Otherwise linkCodeFolder() is spawned to do the
// saving and linking.
Task<void> CodeSection::takeFolder(FolderPickResult picked)
{
    QPointer<ProjectSettingsSheet> owner(&sheet());
    if (const auto* problem = std::get_if<RepositoryFolder::Problem>(&picked)) {
        auto note = Copy::Recording::notAGitRepository(problem->folderName);
        announce(owner, qt(note));
        owner->update([&note](ProjectSettingsState& state) {
            state.folderNote = std::move(note);
            state.folderNoteIsProblem = true;
        });
        co_return;
    }
    const auto folder = std::get<RepositoryFolder>(std::move(picked));
    const ProjectDetail* detail = owner->detail();
    if (!detail) co_return;
    // The question names both keys, so this relies on asksToReplace() being true only for a folder
    // that has a linkedKey.
    if (asksToReplace(folder, detail->key)) {
        auto* ask = new MessageSheet(std::string(Copy::Setup::FirstProject::replaceProjectQuestion),
                                     Copy::Setup::FirstProject::replaceProjectDetail(*folder.linkedKey, detail->key),
                                     SheetChoice{std::string(Copy::Setup::FirstProject::replace), false}, owner);
        const int answer = co_await presentSheet(ask);
        if (!owner || !sheetAccepted(answer)) co_return;
        // The question can stand open while the sheet gets a new detail, so the pointer from
        // before the wait is not used again; it is fetched anew once the sheet is known to exist.
        detail = owner->detail();
        if (!detail) co_return;
    }
    // Set only after the question has been answered, so a refusal leaves no busy state to undo.
    // linkCodeFolder() clears it.
    owner->update([](ProjectSettingsState& state) { state.saving = true; });
    spawn<void>(owner->model().executor(),
                linkCodeFolder(owner, QPointer<AppModel>(&owner->model()), folder, *detail));
}

void CodeSection::revealFolder()
{
    // Without a linked folder nothing happens.
    if (const auto& folder = sheet().state().linkedFolder) revealInFolder(*folder);
}

} // namespace kestrove::app
