/*
 * Builds the settings window of one Project, redraws it and runs its saves. Every redraw goes
 * through refresh(), reached from the store's change signal and from update(), and it looks up the
 * record, the section list and the current section afresh. The sheet itself holds just its
 * ProjectSettingsState and the widgets. Saves are coroutines that hold QPointers to sheet and
 * model and test them again after a co_await, because the sheet can be closed and deleted
 * meanwhile. A failed save leaves its text in the state's refusal, which the footer then shows.
 */
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Brief/ProjectBriefSheets.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/ProjectPages/ProjectTextSheets.h"
#include "Kestrove/ProjectSettings/CodeSectionModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSections.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "Kestrove/Recording/WhereWorkHappensSheet.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgentContext.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PS = Copy::ProjectSettings;

namespace {

constexpr int settingsRowHeight = 28;

// A row of the section column: symbol, title and, on People, the member count.
class SettingsSectionRow final : public QAbstractButton {
public:
    SettingsSectionRow(ProjectSettingsSection section, QWidget* parent) : QAbstractButton(parent), section_(section)
    {
        setText(qt(PS::sectionTitle(section)));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(settingsRowHeight);
        // Reads current_ when asked, so the row's selected state needs no second copy; setLook
        // announces the moment it changes.
        readAsSelectable(*this, [this] { return current_; });
    }

    // The sheet calls this for every row on every refresh. The early return keeps an unchanged row
    // from repainting or announcing its selection again.
    void setLook(bool current, std::optional<std::int64_t> count)
    {
        if (current == current_ && count == count_) return;
        if (current != current_) {
            // Set before the announcement, since whoever reacts to it reads current_ through the
            // callback given to readAsSelectable.
            current_ = current;
            AccessibleActions::selectionChanged(*this);
        }
        if (count != count_) {
            count_ = count;
            // The count it shows is heard after its title: "People, 3".
            setAccessibleName(count_ ? joinSpoken({text(), QString::number(*count_)}, QStringLiteral(", ")) : text());
        }
        update();
    }
    bool current() const noexcept { return current_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the middle of the one-pixel pen on pixel centres, so the
        // outline stays sharp and inside the row.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (current_) {
            painter.setPen(QPen(resolve(P::line, *this), 1));
            painter.setBrush(resolve(P::surface, *this));
            painter.drawRoundedRect(frame, 6, 6);
        }
        const QColor symbolColour = resolve(current_ ? P::text1 : P::text2, *this);
        // In a row 28 high the symbol box starts at (28 - 14) / 2 = 7, which centres it.
        drawSymbol(painter, PS::sectionSymbol(section_), QRectF(10, (height() - 14) / 2.0, 16, 14), symbolColour);
        QFont font = systemFont(13, current_ ? QFont::Medium : QFont::Normal);
        painter.setFont(font);
        painter.setPen(resolve(P::text1, *this));
        // Title and count share this box, one aligned left and the other right. It starts 8 after
        // the symbol box, which ends at 10 + 16 = 26, and stops 10 short of the row's edge.
        const QRectF textBox(34, 0, width() - 34 - 10, height());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());
        if (count_) {
            painter.setFont(systemFont(12));
            painter.setPen(resolve(P::text3, *this));
            painter.drawText(textBox, Qt::AlignRight | Qt::AlignVCenter, QString::number(*count_));
        }
        if (focusShown_(*this)) paintFocusMark(painter, *this, QRectF(rect()), 6);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        focusShown_.focusIn(*event);
        QAbstractButton::focusInEvent(event);
    }

private:
    ProjectSettingsSection section_;
    bool current_ = false;
    std::optional<std::int64_t> count_;
    FocusShown focusShown_;
};

// The short bar under the heading's kicker.
class SettingsAccentBar final : public QWidget {
public:
    explicit SettingsAccentBar(QWidget* parent) : QWidget(parent) { setFixedSize(32, 3); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(P::text1, *this));
    }
};

// The column's panel and its rule.
class SettingsColumnPanel final : public QWidget {
public:
    explicit SettingsColumnPanel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(P::canvas, *this));
        painter.fillRect(QRect(width() - 1, 0, 1, height()), resolve(P::line, *this));
    }
};

// Runs for loading_. The linked folder is read for guests too, the concourse is not. `detail`
// points into the store's records, so it is used only before the co_await. concourseRead stays
// false from just before the load until the load has returned.
Task<void> loadSettingsSheet(QPointer<ProjectSettingsSheet> sheet, std::shared_ptr<WorkspaceStore> store,
                             std::int64_t projectId)
{
    if (!sheet || !store) co_return;
    const ProjectDetail* detail = sheet->detail();
    if (!detail) co_return;
    sheet->refreshLinkedFolder();
    if (detail->isGuest()) co_return;
    sheet->update([](ProjectSettingsState& state) { state.concourseRead = false; });
    co_await store->loadProjectConcourse(projectId, false);
    if (sheet) sheet->update([](ProjectSettingsState& state) { state.concourseRead = true; });
}

// Expects saving to be true already, set by saveWith. The last update clears it and redraws, which
// puts the controls back on the store's record whether or not the save went through.
Task<void> runSettingSave(QPointer<ProjectSettingsSheet> sheet, QPointer<AppModel> model,
                          std::function<Task<void>(std::shared_ptr<WorkspaceStore>)> operation)
{
    if (!model || !sheet) co_return;
    const auto store = model->store();
    // Named before the await: GCC 12 may destroy a temporary closure of an awaited call twice.
    std::function<Task<void>()> save = [store, operation] { return operation(store); };
    // The bool is dropped because a refusal's text is already in the state by the time perform
    // returns.
    co_await sheet->perform(std::nullopt, std::move(save));
    if (sheet) sheet->update([](ProjectSettingsState& state) { state.saving = false; });
}

// Runs the operation, keeping the text of a store refusal before it goes on to AppModel.perform.
Task<void> keepSettingsRefusal(std::function<Task<void>()> operation, std::shared_ptr<std::optional<std::string>> kept)
{
    // Each clause rethrows, so AppModel.perform still learns of the failure; `kept` only carries
    // the text back to the sheet.
    try {
        co_await operation();
    } catch (const WorkspaceError& error) {
        *kept = error.message();
        throw;
    } catch (const Cancelled&) {
        // Nothing is kept for a cancelled operation, so it shows no refusal. This clause has to
        // stand before the std::exception one to hold whatever Cancelled derives from.
        throw;
    } catch (const std::exception& error) {
        *kept = std::string(error.what());
        throw;
    }
}

// Clears the last refusal, runs the operation through the model, then shows the new refusal if
// there is one. The sheet is optional: if it has gone, the operation still runs and the result is
// still returned. Only a missing model stops it, with false.
Task<bool> performInSettingsSheet(QPointer<ProjectSettingsSheet> sheet, QPointer<AppModel> model,
                                  std::optional<std::string> successMessage, std::function<Task<void>()> operation)
{
    if (!model) co_return false;
    if (sheet) sheet->update([](ProjectSettingsState& state) { state.refusal.reset(); });
    // Shared between this frame and the closure handed to the model, so the text can be read here
    // after the operation has ended.
    auto kept = std::make_shared<std::optional<std::string>>();
    AppModel::Operation guarded = [operation, kept] { return keepSettingsRefusal(operation, kept); };
    const bool done = co_await model->perform(std::move(successMessage), std::move(guarded));
    // Tests that a text was kept, not that it has any characters. A failure without one, such as a
    // cancellation, returns false and leaves the refusal empty.
    if (sheet && !done && *kept) sheet->update([&kept](ProjectSettingsState& state) { state.refusal = *kept; });
    co_return done;
}

Task<void> finishSettingsSheet(QPointer<ProjectSettingsSheet> sheet)
{
    if (!sheet) co_return;
    const bool mayClose = co_await sheet->commitTypedRemote();
    // With WA_DeleteOnClose set, accepting also leads to the sheet's deletion, so the caller tests
    // its own pointer again afterwards.
    if (sheet && mayClose) sheet->accept();
}

} // namespace

ProjectSettingsSheet::ProjectSettingsSheet(AppModel& model, std::int64_t projectId,
                                           ProjectSettingsSection initialSection, std::int64_t asked,
                                           QWidget* parent)
    : QDialog(parent), model_(&model), projectId_(projectId), initialSection_(initialSection), asked_(asked)
{
    setObjectName(QStringLiteral("projectSettingsSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(PS::title));
    setFixedSize(sheetWidth, sheetHeight);

    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    auto* panel = new SettingsColumnPanel(this);
    panel->setFixedWidth(columnWidth);
    auto* panelColumn = new QVBoxLayout(panel);
    // The right margin includes the one-pixel rule painted at the panel's edge. Rows end up 196 -
    // 12 - 13 = 171 wide.
    panelColumn->setContentsMargins(12, 22, 13, 16);
    panelColumn->setSpacing(16);
    // Left empty here; refreshColumn fills it the first time the Project's record is found.
    identity_ = new QWidget(panel);
    panelColumn->addWidget(identity_);
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(2);
    panelColumn->addLayout(rowsColumn_);
    sectionRows_ = new KeyedRows(*rowsColumn_);
    panelColumn->addStretch(1);
    frame->addWidget(panel);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("projectSettingsScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so with the horizontal bar off the long line in
    // the header wraps instead of running out of sight.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(32, 26, 32, 28);
    contentColumn->setSpacing(0);
    auto* header = new QWidget(content);
    header_ = header;
    // Kicker, title and line are read as one heading, whose spoken name refreshHeader puts
    // together. A label added to the header is not heard unless its text is added there too.
    AccessibleActions::on(*header).oneElement(QAccessible::Heading);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(8);
    auto* kicker = new ThemedLabel(QString(), P::text3, header);
    setCapitalsText(*kicker, PS::title);
    QFont kickerFont = systemFont(11, QFont::DemiBold);
    kickerFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.4);
    kicker->setFont(kickerFont);
    headerColumn->addWidget(kicker);
    headerColumn->addWidget(new SettingsAccentBar(header));
    title_ = new ThemedLabel(QString(), P::text1, header);
    title_->setObjectName(QStringLiteral("projectSettingsTitle"));
    QFont titleFont = brandFont("HaasGrotTextTrial-75Bold", 28);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -1.1);
    title_->setFont(titleFont);
    headerColumn->addWidget(title_);
    line_ = new ThemedLabel(QString(), P::text3, header);
    line_->setObjectName(QStringLiteral("projectSettingsLine"));
    line_->setFont(systemFont(13));
    line_->setWordWrap(true);
    headerColumn->addWidget(line_);
    contentColumn->addWidget(header);
    contentColumn->addSpacing(24);
    bodyColumn_ = new QVBoxLayout;
    bodyColumn_->setContentsMargins(0, 0, 0, 0);
    contentColumn->addLayout(bodyColumn_);
    contentColumn->addStretch(1);
    setScrolledContent(*scroll_, content, qt(PS::section));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);
    right->addWidget(scroll_, 1);
    right->addWidget(new Hairline(this));
    auto* footer = new QWidget(this);
    footer->setFixedHeight(56);
    auto* footerLine = new QHBoxLayout(footer);
    footerLine->setContentsMargins(24, 0, 20, 0);
    // This note and the refusal line take the same stretch of the footer; refresh() shows exactly
    // one of them.
    savesNote_ = new ThemedLabel(qt(PS::savesAsYouGo), P::text3, footer);
    savesNote_->setFont(systemFont(12));
    footerLine->addWidget(savesNote_, 1, Qt::AlignVCenter);
    refusal_ = new RefusalLine({}, footer);
    refusal_->setObjectName(QStringLiteral("projectSettingsRefusal"));
    refusal_->hide();
    footerLine->addWidget(refusal_, 1, Qt::AlignVCenter);
    done_ = new StyledButton(PrimaryButtonStyle{}, footer);
    done_->setObjectName(QStringLiteral("projectSettingsDone"));
    done_->setText(qt(Copy::AgentContext::done));
    // As the dialog's default button it is also pressed by Return, unless the focused widget takes
    // the key itself.
    done_->setDefault(true);
    connect(done_, &QPushButton::clicked, this, [this] { finish(); });
    footerLine->addWidget(done_, 0, Qt::AlignVCenter);
    right->addWidget(footer);
    frame->addLayout(right, 1);

    watch_ = new StoreWatch(model, this);
    connect(watch_, &StoreWatch::storeChanged, this, [this] { refresh(); });

    const ProjectDetail* shown = detail();
    // The key is empty while the store has no record of the Project. refresh() passes the key
    // again each time, so a record that arrives after the sheet opened changes it from empty to a
    // value.
    loading_ = new KeyedTask<std::optional<std::string>>(
        *this, model.executor(), shown ? std::optional<std::string>(shown->key) : std::nullopt,
        [this](const std::optional<std::string>&) {
            return loadSettingsSheet(QPointer<ProjectSettingsSheet>(this), model_ ? model_->store() : nullptr,
                                     projectId_);
        });
    // Must come last: it uses loading_, the footer's widgets, the header's labels and the body's
    // column without testing them for null.
    refresh();
}

ProjectSettingsSheet::~ProjectSettingsSheet() = default;

// The AppModel must still exist when this is called, as the reference is taken without a test.
AppModel& ProjectSettingsSheet::model() const
{
    return *model_;
}

// The pointer leads into the store's own map, so it is looked up again for each use and not kept
// across a co_await. It is null when the model or its store has gone, or when the map has no entry
// for the id.
const ProjectDetail* ProjectSettingsSheet::detail() const
{
    if (!model_ || !model_->store()) return nullptr;
    const auto& details = model_->store()->projectDetails();
    const auto found = details.find(projectId_);
    return found == details.end() ? nullptr : &found->second;
}

// Hides QWidget::update, so an unqualified call on the sheet means this one. The change and the
// redraw both finish before it returns, even if nothing differs. A change that moves the section
// deletes the current body on the way.
void ProjectSettingsSheet::update(const std::function<void(ProjectSettingsState&)>& change)
{
    change(state_);
    refresh();
}

std::vector<ProjectSettingsSection> ProjectSettingsSheet::sections() const
{
    const bool unavailable = model_ && model_->store() && model_->store()->projectConcourseUnavailable().contains(projectId_);
    return shownSections(detail(), unavailable, &sectionOffered);
}

// Worked out on each call and not stored. A pick whose section disappears shows People for now,
// yet stays in the state, so the picked section shows again once it is back in the list.
ProjectSettingsSection ProjectSettingsSheet::section() const
{
    return currentSection(state_.section, initialSection_, sections());
}

void ProjectSettingsSheet::pickSection(ProjectSettingsSection section)
{
    update([section](ProjectSettingsState& state) { state.section = section; });
}

// `asked` tells a new request from a repeated one. Opened with 4 and then moved to Board by hand,
// the sheet stays on Board for another call with 4, and switches for a call with 5.
// initialSection_ takes the new section either way, but it counts only until something is picked.
void ProjectSettingsSheet::ask(ProjectSettingsSection section, std::int64_t asked)
{
    initialSection_ = section;
    if (asked == asked_) return;
    asked_ = asked;
    pickSection(section);
}

void ProjectSettingsSheet::saveSetting(ProjectChanges changes)
{
    // The id and the changes are copied into the closure, so the operation needs nothing from the
    // sheet once it has started.
    saveWith([id = projectId_, changes](std::shared_ptr<WorkspaceStore> store) -> Task<void> {
        return sendProjectChange(std::move(store), id, changes);
    });
}

void ProjectSettingsSheet::saveWith(std::function<Task<void>(std::shared_ptr<WorkspaceStore>)> operation)
{
    if (!model_) return;
    // Set before the task is spawned, so the controls already see a save under way when this
    // returns. runSettingSave sets it back.
    update([](ProjectSettingsState& state) { state.saving = true; });
    spawn<void>(model_->executor(),
                runSettingSave(QPointer<ProjectSettingsSheet>(this), model_, std::move(operation)));
}

// Hands over to a free coroutine that holds a QPointer, so the running save doesn't depend on
// `this`.
Task<bool> ProjectSettingsSheet::perform(std::optional<std::string> successMessage,
                                         std::function<Task<void>()> operation)
{
    return performInSettingsSheet(QPointer<ProjectSettingsSheet>(this), model_, std::move(successMessage),
                                  std::move(operation));
}

// With nothing typed, or with text that matches the stored remote, it returns true without a save.
// Otherwise the result is that of the save, and after a failed one the typed text stays in the
// state to be corrected or tried again.
Task<bool> ProjectSettingsSheet::commitTypedRemote()
{
    const auto commit = remoteCommit(state_.typedRemote, detail());
    if (!commit) co_return true;
    if (commit->dropsWithoutSaving) {
        update([](ProjectSettingsState& state) { state.typedRemote.reset(); });
        co_return true;
    }
    QPointer<ProjectSettingsSheet> self(this);
    const bool saved = co_await saveRemote(commit->remote);
    // `this` may have been deleted during the save, so no member is touched before this test.
    if (!self) co_return saved;
    if (saved) update([](ProjectSettingsState& state) { state.typedRemote.reset(); });
    co_return saved;
}

// Does what saveWith does, but awaits the save itself, because commitTypedRemote needs to know
// whether it went through.
Task<bool> ProjectSettingsSheet::saveRemote(std::string text)
{
    // Sheet, model and id are copied before the first await; after it, members may be reached only
    // while `self` is set.
    QPointer<ProjectSettingsSheet> self(this);
    QPointer<AppModel> model = model_;
    const std::int64_t id = projectId_;
    update([](ProjectSettingsState& state) { state.saving = true; });
    auto changes = typedRemoteChanges(text);
    const auto store = model ? model->store() : nullptr;
    std::function<Task<void>()> save = [store, id, changes] { return sendProjectChange(store, id, changes); };
    const bool saved = co_await performInSettingsSheet(self, model, std::nullopt, std::move(save));
    if (self) update([](ProjectSettingsState& state) { state.saving = false; });
    co_return saved;
}

void ProjectSettingsSheet::refreshLinkedFolder()
{
    const ProjectDetail* shown = detail();
    if (!shown || !model_) return;
    auto folder = LinkedFolders{model_->defaults()}.folder(shown->id, shown->key);
    // Capturing by reference works because update() runs the change before it returns, while
    // `folder` still exists.
    update([&](ProjectSettingsState& state) { state.linkedFolder = std::move(folder); });
}

void ProjectSettingsSheet::finish()
{
    // A second press while the remote is still being saved does nothing. The flag is cleared at
    // the end, so Done works again after a failed save.
    if (finishing_ || !model_) return;
    finishing_ = true;
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while the closure is destroyed at the end of this statement with the coroutine possibly
    // still suspended.
    spawn<void>(model_->executor(), [](QPointer<ProjectSettingsSheet> sheet) -> Task<void> {
        co_await finishSettingsSheet(sheet);
        if (sheet) sheet->finishing_ = false;
    }(QPointer<ProjectSettingsSheet>(this)));
}

void ProjectSettingsSheet::present(QDialog* sheet)
{
    // Only one sheet is tracked at a time, so an earlier one is closed first. presented_ turns
    // null by itself when its sheet is deleted.
    if (presented_) presented_->close();
    presented_ = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void ProjectSettingsSheet::presentBriefEdit(BriefEdit edit)
{
    // Each editor is opened with the record as it stands now; while the record is missing, none
    // opens.
    const ProjectDetail* shown = detail();
    if (!shown || !model_) return;
    switch (edit) {
    case BriefEdit::why:
        present(projectWhySheet(*model_, *shown, this));
        return;
    case BriefEdit::criteria:
        present(projectCompletionCriteriaSheet(*model_, *shown, this));
        return;
    case BriefEdit::stages:
        present(new StageNamesSheet(*model_, *shown, this));
        return;
    case BriefEdit::deliverable:
        present(new NewDeliverableSheet(*model_, *shown, this));
        return;
    }
}

void ProjectSettingsSheet::presentAddPeople()
{
    // Goes to the AppModel as a workspace sheet and not through present(), so presented() doesn't
    // report it. The same holds for the guests' sheet.
    if (model_) model_->setSheet(WorkspaceSheet{WorkspaceSheet::AddPeople{projectId_}});
}

void ProjectSettingsSheet::presentGuests()
{
    if (model_) model_->setSheet(WorkspaceSheet{WorkspaceSheet::Guests{projectId_}});
}

void ProjectSettingsSheet::presentWhereWorkHappens()
{
    if (model_) present(new WhereWorkHappensSheet(*model_, projectId_, this));
}

void ProjectSettingsSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::surface, *this));
}

// Column, header and body each work out the current section for themselves from the same state and
// record, so they agree within one pass.
void ProjectSettingsSheet::refresh()
{
    const ProjectDetail* shown = detail();
    loading_->setKey(shown ? std::optional<std::string>(shown->key) : std::nullopt);
    refreshColumn();
    refreshHeader();
    refreshBody();
    savesNote_->setVisible(!state_.refusal);
    refusal_->setVisible(state_.refusal.has_value());
    if (state_.refusal) refusal_->setMessage(*state_.refusal);
}

void ProjectSettingsSheet::refreshColumn()
{
    const ProjectDetail* shown = detail();
    // The identity block: made once, so that a change of the Project shows in the same labels.
    identity_->setVisible(shown != nullptr);
    if (shown) {
        // identityName_ doubles as the sign that the block has been built; it is set once here and
        // never cleared.
        if (!identityName_) {
            auto* column = new QVBoxLayout(identity_);
            column->setContentsMargins(6, 0, 0, 0);
            column->setSpacing(6);
            auto* keyLine = new QHBoxLayout;
            keyLine->setSpacing(6);
            identityDot_ = new RouteDot(shown->routeColour, 9, identity_);
            keyLine->addWidget(identityDot_, 0, Qt::AlignVCenter);
            identityKey_ = new ThemedLabel(QString(), P::text3, identity_);
            identityKey_->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
            keyLine->addWidget(identityKey_, 1, Qt::AlignVCenter);
            column->addLayout(keyLine);
            identityName_ = new ThemedLabel(QString(), P::text1, identity_);
            identityName_->setObjectName(QStringLiteral("projectSettingsName"));
            identityName_->setFont(brandFont("HaasGrotTextTrial-75Bold", 18));
            identityName_->setWordWrap(true);
            // Room for two lines at most: with a line spacing of 22 that is 22 * 2 + 2 = 46.
            identityName_->setMaximumHeight(QFontMetrics(identityName_->font()).lineSpacing() * 2 + 2);
            column->addWidget(identityName_);
        }
        identityDot_->setRoute(shown->routeColour);
        identityKey_->setText(qt(shown->key));
        identityName_->setText(qt(shown->name));
    }

    const auto shownList = sections();
    const auto current = section();
    // Rows are touched only when the list itself differs. Picking another section leaves the list
    // equal and changes just the looks below.
    if (shownList != rowSections_) {
        rowSections_ = shownList;
        std::vector<std::int64_t> ids;
        // The section's own number is the row's key, so a section keeps its key when its place in
        // the list moves.
        for (const auto listed : shownList) ids.push_back(static_cast<std::int64_t>(listed));
        // A section that comes or goes leaves the rows of the others standing.
        sectionRows_->setRows(rowKeys(ids), [this, &shownList](const RowKey&, std::size_t index) -> QWidget* {
            const auto listed = shownList[index];
            auto* row = new SettingsSectionRow(listed, identity_->parentWidget());
            row->setObjectName(QString::fromUtf8("projectSettingsRow-") + qt(rawValue(listed)));
            // `listed` is captured by value, as shownList no longer exists by the time of a click.
            connect(row, &QAbstractButton::clicked, this, [this, listed] { pickSection(listed); });
            return row;
        });
        // Refilled in the order of the rows, so that rows_[i] belongs to rowSections_[i]; the loop
        // below relies on that.
        rows_.clear();
        for (QWidget* row : sectionRows_->rows()) rows_.push_back(static_cast<QAbstractButton*>(row));
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        std::optional<std::int64_t> count;
        if (rowSections_[i] == ProjectSettingsSection::people && shown) count = projectPeopleCount(*shown);
        // The cast holds because the factory above makes no other kind of row.
        static_cast<SettingsSectionRow*>(rows_[i])->setLook(rowSections_[i] == current, count);
    }
}

void ProjectSettingsSheet::refreshHeader()
{
    const ProjectDetail* shown = detail();
    const auto current = section();
    title_->setText(qt(PS::sectionTitle(current)));
    line_->setVisible(shown != nullptr);
    // The spoken name is built in two steps: window title and section title here, the summary line
    // at the end. While the record is missing, the line is hidden and the name stops after the
    // first two.
    header_->setAccessibleName(qt(PS::title) + QStringLiteral(", ") + title_->text());
    if (!shown) return;
    // Stays empty when the store holds no concourse for this Project, and the summary is then made
    // without one.
    std::optional<ProjectConcourse> concourse;
    if (model_ && model_->store()) {
        const auto& held = model_->store()->projectConcourse();
        if (const auto found = held.find(projectId_); found != held.end()) concourse = found->second;
    }
    line_->setText(qt(PS::sectionSummary(current, shown->name, projectPeopleCount(*shown), concourse)));
    header_->setAccessibleName(header_->accessibleName() + QStringLiteral(", ") + line_->text());
}

// Keeps the body while both the section and the presence of a record are unchanged, and only
// refreshes it. Any other change deletes it and makes a new one.
void ProjectSettingsSheet::refreshBody()
{
    const ProjectDetail* shown = detail();
    const auto current = section();
    const bool hasDetail = shown != nullptr;
    if (body_ && bodySection_ == current && bodyHadDetail_ == hasDetail) {
        body_->refresh();
        return;
    }
    // Deleted at once and not later, so the old body has left the column before the new one is
    // added. Deleting null does nothing.
    delete body_;
    body_ = nullptr;
    bodySection_ = current;
    bodyHadDetail_ = hasDetail;
    if (!hasDetail) return;
    body_ = makeSectionBody(current, *this, scroll_->widget());
    // Possible because currentSection falls back to People without asking whether it is offered.
    // body_ then stays null, and the next refresh tries again.
    if (!body_) return;
    bodyColumn_->addWidget(body_);
    body_->refresh();
    // Another section takes or gives back the scroll bar's room as it shows, not a frame later.
    if (isVisible()) takeScrollBarsRoomNow(*scroll_);
}

// open() returns at once, while the sheet is still showing. As the sheet deletes itself on
// closing, a caller that keeps the result should hold it in a QPointer.
ProjectSettingsSheet* showProjectSettingsSheet(AppModel& model, std::int64_t projectId,
                                               ProjectSettingsSection section, std::int64_t asked, QWidget* parent)
{
    auto* sheet = new ProjectSettingsSheet(model, projectId, section, asked, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace kestrove::app
