#include "Kestrove/ProjectScreen/ProjectView.h"

#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/MotionFrames.h"
#include "Kestrove/Controls/PageActions.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Dashboard/RefreshButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/ProjectPages/ProjectKnowledgeView.h"
#include "Kestrove/ProjectPages/ProjectTimelineView.h"
#include "Kestrove/ProjectScreen/ModePicker.h"
#include "Kestrove/ProjectScreen/NewTaskSheet.h"
#include "Kestrove/ProjectScreen/ProjectList.h"
#include "Kestrove/ProjectScreen/ProjectControlsRow.h"
#include "Kestrove/ProjectScreen/StatusFilter.h"
#include "Kestrove/Recording/RecordingSignalPill.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Recording/WorkPlaceBanner.h"
#include "Kestrove/ProjectPages/ProjectOverviewView.h"
#include "Kestrove/Requests/RequestsPage.h"
#include "Kestrove/Requests/RequestsSign.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/API/API.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Copy/CopyTaskTransfer.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/TaskViewFilter.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Calendar.h"
#include "Platform/Files.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

namespace kestrove::app {

// ---- Work that outlives the screen --------------------------------------------------------------

namespace {

Task<void> fetchTasksExport(std::shared_ptr<WorkspaceStore> store, std::shared_ptr<std::string> bytes,
                            std::int64_t projectId, TaskExportFormat format)
{
    *bytes = co_await store->exportTasks(projectId, format);
}

Task<void> loadShownProject(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    if (store) co_await store->loadProject(projectId);
}

Task<void> loadAllCompleteTasks(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool listMode)
{
    if (store && listMode) co_await store->showAllComplete(projectId, true);
}

// A blocking write on a worker: the file's bytes, or nothing.
void writeExportedTasksFile(std::string path, std::string data, bool replaceExisting)
{
    saveTasksFile(path, std::move(data), replaceExisting);
}

Task<void> saveOfferedTasksFile(QPointer<QWidget> parent, QPointer<AppModel> model,
                                std::shared_ptr<ProjectScreenSession> session, ProjectView::SavePanel panel)
{
    const auto file = session->state.exportFile;
    std::optional<TasksFileDestination> destination;
    if (file) destination = co_await panel(parent, *file);
    // The panel has closed, whatever it answered.
    session->state.exporting = false;
    session->notify();
    TasksFileSave save;
    if (file && destination) {
        // Only a file the person agreed to replace is replaced; one that appeared since is kept.
        try {
            co_await offMain(&writeExportedTasksFile, destination->path, file->data, destination->replaceConfirmed);
            save.result = TasksFileSave::Result::saved;
        } catch (const std::exception& error) {
            save.result = TasksFileSave::Result::failed;
            save.error = error.what();
        }
    }
    const auto toast = exportOutcomeToast(file, save);
    if (toast && model) model->showToast(toast->message, toast->tone, toast->symbol);
}

// The system's save panel, non-native so it behaves alike on every desktop, awaited without a
// nested event loop. It asks before replacing a file, so a file there when it closes was agreed to.
Task<std::optional<TasksFileDestination>> openTasksSavePanel(QWidget* parent, TasksFile file)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("tasksSavePanel"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(QString::fromStdString(tasksFileNameFilter(file.format)));
    dialog->setDefaultSuffix(file.format == TaskExportFormat::csv ? QStringLiteral("csv") : QStringLiteral("json"));
    dialog->selectFile(QString::fromStdString(file.filename));
    QPointer<QFileDialog> guarded(dialog);
    const int result = co_await presentSheet(dialog);
    if (!sheetAccepted(result) || !guarded || guarded->selectedFiles().isEmpty()) co_return std::nullopt;
    TasksFileDestination destination;
    destination.path = guarded->selectedFiles().constFirst().toStdString();
    std::error_code ignored;
    destination.replaceConfirmed = std::filesystem::exists(destination.path, ignored);
    co_return destination;
}

QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Lays every child over its whole area, so an old mode's content fades out where the new one
// fades in. While the header above it changes height, the host follows the header at each frame
// but what it shows keeps the tallest height it has been given since: the content is laid out
// once for the change, not at each frame of it, and is cut off below rather than drawn short.
class ProjectContentHost final : public QWidget {
public:
    static constexpr const char* leavingContent = "projectContentLeaving";

    explicit ProjectContentHost(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("projectContent")); }

    void hold(bool held)
    {
        heldHeight_ = !held ? 0 : held_ ? std::max(heldHeight_, height()) : height();
        held_ = held;
        if (!held) place();
    }
    QRect contentRect() const { return {0, 0, width(), std::max(height(), heldHeight_)}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (held_) heldHeight_ = std::max(heldHeight_, event->size().height());
        place();
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        // Nothing moves under Reduce Motion: a mode's content that fades out stays where it is
        // drawn while the header above takes another height at once.
        if (!reducesMotion()) return;
        const QPoint moved = event->pos() - event->oldPos();
        for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->property(leavingContent).toBool()) child->move(child->pos() - moved);
    }

private:
    void place()
    {
        const QRect shown = contentRect();
        // A mode's content that fades out keeps the size it is drawn at.
        for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->geometry() != shown && !child->property(leavingContent).toBool()) child->setGeometry(shown);
    }

    bool held_ = false;
    int heldHeight_ = 0;
};

IconButton* toolbarIconButton(const char* name, const char* symbol, QWidget* parent)
{
    auto* button = new IconButton(IconButtonStyle{28}, parent);
    button->setObjectName(QLatin1String(name));
    const std::string shown(symbol);
    button->setGlyph([shown](QPainter& painter, const QRectF& box, const QColor& ink) {
        const double side = 15;
        drawSymbol(painter, shown, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), ink);
    });
    return button;
}

} // namespace

Task<void> exportProjectTasks(QPointer<AppModel> model, std::shared_ptr<ProjectScreenSession> session,
                              ProjectDetail project, TaskExportFormat format)
{
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    auto bytes = std::make_shared<std::string>();
    AppModel::Operation fetch = [store, bytes, projectId = project.id, format] {
        return fetchTasksExport(store, bytes, projectId, format);
    };
    const bool fetched = co_await model->perform(std::nullopt, fetch);
    if (!fetched || !model) co_return;
    session->state.exportFile = exportedTasksFile(std::move(*bytes), format, project.key, model->wallClock()->now());
    session->state.exporting = true;
    session->notify();
}

// ---- The screen ---------------------------------------------------------------------------------

ProjectView::ProjectView(AppModel& model, std::int64_t projectId, QWidget* parent)
    : QWidget(parent), model_(model), projectId_(projectId), session_(std::make_shared<ProjectScreenSession>()),
      savePanel_(&openTasksSavePanel)
{
    setObjectName(QStringLiteral("projectView"));
    setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    loading_ = new QWidget(this);
    loading_->setObjectName(QStringLiteral("projectLoading"));
    auto* centred = new QVBoxLayout(loading_);
    centred->addWidget(new ProgressSpinner(18, loading_), 0, Qt::AlignCenter);
    column->addWidget(loading_, 1);

    page_ = new QWidget(this);
    auto* pageColumn = new QVBoxLayout(page_);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    header_ = new QWidget(page_);
    header_->setObjectName(QStringLiteral("projectHeader"));
    auto* headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(40, 14, 40, 16);
    headerColumn->setSpacing(20);
    pageColumn->addWidget(header_);
    // The controls row, and under it the status chips in list mode.
    controlsBlock_ = new QWidget(header_);
    controlsBlock_->setObjectName(QStringLiteral("controlsBlock"));
    auto* blockColumn = new QVBoxLayout(controlsBlock_);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(12);
    controls_ = new ProjectControlsRow(model_, [this](ProjectMode mode) { selectMode(mode); }, controlsBlock_);
    controls_->setTimelineChoices(timelineChoices());
    blockColumn->addWidget(controls_);
    headerColumn->addWidget(controlsBlock_);
    // What the mode shows in the controls comes, goes and glides; the block's height follows,
    // and the header grows or shrinks with it at each frame.
    headerMotion_ = new LayoutMotion(*controlsBlock_, {2});
    rule_ = new Hairline(page_);
    rule_->setObjectName(QStringLiteral("headerRule"));
    pageColumn->addWidget(rule_);
    contentHost_ = new ProjectContentHost(page_);
    pageColumn->addWidget(contentHost_, 1);
    connect(headerMotion_, &LayoutMotion::resized, this, [this] {
        if (!changingHeader_ && !headerMotion_->playing()) static_cast<ProjectContentHost*>(contentHost_)->hold(false);
    });
    // The work-place banner makes and gives back its room in the header as it fades, the controls
    // gliding and the content taking its height at each frame: a banner comes or goes seldom, and
    // content held at its old height would show its new foot at once at the end.
    new LayoutMotion(*header_, {2});
    column->addWidget(page_, 1);
    page_->hide();

    auto* newTaskShortcut = new QAction(this);
    newTaskShortcut->setObjectName(QStringLiteral("newTaskShortcut"));
    newTaskShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newTaskShortcut->setShortcutContext(Qt::WindowShortcut);
    connect(newTaskShortcut, &QAction::triggered, this, [this] {
        if (toolbar_.newTask) startCapture();
    });
    addAction(newTaskShortcut);

    session_->changed = [this] { stateChanged(); };

    load_ = new KeyedTask<std::int64_t>(*this, model_.executor(), projectId_, [this](std::int64_t id) {
        return loadShownProject(model_.store(), id);
    });
    completeLoad_ = new KeyedTask<std::string>(*this, model_.executor(), showAllCompleteKey(projectId_, mode_),
                                               [this](const std::string& key) {
                                                   return loadAllCompleteTasks(model_.store(), projectId_,
                                                                               key.ends_with("-true"));
                                               });

    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::projectDetails:
        case StoreProperty::taskLists:
        case StoreProperty::completeCounts:
        case StoreProperty::receivedInbox:
        case StoreProperty::sendingInboxKeys:
        case StoreProperty::answeredInboxKeys:
        case StoreProperty::projectHubs:
        case StoreProperty::timelines:
        case StoreProperty::account: recompute(); break;
        default: break;
        }
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        switch (property) {
        case AppProperty::projectSettingsRequest: answerSettingsRequest(); break;
        case AppProperty::projectModes:
        case AppProperty::taskViewFilter:
        case AppProperty::deliverablesByPerson:
        case AppProperty::isSample:
        case AppProperty::phase:
        case AppProperty::timeReference: recompute(); break;
        default: break;
        }
    });
    recompute();
    answerSettingsRequest();
}

ProjectView::~ProjectView()
{
    session_->changed = nullptr;
}

void ProjectView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The sign is drawn in the colours of the appearance it was made in.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        signKey_.clear();
        shownHeader_.reset();
        if (project()) recompute();
    }
}

const ProjectDetail* ProjectView::project() const
{
    const auto& store = model_.store();
    if (!store) return nullptr;
    const auto& details = store->projectDetails();
    const auto found = details.find(projectId_);
    return found == details.end() ? nullptr : &found->second;
}

std::vector<TaskSummary> ProjectView::listed() const
{
    return statusFiltered(*visible_, model_.taskViewFilter());
}

QWidget* ProjectView::loadingIndicator() const
{
    return loading_->isVisibleTo(this) ? loading_ : nullptr;
}

ProjectBoard* ProjectView::board() const
{
    return qobject_cast<ProjectBoard*>(content_);
}

ProjectList* ProjectView::list() const
{
    return qobject_cast<ProjectList*>(content_);
}

ProjectTimelineView* ProjectView::timeline() const
{
    return qobject_cast<ProjectTimelineView*>(content_);
}

TimelineChoices ProjectView::timelineChoices() const
{
    const std::weak_ptr<ProjectScreenSession> weak = session_;
    TimelineChoices choices;
    choices.read = [weak] {
        const auto session = weak.lock();
        return session ? TimelineFilters{session->state.timelinePerson, session->state.timelineStatus}
                       : TimelineFilters{};
    };
    choices.write = [weak](TimelineFilters filters) {
        const auto session = weak.lock();
        if (!session) return;
        session->state.timelinePerson = filters.person;
        session->state.timelineStatus = filters.status;
        session->notify();
    };
    return choices;
}

ProjectOverviewView* ProjectView::overview() const
{
    return qobject_cast<ProjectOverviewView*>(content_);
}

ModePicker* ProjectView::modePicker() const
{
    return controls_->picker();
}

StatusFilter* ProjectView::statusFilter() const
{
    return statusFilter_;
}

void ProjectView::recompute()
{
    const auto& store = model_.store();
    const ProjectDetail* loaded = project();
    const auto stored = model_.projectModes().find(projectId_);
    const auto storedMode =
        stored == model_.projectModes().end() ? std::nullopt : std::optional<ProjectMode>(stored->second);
    mode_ = pagedProjectMode(shownProjectMode(storedMode, model_.defaultProjectMode(), loaded));
    title_ = projectWindowTitle(loaded);
    setWindowTitle(QString::fromStdString(title_));
    static_cast<KeyedTask<std::string>*>(completeLoad_)->setKey(showAllCompleteKey(projectId_, mode_));

    const auto arrival = projectArrivalKey(loaded != nullptr, mode_);
    if (arrival != arrivalKey_) {
        arrivalKey_ = arrival;
        ArrivalScope::on(*this).evaluate(ArrivalKey(arrival));
    }

    loading_->setVisible(!loaded);
    page_->setVisible(loaded != nullptr);
    if (loaded && store) {
        const auto& lists = store->taskLists();
        const auto list = lists.find(projectId_);
        const std::vector<TaskSummary>* tasks = list == lists.end() ? nullptr : &list->second;
        const auto account = store->account();
        visible_ = std::make_shared<const std::vector<TaskSummary>>(
            visibleTasks(*loaded, tasks, model_.deliverableFilter(*loaded), model_.taskViewFilter(),
                         account ? std::optional<std::int64_t>(account->id) : std::nullopt));
        // The header's change may move the content at once.
        contentStood_.reset();
        if (content_) contentStood_ = content_->mapTo(page_, QPoint());
        applyHeader(*loaded);
        applyContent(*loaded);
    } else {
        visible_ = std::make_shared<const std::vector<TaskSummary>>();
        // The header comes on screen again once the Project is back.
        headerArrival_.clear();
    }
    applyToolbar();
    emit screenChanged();
}

ProjectHeaderShown ProjectView::headerShown(const ProjectDetail& project) const
{
    const auto& store = model_.store();
    const auto& lists = store->taskLists();
    const auto list = lists.find(projectId_);
    const auto& inbox = store->inbox();
    const auto& hubs = store->projectHubs();
    const auto hub = hubs.find(projectId_);
    const auto& timelines = store->timelines();
    const auto timeline = timelines.find(projectId_);
    const auto calendar = kestrove::calendar(model_.timeReference());

    SignStatementInputs in;
    in.mode = mode_;
    in.project = &project;
    in.tasks = list == lists.end() ? nullptr : &list->second;
    in.inbox = inbox ? &*inbox : nullptr;
    in.hiddenComplete = store->hiddenCompleteCount(projectId_);
    in.hub = hub == hubs.end() ? nullptr : &hub->second;
    in.timeline = timeline == timelines.end() ? nullptr : &timeline->second;
    in.now = model_.wallClock()->now();
    in.calendar = &calendar;
    in.reference = model_.timeReference();
    in.locale = QLocale().name().toStdString();

    ProjectHeaderShown shown;
    shown.mode = mode_;
    shown.project = project;
    shown.statement =
        mode_ == ProjectMode::timeline ? ProjectTimelineView::summaryLine(projectId_, in.now, model_) : signStatement(in);
    if (mode_ == ProjectMode::list)
        shown.counts = statusCounts(
            *visible_, store->hiddenCompleteCountIfListed(projectId_, static_cast<std::int64_t>(visible_->size())));
    return shown;
}

void ProjectView::applyHeader(const ProjectDetail& project)
{
    auto shown = headerShown(project);
    // A store change that leaves the header as it shows plays nothing and draws nothing again; what
    // it laid out anew below (the content) still takes its place in the change's turn.
    if (!headerArrival_.empty() && shownHeader_ == shown) {
        headerMotion_->layOutNow();
        return;
    }
    shownHeader_ = std::move(shown);
    auto* host = static_cast<ProjectContentHost*>(contentHost_);
    host->hold(true);
    // A change that takes over from one still running does not let the content go meanwhile.
    changingHeader_ = true;
    headerMotion_->play(Animation::standard(), [&] { changeHeader(*shownHeader_); });
    changingHeader_ = false;
    if (!headerMotion_->playing()) {
        host->hold(false);
    } else {
        // A change that moves only boxes within the controls tells nothing at its end: the content
        // is let go once the change is over in any case.
        if (!contentRelease_) contentRelease_ = new MotionFrames(*this, {});
        contentRelease_->play(Animation::standard().duration + 0.04, [this] {
            if (!headerMotion_->playing()) static_cast<ProjectContentHost*>(contentHost_)->hold(false);
        });
    }
    // The header's blocks come in one after another when they first come on screen (after the
    // change, which would otherwise settle them where they stand).
    if (headerArrives_) {
        headerArrives_ = false;
        StaggeredAppear::apply(*sign_, 0);
        auto* banner = header_->findChild<QWidget*>(QStringLiteral("workPlaceBannerHost"), Qt::FindDirectChildrenOnly);
        if (banner && !banner->isHidden()) StaggeredAppear::apply(*banner, 1);
        StaggeredAppear::apply(*controlsBlock_, 2);
    }
}

void ProjectView::changeHeader(const ProjectHeaderShown& shown)
{
    const ProjectDetail& project = shown.project;
    SignContent content;
    content.label = "Project \u00B7 " + project.key;
    content.title = project.name;
    content.statement = shown.statement;
    content.size = 44;
    content.statementColor = Tokens::Palette::lineStrong;
    const auto note = projectNote(project);
    auto* column = static_cast<QVBoxLayout*>(header_->layout());
    // A change of mode keeps the header's blocks, and what changes in them glides.
    if (headerArrival_.empty()) headerArrives_ = true;
    headerArrival_ = arrivalKey_;
    auto placeSign = [&](QWidget* sign) {
        sign->setObjectName(QStringLiteral("projectSign"));
        if (sign_) {
            // The old one fades out where it stood as the new one fades in.
            delete column->replaceWidget(sign_, sign);
            sign_->hide();
            sign_->deleteLater();
        } else {
            column->insertWidget(0, sign);
        }
        sign_ = sign;
    };
    auto* kestroveSign = dynamic_cast<KestroveSign*>(sign_);
    if (mode_ == ProjectMode::requests) {
        // The requests sign counts from the store itself; it is made once per arrival.
        if (auto* shown = dynamic_cast<RequestsSign*>(sign_)) {
            shown->setProject(project);
        } else {
            signKey_ = "requests";
            placeSign(new RequestsSign(model_, project));
        }
    } else if (kestroveSign && signKey_ == "sign") {
        // Another mode or statement is taken in place: the sign stays the sign, its words
        // cross-fading on the header's curve.
        kestroveSign->setTexts(content.label, content.title, content.statement,
                               crossFadingWords(motion(Animation::standard(), reducesMotion())));
        if (auto* shownNote = sign_->findChild<QWidget*>(QStringLiteral("projectNote")))
            static_cast<SignNote*>(shownNote)->setNote(note);
        if (auto* pill = dynamic_cast<RecordingSignalPill*>(sign_->findChild<QWidget*>(QStringLiteral("recordingSignal"))))
            pill->setProject(project);
    } else {
        signKey_ = "sign";
        // The recording pill follows the sign note.
        auto* noteRow = new QWidget;
        auto* noteLine = new QHBoxLayout(noteRow);
        noteLine->setContentsMargins(0, 0, 0, 0);
        noteLine->setSpacing(10);
        auto* shownNote = new SignNote(note);
        shownNote->setObjectName(QStringLiteral("projectNote"));
        noteLine->addWidget(shownNote);
        noteLine->addWidget(new RecordingSignalPill(model_, project, noteRow));
        placeSign(new KestroveSign(content, noteRow));
    }
    // The banner stands between the sign and the controls, and comes second.
    auto* banner = dynamic_cast<WorkPlaceBanner*>(
        header_->findChild<QWidget*>(QStringLiteral("workPlaceBannerHost"), Qt::FindDirectChildrenOnly));
    if (banner) {
        banner->setProject(project);
        banner->setAsks(mode_ != ProjectMode::overview);
    } else {
        banner = new WorkPlaceBanner(model_, project, mode_ != ProjectMode::overview, header_);
        column->insertWidget(column->indexOf(controlsBlock_), banner);
    }
    controls_->setInputs(project, mode_);
    auto* block = controlsBlock_;

    if (mode_ == ProjectMode::list) {
        const auto& counts = shown.counts;
        if (!statusFilter_) {
            // It fades in as the header makes room for it.
            statusFilter_ = new StatusFilter(model_, project, counts, block);
            static_cast<QVBoxLayout*>(block->layout())->addWidget(statusFilter_);
        } else {
            statusFilter_->setInputs(project, counts);
        }
    } else if (statusFilter_) {
        // It fades out where it stood as the header closes its room.
        static_cast<QVBoxLayout*>(block->layout())->removeWidget(statusFilter_);
        statusFilter_->hide();
        statusFilter_->deleteLater();
        statusFilter_ = nullptr;
    }
    rule_->setVisible(headerRuleShown(mode_));
}

void ProjectView::applyContent(const ProjectDetail& project)
{
    const auto& store = model_.store();
    const bool listed = store->taskLists().contains(projectId_);
    if (contentMode_ != mode_) {
        // The board keeps its entrance for the Tasks' arrival.
        if (mode_ == ProjectMode::board && !listed) return;
        QWidget* next = nullptr;
        if (mode_ == ProjectMode::board) {
            ProjectBoard::Actions actions;
            actions.newTask = [this] { startCapture(); };
            actions.editCapture = [this](const Capture& capture) { editCapture(capture); };
            next = new ProjectBoard(model_, project, visible_, std::move(actions), contentHost_);
        } else if (mode_ == ProjectMode::list) {
            next = new ProjectList(model_, project, this->listed(), contentHost_);
        } else if (mode_ == ProjectMode::knowledge) {
            next = new ProjectKnowledgeView(model_, project, contentHost_);
        } else if (mode_ == ProjectMode::requests) {
            next = new RequestsPage(model_, project, contentHost_);
        } else if (mode_ == ProjectMode::timeline) {
            next = new ProjectTimelineView(model_, project, timelineChoices(), contentHost_);
        } else if (mode_ == ProjectMode::overview) {
            ProjectOverviewView::Actions actions;
            actions.newTask = [this] { startCapture(); };
            actions.openSettings = [this](Copy::ProjectSettings::Section section) {
                model_.openProjectSettings(projectId_, section);
            };
            actions.showTimeline = [this] { selectMode(ProjectMode::timeline); };
            next = new ProjectOverviewView(model_, project, std::move(actions), contentHost_);
        } else {
            next = new QWidget(contentHost_);
        }
        next->setGeometry(static_cast<ProjectContentHost*>(contentHost_)->contentRect());
        if (content_) {
            QPointer<QWidget> leaving(content_);
            content_->setProperty(ProjectContentHost::leavingContent, true);
            // Under Reduce Motion it fades where it stood, whatever the header did meanwhile.
            if (reducesMotion() && contentStood_)
                content_->move(content_->pos() + *contentStood_ - content_->mapTo(page_, QPoint()));
            // The old mode's fade keeps its curve under Reduce Motion: it only fades anyway.
            ShiftFade{}.remove(*content_, Animation::quick().keepingCurve(), [leaving] {
                if (leaving) leaving->deleteLater();
            });
            ShiftFade{}.insert(*next, Animation::standard());
        } else {
            next->show();
        }
        content_ = next;
        contentMode_ = mode_;
        return;
    }
    if (auto* shown = board()) shown->setInputs(project, visible_);
    if (auto* shown = list()) shown->setInputs(project, this->listed());
    if (auto* shown = dynamic_cast<ProjectKnowledgeView*>(content_)) shown->setProject(project);
    if (auto* shown = timeline()) shown->setProject(project);
    if (auto* shown = overview()) shown->setProject(project);
    if (auto* shown = dynamic_cast<RequestsPage*>(content_)) shown->setProject(project);
}

void ProjectView::applyToolbar()
{
    toolbar_ = projectToolbar(project(), model_.isSample(), model_.phase());
    if (transferButton_) {
        transferButton_->setEnabled(toolbar_.transferEnabled);
        transferButton_->setToolTip(QString::fromStdString(toolbar_.transferHelp));
    }
    const std::pair<QAction*, bool> shown[] = {
        {transferAction_, toolbar_.transferMenu}, {newTaskAction_, toolbar_.newTask}, {settingsAction_, toolbar_.settings}};
    const auto showActions = [&shown] {
        for (const auto& [action, visible] : shown)
            if (action) action->setVisible(visible);
    };
    if (std::none_of(std::begin(shown), std::end(shown),
                     [](const auto& item) { return item.first && item.first->isVisible() != item.second; }))
        return;
    // The buttons that come with the loaded Project fade in as their room opens on the curve the
    // page toolbar's holder plays, Refresh gliding aside.
    LayoutMotion* room = refresh_ ? LayoutMotion::roomOf(*refresh_) : nullptr;
    if (!room || !refresh_->isVisible()) {
        showActions();
        return;
    }
    auto* toolbar = qobject_cast<QToolBar*>(refresh_->parentWidget());
    std::vector<QWidget*> coming;
    for (const auto& [action, visible] : shown)
        if (QWidget* button = action && toolbar ? toolbar->widgetForAction(action) : nullptr; button && visible && button->isHidden())
            coming.push_back(button);
    room->play(Animation::standard(), showActions);
    // The room opens for them without fading them in: they fade in here, as it opens.
    for (QWidget* button : coming)
        if (button->isVisible()) ShiftFade{}.insert(*button, Animation::standard());
}

void ProjectView::addPageActions(QToolBar& toolbar)
{
    auto* transfer = toolbarIconButton("taskTransferMenu", "arrow.up.arrow.down", &toolbar);
    transfer->setAccessibleName(qtText(Copy::TaskTransfer::title));
    auto* menu = new QMenu(transfer);
    menu->setObjectName(QStringLiteral("taskTransferItems"));
    auto* importItem = menu->addAction(qtText(Copy::TaskTransfer::importTasks));
    importItem->setObjectName(QStringLiteral("importTasks"));
    connect(importItem, &QAction::triggered, this, [this] {
        model_.setSheet(WorkspaceSheet{WorkspaceSheet::ImportTasks{projectId_}});
    });
    menu->addSeparator();
    auto* csv = menu->addAction(qtText(Copy::TaskTransfer::exportCSV));
    csv->setObjectName(QStringLiteral("exportCSV"));
    connect(csv, &QAction::triggered, this, [this] { startExport(TaskExportFormat::csv); });
    auto* kestroveFile = menu->addAction(qtText(Copy::TaskTransfer::exportKestroveFile));
    kestroveFile->setObjectName(QStringLiteral("exportKestroveFile"));
    connect(kestroveFile, &QAction::triggered, this, [this] { startExport(TaskExportFormat::kestrove); });
    connect(menu, &QMenu::aboutToShow, this, [this, importItem] { importItem->setEnabled(toolbar_.importEnabled); });
    // A plain toolbar button that opens its menu below itself, with no arrow beside it.
    opensMenuOnClick(*transfer, [transfer, menu] { menu->popup(transfer->mapToGlobal(QPoint(0, transfer->height()))); });
    transferMenu_ = menu;
    transferButton_ = transfer;

    auto* refresh = new RefreshButton(model_, &toolbar);
    refresh_ = refresh;

    auto* settings = toolbarIconButton("projectSettingsButton", "slider.horizontal.3", &toolbar);
    settings->setAccessibleName(qtText(Copy::Priority::projectSettings));
    settings->setToolTip(qtText(Copy::Priority::projectSettings));
    connect(settings, &QAbstractButton::clicked, this, [this] {
        app::openSettingsFromToolbar(session_->state);
        session_->notify();
        presentSettings();
    });

    auto* newTask = toolbarIconButton("newTaskButton", "plus", &toolbar);
    newTask->setAccessibleName(QStringLiteral("New Task"));
    setKeyedToolTip(*newTask, "Capture a Task (\u2318N)");
    connect(newTask, &QAbstractButton::clicked, this, [this] { startCapture(); });

    const auto actions = PageActions({transfer, refresh, settings, newTask}).addTo(toolbar);
    transferAction_ = actions.at(0);
    settingsAction_ = actions.at(2);
    newTaskAction_ = actions.at(3);
    applyToolbar();
}

QMenu* ProjectView::transferMenu() const
{
    return transferMenu_;
}

QAbstractButton* ProjectView::newTaskButton() const
{
    if (!newTaskAction_) return nullptr;
    auto* toolbar = qobject_cast<QToolBar*>(newTaskAction_->parent());
    return toolbar ? qobject_cast<QAbstractButton*>(toolbar->widgetForAction(newTaskAction_)) : nullptr;
}

void ProjectView::startCapture()
{
    if (!project()) return;
    app::startCapture(session_->state);
    session_->notify();
}

void ProjectView::editCapture(const Capture& capture)
{
    app::editCapture(session_->state, capture);
    session_->notify();
}

void ProjectView::openSettings(Copy::ProjectSettings::Section section)
{
    app::openSettings(session_->state, section);
    session_->notify();
    presentSettings();
}

void ProjectView::presentSettings()
{
    const auto& state = session_->state;
    if (!state.settingUp) return;
    if (settingsSheet_) {
        settingsSheet_->ask(state.settingsSection, state.settingsAsked);
        return;
    }
    settingsSheet_ = showProjectSettingsSheet(model_, projectId_, state.settingsSection, state.settingsAsked, this);
    std::weak_ptr<ProjectScreenSession> weakSession = session_;
    connect(settingsSheet_, &QDialog::finished, this, [weakSession] {
        if (const auto session = weakSession.lock()) {
            session->state.settingUp = false;
            session->notify();
        }
    });
}

void ProjectView::selectMode(ProjectMode mode)
{
    model_.setProjectMode(mode, projectId_);
}

void ProjectView::startExport(TaskExportFormat format)
{
    const ProjectDetail* loaded = project();
    if (!loaded) return;
    // Not tied to the panel or the menu: a later answer replaces an earlier one.
    spawn<void>(model_.executor(), exportProjectTasks(QPointer<AppModel>(&model_), session_, *loaded, format));
}

void ProjectView::setSavePanel(SavePanel panel)
{
    savePanel_ = std::move(panel);
}

void ProjectView::answerSettingsRequest()
{
    if (!app::answerSettingsRequest(session_->state, model_.projectSettingsRequest(), projectId_)) return;
    model_.setProjectSettingsRequest(std::nullopt);
    session_->notify();
    presentSettings();
}

namespace {

// Awaits the capture sheet; however it closed, the screen no longer edits a capture.
Task<void> awaitCaptureSheet(NewTaskSheet* sheet, std::weak_ptr<ProjectScreenSession> weakSession)
{
    co_await presentSheet(sheet);
    if (const auto session = weakSession.lock()) {
        captureSheetClosed(session->state);
        session->notify();
    }
}

} // namespace

NewTaskSheet* ProjectView::captureSheet() const
{
    return qobject_cast<NewTaskSheet*>(captureSheet_.data());
}

void ProjectView::presentCaptureSheet()
{
    const ProjectDetail* loaded = project();
    // Without the Project the sheet has nothing to show; it opens once the Project is there.
    // A sheet that has closed may wait for its deletion.
    if (!loaded || (captureSheet_ && captureSheet_->isVisible())) return;
    auto* sheet =
        new NewTaskSheet(model_, *loaded, model_.deliverableFilter(*loaded), session_->state.editingCapture, this);
    captureSheet_ = sheet;
    spawn<void>(model_.executor(), awaitCaptureSheet(sheet, session_));
}

void ProjectView::stateChanged()
{
    if (auto* shown = timeline()) shown->choicesChanged();
    controls_->timelineChoicesChanged();
    if (session_->state.creating) presentCaptureSheet();
    if (!session_->state.exporting)
        savePanelOpen_ = false;
    else if (!savePanelOpen_)
        presentSavePanel();
    emit screenChanged();
}

void ProjectView::presentSavePanel()
{
    savePanelOpen_ = true;
    // The panel closes with the screen; the write and its toast do not need the screen.
    spawn<void>(model_.executor(), saveOfferedTasksFile(QPointer<QWidget>(this), QPointer<AppModel>(&model_),
                                                        session_, savePanel_));
}

} // namespace kestrove::app
