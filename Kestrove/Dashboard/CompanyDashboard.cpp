#include "Kestrove/Dashboard/CompanyDashboard.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/PageActions.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Dashboard/AgentsCell.h"
#include "Kestrove/Dashboard/CompanyDashboardModel.h"
#include "Kestrove/Dashboard/FinishSettingUpLine.h"
#include "Kestrove/Dashboard/FocusPanel.h"
#include "Kestrove/Dashboard/RefreshButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Route/ProjectRouteStrip.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "Kestrove/Controls/KeyNames.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopyOverview.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolBar>

namespace kestrove::app {

// Loads, one after another, the Task lists of the overview's Projects that the store lacks.
Task<void> loadMissingTaskLists(std::shared_ptr<WorkspaceStore> store)
{
    if (!store) co_return;
    const auto overview = store->overview();
    for (const auto id : dashboardProjectIds(overview))
        if (!store->taskLists().contains(id)) co_await store->loadTasks(id);
}

namespace {

// Scans apart from the page's job, so that a scan already started still stores its result.
Task<void> scanAndStore(std::weak_ptr<AgentPluginModel> plugins, std::string serverURL,
                        std::vector<std::string> folders, std::optional<std::filesystem::path> home)
{
    auto scan = co_await AgentPluginModel::scanConfiguration(std::move(serverURL), std::move(folders), std::move(home));
    if (const auto held = plugins.lock()) held->store(std::move(scan));
}

// Reloads the agent connections and rescans the agents' configuration, once a minute.
Task<void> watchAgents(QPointer<AppModel> model, std::shared_ptr<Executor> executor)
{
    while (!isCancelled() && model) {
        if (const auto store = model->store()) co_await store->loadAgentConnections();
        if (!model) co_return;
        if (const auto plugins = model->agentPlugins()) {
            const auto folders = LinkedFolders{plugins->defaults()}.all();
            auto scan = spawn(executor, scanAndStore(plugins, model->serverURL(), folders, plugins->scanHome()));
            co_await scan;
        }
        co_await sleepFor(CompanyDashboard::agentsInterval);
    }
}

// "As of Fri 19 Dec · 9:05 am": flips every time of the app between local time and Zulu.
class AsOfNote final : public QAbstractButton {
public:
    AsOfNote(AppModel& model, platform::Instant date, QWidget* parent) : QAbstractButton(parent), model_(model)
    {
        new FocusMarkOver(*this, 6);
        setObjectName(QStringLiteral("asOfNote"));
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Switch between local time and Zulu"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        note_ = new SignNote({}, this);
        note_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Its words narrow or widen with the note's room, so that the old ones are not cut short
        // as they fade.
        LayoutMotion::setSizeFollows(*note_);
        row->addWidget(note_);
        setDate(date);
        connect(this, &QAbstractButton::clicked, this, [this] { model_.toggleTimeReference(); });
    }
    QSize sizeHint() const override { return note_->sizeHint(); }

    // The moment in the time the app shows now, in place: the note pressed stays under the keyboard.
    // On `animation`, the new words take the old ones' place.
    void setDate(platform::Instant date, const Animation* animation = nullptr)
    {
        const QString text = qt("As of " + KestroveTime::dateTime(date, model_.timeReference(),
                                                                  platform::currentZoneIdentifier(),
                                                                  platform::userLocale()));
        if (text == note_->text()) return;
        const auto change = [&] {
            note_->setText(text);
            setAccessibleName(text);
            updateGeometry();
        };
        if (!animation || !isVisible() || !parentWidget()) {
            change();
            return;
        }
        // Gliding, the words go with the note's leading edge, the part they share staying as one.
        if (!standsStill(*animation, reducesMotion())) {
            crossFadeWords(*note_, change, *animation);
            return;
        }
        // Standing still, the note takes its new width at once and its words start elsewhere: the
        // old ones fade out whole where they stood before the new ones fade in, never seen over
        // one another.
        if (QWidget* picture = fadeOutWhereItStood(*this, {}, *animation, parentWidget()))
            LayoutMotion::setLeavingByItself(*picture, true);
        change();
        changeLookAfter(*note_, MotionLook{0, QPointF(), 1}, {}, *animation, LayoutMotion::untilFaded(*animation));
    }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    AppModel& model_;
    SignNote* note_ = nullptr;
};

IconButton* toolbarButton(const char* name, const char* symbol, const QString& label, QWidget* parent)
{
    auto* button = new IconButton(IconButtonStyle{28}, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(label);
    const std::string shown(symbol);
    button->setGlyph([shown](QPainter& painter, const QRectF& box, const QColor& ink) {
        const double side = 15;
        drawSymbol(painter, shown, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), ink);
    });
    return button;
}

QWidget* block(const char* name, QWidget* parent)
{
    auto* made = new QWidget(parent);
    made->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(made);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return made;
}

void clear(QWidget* host)
{
    for (auto* child : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        host->layout()->removeWidget(child);
        child->hide();
        child->deleteLater();
    }
}

} // namespace

CompanyDashboard::CompanyDashboard(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("companyDashboard"));

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("companyDashboardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->addWidget(scroll);

    auto* centring = new QWidget;
    auto* row = new QHBoxLayout(centring);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QWidget(centring);
    column->setObjectName(QStringLiteral("companyDashboardColumn"));
    column->setMaximumWidth(columnWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(1);
    row->addWidget(column, 1000, Qt::AlignTop);
    row->addStretch(1);
    setScrolledContent(*scroll, centring, qt(Copy::dashboardPage));
    layScrollBarOverContent(*scroll);
    stopOnlyWhileItScrolls(*scroll);

    // The route strips reach `ProjectRoute::bleed` past the column on each side; everything
    // else keeps to the column.
    constexpr int bleed = ProjectRoute::bleed;
    stack_ = new QVBoxLayout(column);
    stack_->setContentsMargins(48 - bleed, 18, 48 - bleed, 48);
    stack_->setSpacing(0);
    signHost_ = block("signHost", column);
    finishHost_ = block("finishLineHost", column);
    auto* boardHost = block("signalBoardHost", column);
    board_ = new SignalBoard(model, boardHost);
    boardHost->layout()->addWidget(board_);
    focusHost_ = block("focusPanelHost", column);
    routesHost_ = block("routeStrips", column);
    routes_ = new KeyedRows(*routesHost_->layout());
    emptyHost_ = block("emptyStateHost", column);
    // The focus panel's rows reach as far past the column as the strips do.
    focusPanel_ = new FocusPanel(model, FocusPanelInputs{focus_}, focusHost_);
    focusHost_->layout()->addWidget(focusPanel_);
    for (auto* host : {signHost_, boardHost, emptyHost_})
        host->layout()->setContentsMargins(bleed, 0, bleed, 0);
    finishHost_->layout()->setContentsMargins(bleed, 24, bleed, 0);
    finishHost_->hide();
    stack_->addWidget(signHost_);
    stack_->addWidget(finishHost_);
    stack_->addSpacing(32);
    stack_->addWidget(boardHost);
    stack_->addSpacing(40);
    stack_->addWidget(focusHost_);
    stack_->addWidget(routesHost_);
    stack_->addWidget(emptyHost_);
    stack_->addStretch(1);
    motion_ = new LayoutMotion(*column, {2});

    board_->focusChosen = [this](OverviewSignal signal) { setFocusSignal(signal); };
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::connection:
        case StoreProperty::overview: overviewChanged(); break;
        case StoreProperty::receivedInbox:
        case StoreProperty::sendingInboxKeys:
        case StoreProperty::answeredInboxKeys: rebuildSign(); break;
        case StoreProperty::account:
        case StoreProperty::currentCompany:
        case StoreProperty::projects: rebuildFinishLine(); break;
        default: break;
        }
    });
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        switch (property) {
        case AppProperty::timeReference: rebuildSign(); break;
        case AppProperty::macRecording: rebuildFinishLine(); break;
        default: break;
        }
    });

    const auto store = model.store();
    taskLists_ = new KeyedTask<std::vector<std::int64_t>>(
        *this, model.executor(), dashboardProjectIds(store ? store->overview() : std::nullopt),
        [held = QPointer<AppModel>(&model)](const std::vector<std::int64_t>&) {
            return loadMissingTaskLists(held ? held->store() : nullptr);
        });
    agents_ = new KeyedTask<int>(*this, model.executor(), 0,
                                 [held = QPointer<AppModel>(&model), executor = model.executor()](int) {
                                     return watchAgents(held, executor);
                                 });
    overviewChanged();
    rebuildFinishLine();
}

CompanyDashboard::~CompanyDashboard() = default;

void CompanyDashboard::addPageActions(QToolBar& toolbar)
{
    std::vector<QWidget*> actions{new RefreshButton(model_, &toolbar)};
    if (model_.canEditCategories()) {
        auto* invite = toolbarButton("invitePeople", "person.badge.plus", qt(Copy::Overview::invitePeople), &toolbar);
        std::optional<std::string> company;
        if (const auto& store = model_.store())
            if (const auto& current = store->currentCompany()) company = current->name;
        invite->setToolTip(qt(inviteTooltip(company)));
        connect(invite, &QAbstractButton::clicked, this,
                [this] { model_.setSheet(WorkspaceSheet{WorkspaceSheet::Invite{}}); });
        actions.push_back(invite);
    }
    if (model_.canCreateProjects()) {
        auto* create = toolbarButton("newProject", "plus", qt(Copy::Overview::newProject), &toolbar);
        setKeyedToolTip(*create, Copy::Overview::newProjectHelp);
        connect(create, &QAbstractButton::clicked, this,
                [this] { model_.setSheet(WorkspaceSheet{WorkspaceSheet::NewProject{}}); });
        actions.push_back(create);
    }
    PageActions(std::move(actions)).addTo(toolbar);
}

void CompanyDashboard::setFocusSignal(OverviewSignal signal)
{
    board_->setFocusSignal(signal);
    if (signal == focus_) return;
    focus_ = signal;
    focusPanel_->setInputs(FocusPanelInputs{focus_});
}

void CompanyDashboard::overviewChanged()
{
    const auto store = model_.store();
    const auto overview = store ? store->overview() : std::nullopt;
    board_->setBoard(overview ? std::optional<Board>(overview->board) : std::nullopt);
    rebuildSign();
    rebuildRoutes();
    rebuildEmptyState();
    static_cast<KeyedTask<std::vector<std::int64_t>>*>(taskLists_)->setKey(dashboardProjectIds(overview));
}

void CompanyDashboard::rebuildSign()
{
    const auto store = model_.store();
    const auto overview = store ? store->overview() : std::nullopt;
    const auto face = dashboardSign(overview, store ? store->inboxCount() : 0);
    if (!sign_) {
        SignContent content;
        content.label = std::string(Copy::dashboard);
        content.title = face.title;
        content.statement = face.statement;
        content.size = 52;
        content.stacked = true;
        content.sublined = false;
        content.statementColor = Tokens::Palette::lineStrong;
        auto* note = new AsOfNote(model_, overview ? overview->generatedAt : platform::Instant{}, nullptr);
        // The note's room stays as it comes and goes: the sign keeps its height and the page its place.
        QSizePolicy kept = note->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        note->setSizePolicy(kept);
        sign_ = new KestroveSign(content, note, signHost_);
        note->setVisible(face.asOfNote);
        sign_->setObjectName(QStringLiteral("dashboardSign"));
        signHost_->layout()->addWidget(sign_);
        // The note's parts are two levels down.
        signMotion_ = new LayoutMotion(*sign_, {2});
        return;
    }
    // The sign takes new texts, and its note a new moment or time, in place: a note pressed or
    // focused stays under the pointer and the keyboard. Its words cross-fade where they stand, and
    // what follows glides as a line more or less moves it.
    auto* note = static_cast<AsOfNote*>(sign_->findChild<QAbstractButton*>(QStringLiteral("asOfNote")));
    const Animation& change = motion(Animation::standard(), reducesMotion());
    motion_->play(change, [&] {
        sign_->setTexts(std::string(Copy::dashboard), face.title, face.statement, crossFadingWords(change));
        // The note narrows or widens as its time flips between local and Zulu: its room follows the
        // curve, and the words cross-fade in it.
        if (face.asOfNote)
            signMotion_->play(change, [&] { note->setDate(overview->generatedAt, &change); });
        if (face.asOfNote == note->isVisible()) return;
        if (face.asOfNote) {
            note->show();
            arriveFrom(*note, {}, change, 0);
        } else {
            fadeOutWhereItStood(*note, {}, change);
            note->hide();
        }
    });
}

void CompanyDashboard::rebuildFinishLine()
{
    const auto line = model_.recordingFinishLine();
    if (!line && !finishLine_) return;
    if (line && finishLine_ && finishLine_->face() == finishLineFace(*line, model_))
        return;
    // The line fades in or out as its room opens or closes on the curve, the rest of the page
    // gliding; another form takes its words in place.
    motion_->play(Animation::standard(), [&] {
        if (!line) {
            clear(finishHost_);
            finishLine_ = nullptr;
            finishHost_->hide();
            return;
        }
        if (finishLine_) {
            finishLine_->setLine(*line);
            return;
        }
        finishLine_ = new FinishSettingUpLine(model_, *line, finishHost_);
        finishHost_->layout()->addWidget(finishLine_);
        finishHost_->show();
    });
}

void CompanyDashboard::rebuildRoutes()
{
    const auto store = model_.store();
    const auto overview = store ? store->overview() : std::nullopt;
    const auto ids = rowKeys(dashboardProjectIds(overview));
    if (ids != routes_->ids() && overview) {
        // The page is one arrival per company: the strips that come with it enter one after
        // another, later ones at once.
        const auto company = store->currentCompany();
        ArrivalScope::on(*routesHost_->parentWidget()).evaluate(ArrivalKey(company ? company->id : std::int64_t{0}));
    }
    // The strips rise into place from below: their box keeps the rise's room under the last one,
    // out of the page's bottom padding, so that its edge cuts nothing off as that one comes in.
    const int rise = ids.empty() ? 0 : static_cast<int>(StaggeredAppear::rise);
    routesHost_->layout()->setContentsMargins(0, ids.empty() ? 0 : 16, 0, rise);
    stack_->setContentsMargins(48 - ProjectRoute::bleed, 18, 48 - ProjectRoute::bleed, 48 - rise);
    // A strip stays with its Project and takes its new counts in place.
    routes_->setRows(
        ids,
        [&](const RowKey&, std::size_t index) -> QWidget* {
            auto* strip = new ProjectRoute(model_, overview->projects[index], 16, routesHost_);
            StaggeredAppear::apply(*strip, static_cast<int>(index) + 1);
            return strip;
        },
        [&](const RowKey&, QWidget& strip, std::size_t index) {
            static_cast<ProjectRoute&>(strip).setProject(overview->projects[index]);
            return true;
        },
        false);
}

std::vector<ProjectRoute*> CompanyDashboard::routes() const
{
    std::vector<ProjectRoute*> strips;
    for (QWidget* strip : routes_->rows()) strips.push_back(static_cast<ProjectRoute*>(strip));
    return strips;
}

void CompanyDashboard::rebuildEmptyState()
{
    const auto store = model_.store();
    const bool shows = dashboardShowsEmptyState(store ? store->overview() : std::nullopt);
    // Kept while it shows the same buttons: an overview that changes nothing in it leaves it be.
    const EmptyFace face{shows, shows && model_.canCreateProjects(), shows && model_.canEditCategories()};
    if (face == emptyFace_) return;
    emptyFace_ = face;
    clear(emptyHost_);
    empty_ = nullptr;
    if (!shows) return;
    emptyHost_->layout()->setContentsMargins(ProjectRoute::bleed, 44, ProjectRoute::bleed, 0);
    auto* holder = new QWidget(emptyHost_);
    holder->setObjectName(QStringLiteral("dashboardEmptyState"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new EmptyState(std::string(Copy::Overview::noProjectsTitle),
                                     platformKeyNames(Copy::NewProject::emptyDashboard), std::nullopt, holder),
                      0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->setContentsMargins(0, 0, 0, 26);
    buttons->addStretch(1);
    if (face.start) {
        auto* start = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, holder);
        start->setObjectName(QStringLiteral("startProject"));
        start->setText(qt(Copy::Overview::startProject));
        connect(start, &QAbstractButton::clicked, this,
                [this] { model_.setSheet(WorkspaceSheet{WorkspaceSheet::NewProject{}}); });
        buttons->addWidget(start);
    }
    if (face.invite) {
        auto* invite = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, holder);
        invite->setObjectName(QStringLiteral("invitePeopleButton"));
        invite->setText(qt(Copy::Overview::invitePeople));
        connect(invite, &QAbstractButton::clicked, this,
                [this] { model_.setSheet(WorkspaceSheet{WorkspaceSheet::Invite{}}); });
        buttons->addWidget(invite);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    empty_ = holder;
    emptyHost_->layout()->addWidget(holder);
}

void CompanyDashboard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Tokens::Palette::canvas, *this));
}

} // namespace kestrove::app
