/*
 * Lists the agents connected to the workspace and those that were disconnected, lets the user
 * revoke or dismiss them, and shows the address and command for connecting over MCP. A change in
 * the model, the store or the plugin model leads to rebuildList(), which describes the wanted rows
 * as data and lets KeyedRows match them by id to the widgets already there. Keeping a row matters,
 * since an opened explanation and the keyboard focus live in its widgets. Loads and removals run
 * as coroutines that hold guarded or shared pointers, and the ids being removed are kept in
 * revokingIds_, which decides which buttons are busy across rebuilds.
 */
#include "Kestrove/Settings/AgentSettings.h"

#include "Kestrove/Platform/BusyHold.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Agents/AgentPluginsSection.h"
#include "Kestrove/Agents/PluginFix.h"
#include "Kestrove/Agents/PluginFixViews.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Views/CommandBox.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Settings/SettingsPaneParts.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAgentHealth.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyPluginInstall.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"
#include "Platform/Paths.h"

#include <QEvent>
#include <QVariant>

#include <functional>
#include <map>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

constexpr std::string_view agentSampleEndpoint = "Not available with sample data";
constexpr std::string_view agentSampleNote = "Sample data has no server for an agent to connect to.";
constexpr std::string_view agentDismissHelp = "Stop listing it. The agent can still sign in again.";

// The loads are keyed to the store they ask and whether it may be asked at all.
struct AgentSettingsLoadKey {
    // Compared by pointer, so a different store object makes a different key even if its contents
    // match. Holding it shared also keeps the store alive while a load that was given this key is
    // running.
    std::shared_ptr<WorkspaceStore> store;
    bool canConnect = false;
    friend bool operator==(const AgentSettingsLoadKey&, const AgentSettingsLoadKey&) = default;
};

// The key is taken by value so that the coroutine owns its share of the store across the await. A
// default key has canConnect false and loads nothing.
Task<void> loadAgentSettingsConnections(AgentSettingsLoadKey key)
{
    if (!key.canConnect || !key.store) co_return;
    co_await key.store->loadAgentConnections();
}

// The plugin model works out each agent's update plan afresh.
Task<void> rescanAgentPlugins(std::shared_ptr<AgentPluginModel> plugins, std::string serverURL)
{
    // The shared pointer is a parameter by value, which keeps the plugin model alive until the
    // await ends. An app model without a plugin model simply has nothing to scan.
    if (plugins) co_await plugins->refreshPlans(std::move(serverURL));
}

// Spawned by confirmRemoval once the user has accepted the sheet, so it asks nothing itself.
Task<void> removeAgentPlainServers(std::shared_ptr<AgentPluginModel> plugins, std::string serverURL)
{
    if (plugins) co_await plugins->removePlainServers(std::move(serverURL));
}

// Reads the plugin model and server address when it starts, while the permission comes from the
// key it was started for.
Task<void> rescanAgentPluginsWhenConnected(QPointer<AppModel> model, bool canConnect)
{
    if (!canConnect || !model) co_return;
    co_await rescanAgentPlugins(model->agentPlugins(), model->serverURL());
}

// Loads the connections and then works out the plugin plans. Unlike the keyed version above, it
// does the second part even when no agent can connect; canConnect holds back the connections
// alone.
Task<void> refreshAgentSettingsOnKey(QPointer<AppModel> model, bool canConnect)
{
    if (!model) co_return;
    if (canConnect)
        if (const auto store = model->store()) co_await store->loadAgentConnections();
    // The model may have been destroyed during the load just awaited, so the test at the top no
    // longer holds and is made again before the next use.
    if (!model) co_return;
    co_await rescanAgentPlugins(model->agentPlugins(), model->serverURL());
}

// Shared by revoking and dismissing: asks the store to disconnect the id, lets the pane clear its
// busy state, then reloads the connections if the caller wanted that. The reload is skipped when
// the removal failed.
Task<void> removeAgentConnection(QPointer<AppModel> model, QPointer<AgentSettings> pane, std::int64_t id, bool reloads)
{
    bool removed = false;
    if (model) {
        AppModel::Operation operation = [model = model.data(), id]() -> Task<void> {
            return model->store()->disconnectAgent(id);
        };
        removed = co_await model->perform(std::nullopt, std::move(operation));
    }
    // Runs after a failure too, and before the reload, so the button is released without waiting
    // for a second request.
    if (pane) pane->finishRemoval(id);
    // The model is tested once more because it may have gone during the removal. The local copy of
    // the store keeps it alive until the reload ends.
    if (removed && reloads && model)
        if (const auto store = model->store()) co_await store->loadAgentConnections();
}

// Matches the raw value exactly. An agent known to the store but not among PluginAgents gives an
// empty result, which callers treat as having no plugin to restart.
std::optional<PluginAgent> agentSettingsPluginAgent(const std::string& name)
{
    for (const auto agent : PluginAgents::allCases)
        if (rawValue(agent) == name) return agent;
    return std::nullopt;
}

// An icon drawn from a symbol in one themed ink.
class AgentSettingsGlyph final : public QWidget {
public:
    AgentSettingsGlyph(std::string symbol, ThemedColor ink, int side, QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), ink_(ink)
    {
        setFixedSize(side, side);
        // The words beside it say what it marks.
        AccessibleActions::on(*this).hidden();
    }

    const std::string& symbol() const noexcept { return symbol_; }
    // Repaints without comparing, so the caller checks first whether the symbol differs.
    void setSymbol(std::string symbol, ThemedColor ink)
    {
        symbol_ = std::move(symbol);
        ink_ = ink;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The ink is resolved at each paint, not when it is set, so the glyph takes the colour
        // that applies to this widget at the time it is drawn.
        drawSymbol(painter, symbol_, QRectF(rect()), resolve(ink_, *this));
    }

private:
    std::string symbol_;
    ThemedColor ink_;
};

ThemedLabel* agentSettingsText(const std::string& text, double points, QFont::Weight weight, ThemedColor ink,
                               QWidget* parent)
{
    ThemedLabel* label = settingsPaneText(text, points, ink, parent);
    // The pane's text helper takes a size but no weight, so the font is set again here with both.
    label->setFont(systemFont(points, weight));
    return label;
}

// A label with a leading symbol.
QWidget* agentSettingsSymbolLine(const std::string& symbol, const std::string& text, double points,
                                 QFont::Weight weight, ThemedColor ink, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // The side is one more than the point size, cut to a whole number: 11.5 points gives 12.5 and
    // so a 12 by 12 glyph. Top alignment keeps it beside the first line when the text wraps.
    row->addWidget(new AgentSettingsGlyph(symbol, ink, static_cast<int>(points + 1), line), 0, Qt::AlignTop);
    row->addWidget(agentSettingsText(text, points, weight, ink, line), 1);
    return line;
}

// Gives one warning line for the agent's state and, when there are instructions for updating it, a
// second line below. The symbol and ink are the same for any state, which agentSettingsFillSlot
// relies on when it carries over the texts alone.
QWidget* agentSettingsStateLines(const AgentHealth::Agent& agent, platform::Instant now, QWidget* parent)
{
    auto* lines = new QWidget(parent);
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 3, 0, 0);
    column->setSpacing(2);
    column->addWidget(agentSettingsSymbolLine("exclamationmark.triangle.fill",
                                              Copy::AgentHealth::agentLine(agent.state, now), 11.5, QFont::Medium,
                                              Tokens::Palette::attention, lines));
    if (const auto instructions = Copy::AgentHealth::updateInstructions(agent))
        column->addWidget(settingsPaneText(*instructions, 11.5, Tokens::Palette::text2, lines));
    return lines;
}

} // namespace

// Removes at most one trailing slash before adding the path, so "host/" and "host" both give
// "host/mcp". Sample data gets a sentence in place of an address.
std::string agentMCPEndpoint(bool isSample, const std::string& serverURL)
{
    if (isSample) return std::string(agentSampleEndpoint);
    std::string address = serverURL;
    if (!address.empty() && address.back() == '/') address.pop_back();
    return address + "/mcp";
}

// The order decides: sample data is tested before the phase, so it gets its own note even in the
// workspace phase. Ended agents alone are enough for a list; the empty note needs both lists to be
// empty.
AgentListCase agentListCase(bool isSample, AppPhase phase, bool noConnections, bool noEnded)
{
    if (isSample) return AgentListCase::sample;
    if (phase != AppPhase::workspace) return AgentListCase::signedOut;
    if (noConnections && noEnded) return AgentListCase::none;
    return AgentListCase::list;
}

// Chooses the title by priority: plugins turned off, then a single agent waiting for a restart,
// then the general health line. The warning mark is settled first and separately, so it applies
// whichever title is returned.
AgentSummaryFace agentSummaryFace(const AgentHealth& health, const std::vector<std::string>& turnedOff,
                                  const std::function<bool(const std::string& agentName,
                                                           const std::optional<std::string>& running)>& awaitsRestart)
{
    AgentSummaryFace face;
    face.warns = health.overall() == AgentHealth::Overall::needsFixing || !turnedOff.empty();
    if (!turnedOff.empty()) {
        face.title = Copy::PluginEnable::turnedOffAgents(turnedOff);
        return face;
    }
    const auto fixing = health.needsFixing();
    // The restart title names one agent, so it is considered just when exactly one needs fixing
    // and its name is a known plugin agent. With two such agents the general line is used.
    if (fixing.size() == 1 && agentSettingsPluginAgent(fixing.front().name)) {
        const auto* outdated = std::get_if<AgentHealth::State::PluginOutdated>(&fixing.front().state.value);
        // The callback may be an empty std::function, and calling one throws, so it is tested
        // before the call. It receives the version still running, from the outdated state.
        if (outdated && awaitsRestart && awaitsRestart(fixing.front().name, outdated->running)) {
            face.title = Copy::PluginUpdate::needsRestart(fixing.front().name);
            return face;
        }
    }
    face.title = Copy::AgentHealth::overallLine(health);
    return face;
}

// When there is a fix its own explanation is shown in the row, and repeating the state above it
// would say the same thing twice.
bool agentRowShowsStateLines(const AgentHealth::State& state, bool hasFix)
{
    return !hasFix && state.needsFixing();
}

// Blocked for the id being removed, and for all connections while a plugin update is running. With
// 7 in flight and no update, 7 gives false and 8 gives true.
bool agentRevokeEnabled(std::int64_t id, const std::set<std::int64_t>& inFlight, bool pluginUpdating)
{
    return !inFlight.contains(id) && !pluginUpdating;
}

// Lays out the cards, sets up the two keyed loads, connects the change signals, and then fills the
// list and the MCP card. The fill comes last because it writes to widgets and layouts made above.
AgentSettings::AgentSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("agentSettings"));
    QVBoxLayout* column = settingsPanePage(*this, "agentSettingsScroll", SettingsTab::agents);

    column->addWidget(groupedFormHeader(QStringLiteral("Connected agents"), this));
    column->addSpacing(7);
    auto* listPanel = new GroupedFormSection(this);
    list_ = new QWidget(listPanel);
    list_->setObjectName(QStringLiteral("agentConnectionList"));
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(12, 12, 12, 12);
    listColumn_->setSpacing(12);
    listPanel->addRow(list_);
    column->addWidget(listPanel);
    // Down to the parts of a row's lines (its version, a fix's explanation, its state lines).
    listMotion_ = cardRowsMotion(*listPanel, 5);
    footer_ = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(12, 7, 12, 0);
    footerColumn->setSpacing(4);
    for (const auto text : {Copy::Agents::startFromAgent, Copy::Agents::connectionsStay})
        footerColumn->addWidget(settingsPaneText(std::string(text), 11, Tokens::Palette::text2, footer_));
    column->addWidget(footer_);

    column->addSpacing(18);
    auto* access = new GroupedFormSection(this);
    auto* accessRow = new QWidget(access);
    auto* accessLine = new QHBoxLayout(accessRow);
    accessLine->setContentsMargins(12, 10, 12, 10);
    accessLine->addWidget(settingsPaneText(std::string(Copy::Agents::accessNote), 12, Tokens::Palette::text1, accessRow));
    access->addRow(accessRow);
    column->addWidget(access);

    // Shown only while an agent can connect; its own top margin goes with it.
    plugins_ = new QWidget(this);
    auto* pluginsColumn = new QVBoxLayout(plugins_);
    pluginsColumn->setContentsMargins(0, 18, 0, 0);
    pluginsColumn->addWidget(new AgentPluginsSection(model, plugins_));
    column->addWidget(plugins_);

    column->addSpacing(18);
    column->addWidget(groupedFormHeader(QStringLiteral("MCP connection"), this));
    column->addSpacing(7);
    auto* mcp = new GroupedFormSection(this);
    auto* intro = new QWidget(mcp);
    auto* introLine = new QHBoxLayout(intro);
    introLine->setContentsMargins(12, 10, 12, 10);
    introLine->addWidget(settingsPaneText(std::string(Copy::Agents::mcpOnlyDetail), 12, Tokens::Palette::text1, intro));
    mcp->addRow(intro);
    endpoint_ = settingsPaneText({}, 11.5, Tokens::Palette::text1, nullptr);
    endpoint_->setFont(systemFont(11.5, QFont::Medium, FontDesign::monospaced));
    endpoint_->setObjectName(QStringLiteral("agentEndpoint"));
    endpoint_->setWordWrap(false);
    endpoint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mcp->addRow(groupedFormRow(QStringLiteral("MCP endpoint"), endpoint_, mcp));
    auto* commandRow = new QWidget(mcp);
    // Left empty here; refreshMCP() puts the command box in it and replaces the box when the
    // command changes.
    commandSlot_ = new QVBoxLayout(commandRow);
    commandSlot_->setContentsMargins(12, 10, 12, 10);
    mcp->addRow(commandRow);
    auto* noteRow = new QWidget(mcp);
    auto* noteLine = new QHBoxLayout(noteRow);
    noteLine->setContentsMargins(12, 10, 12, 10);
    noteLine->setSpacing(12);
    mcpNote_ = settingsPaneText({}, 11.5, Tokens::Palette::text2, noteRow);
    noteLine->addWidget(mcpNote_, 1, Qt::AlignTop);
    copy_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, noteRow);
    copy_->setText(QStringLiteral("Copy command"));
    copy_->setObjectName(QStringLiteral("agentCopyCommand"));
    connect(copy_, &QPushButton::clicked, this, [this] { copyMCPCommand(); });
    noteLine->addWidget(copy_, 0, Qt::AlignTop);
    mcp->addRow(noteRow);
    column->addWidget(mcp);
    column->addStretch(1);

    // Used for the starting key and again on each relevant model change. Once the model is gone it
    // returns the default key, for which nothing is loaded.
    const auto loadKey = [this] {
        if (!model_) return AgentSettingsLoadKey{};
        return AgentSettingsLoadKey{model_->store(), canConnect()};
    };
    auto* connections = new KeyedTask<AgentSettingsLoadKey>(
        *this, model.executor(), loadKey(), [](AgentSettingsLoadKey key) { return loadAgentSettingsConnections(key); });
    // Shares the key type with the connections load, although its work uses canConnect alone. The
    // store is still part of the key, so moving to another store counts as a change for the plans
    // as well.
    auto* plans = new KeyedTask<AgentSettingsLoadKey>(
        *this, model.executor(), loadKey(), [model = QPointer<AppModel>(&model)](AgentSettingsLoadKey key) {
            return rescanAgentPluginsWhenConnected(model, key.canConnect);
        });
    // The four properties tested are those that the keys, the list's case or the MCP card depend
    // on. New keys are handed over before the widgets are brought up to date.
    connect(&model, &AppModel::changed, this, [this, connections, plans, loadKey](AppProperty property) {
        if (property != AppProperty::store && property != AppProperty::phase && property != AppProperty::isSample &&
            property != AppProperty::serverURL)
            return;
        connections->setKey(loadKey());
        plans->setKey(loadKey());
        rebuildList();
        refreshMCP();
    });
    // Rebuilds the list but leaves the MCP card alone, since that card is made from the app model
    // and not from the store.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::agentConnections || property == StoreProperty::disconnectedAgents ||
            property == StoreProperty::expectedPluginVersion || property == StoreProperty::agentConnectionsLoaded ||
            property == StoreProperty::connection)
            rebuildList();
    });
    // Fixes, turned-off agents and the state of an update come from the plugin model, and they
    // affect the summary, the rows and whether Revoke is enabled.
    if (const auto& plugins = model.agentPlugins())
        connect(plugins.get(), &AgentPluginModel::changed, this, [this] { rebuildList(); });
    rebuildList();
    refreshMCP();
}

AgentSettings::~AgentSettings() = default;

// Sample data has no server and other phases have no workspace, so both rule a connection out. The
// answer governs the loads as well as whether the footer and the plugin section are shown.
bool AgentSettings::canConnect() const
{
    return model_ && !model_->isSample() && model_->phase() == AppPhase::workspace;
}

// The row buttons share one object name, so they are told apart by the connectionId property set
// when each was made. Returns null when no row shows that id, or before the list is first built.
QAbstractButton* AgentSettings::rowButton(std::int64_t id) const
{
    if (!rows_) return nullptr;
    for (auto* row : rows_->rows())
        if (auto* button = row->findChild<QAbstractButton*>(QStringLiteral("agentRowButton")))
            if (button->property("connectionId").toLongLong() == id) return button;
    return nullptr;
}

// What a row of the list shows apart from its times and its button's state. A row that brings
// itself up to date keeps its widget (an opened fix explanation with it) whatever changes; one that
// cannot (a note in the list's place) keeps it while this stays the same.
struct AgentRowShape {
    std::string text;
    bool warns = false;
    std::optional<std::string> version;
    std::optional<PluginFix> fix;
    bool stateLines = false;
    friend bool operator==(const AgentRowShape&, const AgentRowShape&) = default;
};

// The shapes as last shown, by row id. rebuildList() refills the map after each pass, so an id
// that has left the list has no entry.
struct AgentSettings::RowShapes {
    std::map<RowKey, AgentRowShape> shapes;
};

// One row of the list: its id, its shape, how to make it and how to bring a kept one up to date,
// its parts coming and going in it on the card's motion.
struct AgentListRow {
    RowKey id;
    AgentRowShape shape;
    std::function<QWidget*()> make;
    // Empty for the notes shown in the list's place. Such a row is kept or made again by comparing
    // shapes, while a row with this function is updated in its existing widget.
    std::function<void(QWidget&)> refresh;
};

namespace {

// The part of a row that changes with the time, in its slot.
void agentSettingsFillSlot(QWidget& row, const char* slot, const std::function<QWidget*(QWidget*)>& make)
{
    // Makes the new content first, then either copies its words into the lines already shown or
    // swaps it in. A row without this slot is left as it is.
    auto* holder = row.findChild<QWidget*>(QString::fromLatin1(slot));
    if (!holder) return;
    // The cast relies on agentSettingsSlot, which gives each slot a QVBoxLayout. A slot holds at
    // most one widget, so the first item is all there is to look at.
    auto* column = static_cast<QVBoxLayout*>(holder->layout());
    QWidget* shown = column->count() > 0 ? column->itemAt(0)->widget() : nullptr;
    QWidget* made = make(holder);
    // Lines of the same make take their words in place: made again, they would be seen replaced.
    if (shown && made) {
        const auto was = shown->findChildren<ThemedLabel*>();
        const auto now = made->findChildren<ThemedLabel*>();
        // Labels are paired by position, so equal counts are needed. A warning line with
        // instructions has two labels; when the instructions go there is one, and the whole
        // content is replaced instead.
        if (was.size() == now.size()) {
            for (qsizetype line = 0; line < was.size(); ++line) was[line]->setText(now[line]->text());
            // The new widget never entered the layout and has only lent its texts, so it can be
            // deleted at once. Left alone, it would stay as a stray child of the slot.
            delete made;
            return;
        }
    }
    // takeAt hands the layout item to the caller, and deleting the item does not delete its
    // widget, so both are dealt with. The widget is hidden first because deleteLater leaves it
    // alive until control returns to the event loop.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // With nothing made, the slot ends up empty but stays in the row, ready for a state that
    // appears later.
    if (made) column->addWidget(made);
}

// The slot is a named holder, so that a later refresh can find it in the row and change its
// content without touching the lines around it.
QWidget* agentSettingsSlot(const char* name, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    return holder;
}

} // namespace

// Works in three steps: describe the rows for the current case, let KeyedRows make, keep or drop
// widgets to match, then remember the shapes for the next pass. It may be called at any time, as
// the rows are described from the current state and not from what changed.
void AgentSettings::rebuildList()
{
    if (!model_) return;
    // Made on the first call, which comes from the constructor; later calls need the same objects
    // to recognise rows already shown.
    if (!rows_) {
        rows_ = new KeyedRows(*listColumn_);
        shapes_ = std::make_unique<RowShapes>();
    }
    footer_->setVisible(canConnect());
    plugins_->setVisible(canConnect());
    const auto store = model_->store();
    // A missing store counts as empty on both sides, so the list case is never chosen without one.
    // listRows() depends on that when it reads through the store.
    const auto listCase = agentListCase(model_->isSample(), model_->phase(), !store || store->agentConnections().empty(),
                                        !store || store->disconnectedAgents().empty());
    std::vector<AgentListRow> rows;
    // Describes a note that fills the list's place. Its empty refresh function means it is kept
    // while its text stays the same. The sample note alone is marked with a lock.
    const auto message = [this, &rows](std::string id, std::string text, bool locked) {
        rows.push_back({RowKey{std::move(id)}, AgentRowShape{text, false, std::nullopt, std::nullopt, false}, [this, text, locked]() -> QWidget* {
                            if (locked)
                                return agentSettingsSymbolLine("lock", text, 11.5, QFont::Normal, Tokens::Palette::text2,
                                                               list_);
                            return settingsPaneText(text, 12, Tokens::Palette::text2, list_);
                        }, {}});
    };
    switch (listCase) {
    case AgentListCase::sample: message("sample", std::string(Copy::Agents::sampleCannotConnect), true); break;
    case AgentListCase::signedOut: message("signedOut", std::string(Copy::Agents::signInToSee), false); break;
    case AgentListCase::none: message("none", std::string(Copy::Agents::noAgentsConnected), false); break;
    case AgentListCase::list: listRows(rows); break;
    }

    std::vector<RowKey> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    // The callbacks refer to locals of this function, so they have to run before it returns. They
    // also read the old shapes, which are replaced just below.
    listMotion_->play(Animation::gentle(), [&] {
        rows_->setRows(
            ids, [&rows](const RowKey&, std::size_t index) { return rows[index].make(); },
            [this, &rows](const RowKey& id, QWidget& widget, std::size_t index) {
                // Returning true keeps the widget and false has it made again. An id with no
                // remembered shape was not in the last list, so there is nothing to keep.
                const auto held = shapes_->shapes.find(id);
                if (held == shapes_->shapes.end()) return false;
                if (!rows[index].refresh) return held->second == rows[index].shape;
                rows[index].refresh(widget);
                return true;
            },
            false);
    });
    // Done after the rows are set, because the comparison above needs the previous shapes. Filled
    // earlier, it would find each note equal to itself and keep outdated text.
    shapes_->shapes.clear();
    for (const auto& row : rows) shapes_->shapes.emplace(row.id, row.shape);
    // Looked up again on each pass, since the summary row may have been made, kept or removed. It
    // is null when the list has no summary.
    summaryTitle_ = list_->findChild<ThemedLabel*>(QStringLiteral("agentSummaryTitle"));
}

// Adds the summary, then the ended agents, then the live connections, and this is the order shown.
// It only describes the rows; widgets are made or updated later, when rebuildList() runs the
// stored functions.
void AgentSettings::listRows(std::vector<AgentListRow>& rows)
{
    const auto store = model_->store();
    // One instant is read for the whole pass, so the summary and the rows judge ages and states by
    // the same time.
    const platform::Instant now = model_->wallClock()->now();
    const auto& plugins = model_->agentPlugins();
    if (const auto health = store->agentSummary(now)) {
        std::vector<std::string> turnedOff;
        if (plugins)
            for (const auto agent : plugins->turnedOffAgents(health)) turnedOff.emplace_back(rawValue(agent));
        // False without a plugin model or for an agent it has no plugin for. The shared pointer
        // and the instant are copied in, so the callback stands on its own.
        const auto awaitsRestart = [plugins, now](const std::string& name, const std::optional<std::string>& running) {
            const auto agent = agentSettingsPluginAgent(name);
            return plugins && agent &&
                   plugins->updatePhase(*agent, running, now) == AgentPluginModel::Phase::awaitingRestart;
        };
        const auto face = agentSummaryFace(*health, turnedOff, awaitsRestart);
        const std::string symbol = face.warns ? "exclamationmark.triangle.fill" : "checkmark.circle.fill";
        const ThemedColor ink = face.warns ? Tokens::Palette::attention : Tokens::Palette::positive;
        // Both functions run after this block has ended, so they capture the face, symbol and ink
        // by value. References to these locals would dangle by then.
        rows.push_back({RowKey{std::string("summary")}, AgentRowShape{face.title, face.warns, std::nullopt, std::nullopt, false}, [this, face, symbol, ink]() -> QWidget* {
                            auto* summary = new QWidget(list_);
                            auto* line = new QHBoxLayout(summary);
                            line->setContentsMargins(0, 0, 0, 0);
                            line->setSpacing(7);
                            auto* glyph = new AgentSettingsGlyph(symbol, ink, 15, summary);
                            glyph->setObjectName(QStringLiteral("agentSummaryGlyph"));
                            line->addWidget(glyph, 0, Qt::AlignVCenter);
                            auto* title = agentSettingsText(face.title, 13, QFont::DemiBold, Tokens::Palette::text1, summary);
                            title->setObjectName(QStringLiteral("agentSummaryTitle"));
                            line->addWidget(title, 1);
                            return summary;
                        }, [face, symbol, ink](QWidget& summary) {
                            // Its words and its mark cross-fade to the new ones on the card's curve.
                            const Animation& fade = motion(Animation::gentle(), reducesMotion());
                            auto* title = summary.findChild<ThemedLabel*>(QStringLiteral("agentSummaryTitle"));
                            // Rebuilds are frequent and often leave the title unchanged; comparing
                            // first avoids a fade to the same words.
                            if (title->text() != qt(face.title)) crossFadeText(*title, qt(face.title), fade);
                            // AgentSettingsGlyph has no Q_OBJECT, so findChild cannot look for it
                            // by its own type. It is found by name as a QWidget and cast.
                            auto* glyph = static_cast<AgentSettingsGlyph*>(
                                summary.findChild<QWidget*>(QStringLiteral("agentSummaryGlyph")));
                            // Comparing the symbol covers the ink too, since both are chosen from
                            // the same warning flag and change together.
                            if (glyph->symbol() != symbol)
                                crossFadeWords(*glyph, [glyph, symbol, ink] { glyph->setSymbol(symbol, ink); }, fade);
                        }});
    }
    // A row: the agent's mark, its texts, a fix's action and its button.
    const auto addRow = [this](const std::string& name, bool ended, QWidget* texts, QWidget* action,
                               StyledButton* button) {
        // The texts and the button arrive without a parent and are given to the row here. The
        // button also gets its object name here, which rowButton() and setButton use to find it.
        auto* row = new QWidget(list_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* mark = new AgentMark(name, 26, row);
        // An ended agent's mark is drawn at 0.55 opacity to set it apart from the live ones. The
        // mark takes ownership of the effect.
        if (ended) {
            auto* faded = new QGraphicsOpacityEffect(mark);
            faded->setOpacity(0.55);
            mark->setGraphicsEffect(faded);
        }
        line->addWidget(mark, 0, Qt::AlignTop);
        texts->setParent(row);
        line->addWidget(texts, 1, Qt::AlignTop);
        if (action) {
            action->setParent(row);
            line->addWidget(action, 0, Qt::AlignTop);
        }
        button->setParent(row);
        button->setObjectName(QStringLiteral("agentRowButton"));
        line->addWidget(button, 0, Qt::AlignTop);
        return row;
    };
    // Hands back two things: the holder through the reference, for addRow, and its column as the
    // result, for adding lines. The holder has no parent until addRow takes it.
    const auto textColumn = [](QWidget*& holder) {
        holder = new QWidget;
        auto* lines = new QVBoxLayout(holder);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        return lines;
    };
    // A button whose own removal runs keeps the keyboard while busy, so a screen reader hears the
    // outcome there rather than on whatever Qt would move the focus to.
    const auto setButton = [](QWidget& row, bool busy, bool enabled) {
        if (auto* button = row.findChild<QAbstractButton*>(QStringLiteral("agentRowButton")))
            setBusy(*button, busy, enabled);
    };
    for (const auto& ended : store->disconnectedAgents()) {
        // Wraps the ended record in a Disconnected state, so that its lines come from the same
        // function as those of a live agent with a problem.
        AgentHealth::Agent agent{ended.agentName,
                                 AgentHealth::State{AgentHealth::State::Disconnected{ended.disconnectedAt, ended.reason}},
                                 ended.id};
        const bool busy = revokingIds_.contains(ended.id);
        const auto stateLines = [agent, now](QWidget* holder) { return agentSettingsStateLines(agent, now, holder); };
        // The prefix keeps the two kinds of row apart: an ended agent with id 7 is "ended-7" and a
        // live one is "connection-7", so neither takes over the other's widget.
        rows.push_back(
            {RowKey{"ended-" + std::to_string(ended.id)}, AgentRowShape{ended.agentName, false, std::nullopt, std::nullopt, true},
             [this, ended, busy, stateLines, addRow, textColumn]() -> QWidget* {
                 QWidget* texts = nullptr;
                 QVBoxLayout* lines = textColumn(texts);
                 lines->addWidget(agentSettingsText(ended.agentName, 13, QFont::Normal, Tokens::Palette::text1, texts));
                 auto* slot = agentSettingsSlot("agentStateSlot", texts);
                 slot->layout()->addWidget(stateLines(slot));
                 lines->addWidget(slot);
                 auto* dismiss = new StyledButton(SecondaryButtonStyle{ControlSize::small}, nullptr);
                 dismiss->setText(QStringLiteral("Dismiss"));
                 dismiss->setToolTip(qt(agentDismissHelp));
                 dismiss->setAccessibleName(qt("Dismiss " + ended.agentName));
                 // Set while the button is made, because a row can be created again during its own
                 // removal and would otherwise offer the action a second time.
                 setBusy(*dismiss, busy);
                 dismiss->setProperty("connectionId", QVariant::fromValue<qint64>(ended.id));
                 // The local button hides the method of the same name, so the call goes through
                 // this.
                 connect(dismiss, &QPushButton::clicked, this, [this, id = ended.id] { this->dismiss(id); });
                 return addRow(ended.agentName, true, texts, nullptr, dismiss);
             },
             [busy, stateLines, setButton](QWidget& row) {
                 agentSettingsFillSlot(row, "agentStateSlot", stateLines);
                 setButton(row, busy, true);
             }});
    }
    for (const auto& connection : store->agentConnections()) {
        const auto state = AgentHealth::connectionState(connection, store->expectedPluginVersion(), now, true);
        // Without a plugin model no fix can be offered, and a connection that needs fixing then
        // shows its state lines instead.
        const auto fix = plugins ? PluginFix::forConnection(connection, state, *plugins) : std::nullopt;
        const bool showsState = agentRowShowsStateLines(state, fix.has_value());
        const bool busy = revokingIds_.contains(connection.id);
        // Kept apart from busy, because a running plugin update disables Revoke without this row
        // having a removal of its own. For an id in revokingIds_, busy is true and enabled is
        // false.
        const bool enabled = agentRevokeEnabled(connection.id, revokingIds_, plugins && plugins->isUpdating());
        const auto used = Copy::Agents::connectionLine(connection.connectedAt, connection.lastUsedAt,
                                                       platform::currentZoneIdentifier(), now);
        const AgentHealth::Agent agent{connection.agentName, state, connection.id};
        // Gives null when there is nothing to show, which makes agentSettingsFillSlot clear lines
        // left from an earlier state.
        const auto stateLines = [agent, now, showsState](QWidget* holder) -> QWidget* {
            return showsState ? agentSettingsStateLines(agent, now, holder) : nullptr;
        };
        rows.push_back(
            {RowKey{"connection-" + std::to_string(connection.id)},
             AgentRowShape{connection.agentName, false, connection.pluginVersion, fix, showsState},
             [this, connection, state, fix, busy, enabled, used, stateLines, plugins, addRow, textColumn]() -> QWidget* {
                 QWidget* texts = nullptr;
                 QVBoxLayout* lines = textColumn(texts);
                 auto* nameLine = new QWidget(texts);
                 auto* nameRow = new QHBoxLayout(nameLine);
                 nameRow->setContentsMargins(0, 0, 0, 0);
                 nameRow->setSpacing(6);
                 auto* name = agentSettingsText(connection.agentName, 13, QFont::Normal, Tokens::Palette::text1, nameLine);
                 name->setObjectName(QStringLiteral("agentConnectionName"));
                 nameRow->addWidget(name);
                 nameRow->addStretch(1);
                 lines->addWidget(nameLine);
                 auto* usedLine = agentSettingsText(used, 11, QFont::Normal, Tokens::Palette::text2, texts);
                 usedLine->setObjectName(QStringLiteral("agentConnectionLine"));
                 // Widened as a fix's buttons go, or narrowed as they come, it follows the card's curve.
                 LayoutMotion::setSizeFollows(*usedLine);
                 lines->addWidget(usedLine);
                 // The slot is added even when it stays empty, so that a later refresh has a place
                 // for the lines if the connection comes to need fixing.
                 auto* slot = agentSettingsSlot("agentStateSlot", texts);
                 if (QWidget* made = stateLines(slot)) slot->layout()->addWidget(made);
                 lines->addWidget(slot);
                 auto* revoke = new StyledButton(SecondaryButtonStyle{ControlSize::small}, nullptr);
                 revoke->setText(QStringLiteral("Revoke"));
                 revoke->setAccessibleName(qt("Revoke " + connection.agentName));
                 setBusy(*revoke, busy, enabled);
                 revoke->setProperty("connectionId", QVariant::fromValue<qint64>(connection.id));
                 connect(revoke, &QPushButton::clicked, this, [this, id = connection.id] { askToRevoke(id); });
                 QWidget* row = addRow(connection.agentName, false, texts, nullptr, revoke);
                 // Called once the row is complete, as it finds the name, the times and the button
                 // by object name and places the optional parts relative to them.
                 showConnectionParts(*row, connection, state, fix);
                 return row;
             },
             [this, connection, state, fix, used, busy, enabled, stateLines, setButton](QWidget& row) {
                 row.findChild<ThemedLabel*>(QStringLiteral("agentConnectionName"))->setText(qt(connection.agentName));
                 if (auto* line = row.findChild<ThemedLabel*>(QStringLiteral("agentConnectionLine")))
                     line->setText(qt(used));
                 showConnectionParts(row, connection, state, fix);
                 agentSettingsFillSlot(row, "agentStateSlot", stateLines);
                 setButton(row, busy, enabled);
             }});
    }
}

// Used both for a new row and for a kept one. Each optional part is dropped when it no longer
// applies, updated when it is already there, and otherwise made and inserted, so repeated calls do
// not add a part twice.
void AgentSettings::showConnectionParts(QWidget& row, const AgentConnection& connection,
                                        const AgentHealth::State& state, const std::optional<PluginFix>& fix)
{
    auto* version = row.findChild<ThemedLabel*>(QStringLiteral("agentPluginVersion"));
    if (!connection.pluginVersion) {
        dropCardRowPart(version);
    } else if (version) {
        const QString words = qt("Plugin " + *connection.pluginVersion);
        if (version->text() != words) crossFadeText(*version, words, motion(Animation::gentle(), reducesMotion()));
    } else {
        auto* name = row.findChild<ThemedLabel*>(QStringLiteral("agentConnectionName"));
        auto* nameRow = static_cast<QHBoxLayout*>(name->parentWidget()->layout());
        version = agentSettingsText("Plugin " + *connection.pluginVersion, 10.5, QFont::Medium, Tokens::Palette::text2,
                                    name->parentWidget());
        version->setObjectName(QStringLiteral("agentPluginVersion"));
        version->setFont(systemFont(10.5, QFont::Medium, FontDesign::monospaced));
        // The name is at index 0 of its line and the stretch after it, so the version goes in at 1
        // and stays next to the name.
        nameRow->insertWidget(nameRow->indexOf(name) + 1, version);
    }

    // The fix's explanation under the times and its buttons before Revoke; an explanation kept
    // for a fix that changes keeps what it has opened.
    auto* detail = row.findChild<QWidget*>(QStringLiteral("agentFixDetail"));
    auto* action = row.findChild<QWidget*>(QStringLiteral("agentFixAction"));
    // The explanation and its buttons belong to the same fix, so they leave together.
    if (!fix) {
        dropCardRowPart(detail);
        dropCardRowPart(action);
        return;
    }
    const auto& plugins = model_->agentPlugins();
    if (detail) {
        static_cast<PluginFixDetail*>(detail)->setFix(*fix, state);
    } else {
        auto* used = row.findChild<ThemedLabel*>(QStringLiteral("agentConnectionLine"));
        auto* lines = static_cast<QVBoxLayout*>(used->parentWidget()->layout());
        detail = new PluginFixDetail(*fix, state, plugins, platform::homeFolder().string(), model_->executor(),
                                     used->parentWidget());
        detail->setObjectName(QStringLiteral("agentFixDetail"));
        // With the name line at 0 and the times at 1, the explanation is inserted at 2 and the
        // state slot moves to 3.
        lines->insertWidget(lines->indexOf(used) + 1, detail);
    }
    if (action) {
        static_cast<PluginFixAction*>(action)->setFix(*fix);
    } else {
        // The callback leads to confirmRemoval(), so the action can ask for the removal but the
        // confirmation sheet belongs to the pane.
        action = new PluginFixAction(*fix, plugins, model_->serverURL(), [this] { confirmRemoval(); },
                                     model_->executor(), &row);
        action->setObjectName(QStringLiteral("agentFixAction"));
        auto* line = static_cast<QHBoxLayout*>(row.layout());
        auto* button = row.findChild<QWidget*>(QStringLiteral("agentRowButton"));
        // The position is taken from the button instead of being fixed: in a row of mark, texts
        // and button, the action goes in at 2 and the button moves to 3.
        line->insertWidget(line->indexOf(button), action, 0, Qt::AlignTop);
    }
}

void AgentSettings::refreshMCP()
{
    if (!model_) return;
    endpoint_->setText(qt(agentMCPEndpoint(model_->isSample(), model_->serverURL())));
    const std::string command = Copy::mcpAddCommand(model_->serverURL());
    // The box is replaced only when its command differs, so a change of phase or store that leaves
    // the address alone keeps the box already on screen.
    if (!command_ || command_->text() != command) {
        // The old box is deleted once control is back in the event loop, while its successor takes
        // over the field and the slot straight away.
        if (command_) command_->deleteLater();
        command_ = new CommandBox(command, false, model_->executor());
        command_->setObjectName(QStringLiteral("agentCommand"));
        commandSlot_->addWidget(command_);
    }
    mcpNote_->setText(qt(model_->isSample() ? agentSampleNote : Copy::Agents::otherClientsDetail));
    copy_->setEnabled(!model_->isSample());
}

void AgentSettings::askToRevoke(std::int64_t id)
{
    if (!model_ || !model_->store()) return;
    // Used in the question when the connection has left the store between the row being shown and
    // the button being pressed.
    std::string name = "this agent";
    for (const auto& connection : model_->store()->agentConnections())
        if (connection.id == id) name = connection.agentName;
    MessageSheet* sheet = showConfirmationSheet(this, Copy::Agents::revokeQuestion(name),
                                                std::string(Copy::Agents::needsToConnectAgain),
                                                SheetChoice{"Revoke", true, "Cancel"});
    sheet->setObjectName(QStringLiteral("agentRevokeConfirmation"));
    QPointer<AgentSettings> guarded(this);
    // The answer arrives later through the signal, so the id is copied into the handler. Anything
    // but acceptance leaves the connection as it is.
    connect(sheet, &QDialog::finished, this, [guarded, id](int result) {
        if (guarded && result == QDialog::Accepted) guarded->revoke(id);
    });
}

// Names the servers and what will be run in the sheet before anything happens. Without a plugin
// model there is nothing to remove, and no sheet opens.
void AgentSettings::confirmRemoval()
{
    if (!model_ || !model_->agentPlugins()) return;
    const auto servers = Copy::PluginUpdate::plainServers(model_->agentPlugins()->plainServers());
    MessageSheet* sheet = showConfirmationSheet(
        this, Copy::PluginUpdate::removeQuestion(servers),
        Copy::PluginUpdate::willRun(servers, platform::homeFolder().string()),
        SheetChoice{std::string(Copy::PluginUpdate::remove), false, "Cancel"});
    sheet->setObjectName(QStringLiteral("agentRemovalConfirmation"));
    // The handler needs the model and not the pane, so it captures a guarded pointer to it. The
    // plugin model and the server address are then read at the time of acceptance, not when the
    // sheet opened.
    QPointer<AppModel> model = model_;
    connect(sheet, &QDialog::finished, this, [model](int result) {
        if (result != QDialog::Accepted || !model) return;
        spawn(model->executor(), removeAgentPlainServers(model->agentPlugins(), model->serverURL()));
    });
}

// Asks for a reload after success, so the list is read again from the server side of the store
// once the connection is gone.
void AgentSettings::revoke(std::int64_t id)
{
    startRemoval(id, true);
}

// Uses the same removal as revoke() but without loading the connections afterwards, and it asks
// for no confirmation.
void AgentSettings::dismiss(std::int64_t id)
{
    startRemoval(id, false);
}

// An id already being removed is ignored, so repeated presses start one task. The id goes into the
// set before the task is spawned, so finishRemoval() has something to erase whenever it runs.
void AgentSettings::startRemoval(std::int64_t id, bool reloads)
{
    if (!model_ || revokingIds_.contains(id)) return;
    revokingIds_.insert(id);
    // Marks the existing button directly instead of rebuilding the list for one change. Rebuilds
    // that happen meanwhile keep it busy, as they read the same set.
    if (QAbstractButton* button = rowButton(id)) setBusy(*button, true);
    spawn(model_->executor(), removeAgentConnection(model_, QPointer<AgentSettings>(this), id, reloads));
}

// The id is erased before the rebuild, which would otherwise show the button as busy again. If the
// removal failed the row is still listed and its button works once more.
void AgentSettings::finishRemoval(std::int64_t id)
{
    revokingIds_.erase(id);
    rebuildList();
}

// Builds the command again from the current address with the same function as refreshMCP(), so the
// copied text matches the box.
void AgentSettings::copyMCPCommand()
{
    if (!model_) return;
    Clipboard::copyPlainText(Copy::mcpAddCommand(model_->serverURL()));
    model_->showToast(std::string(Copy::Agents::commandCopied), Tone::positive, std::string("terminal"));
}

// Fetches again without any key having changed, for things that may have happened elsewhere while
// the window was in the background.
void AgentSettings::refreshOnKey()
{
    if (!model_) return;
    spawn(model_->executor(), refreshAgentSettingsOnKey(model_, canConnect()));
}

bool AgentSettings::event(QEvent* event)
{
    // A hidden pane is skipped, so activating the window does not start loads for a pane that is
    // not on screen. The event still goes to QWidget, which does its own work on activation.
    if (event->type() == QEvent::WindowActivate && isVisible()) refreshOnKey();
    return QWidget::event(event);
}

} // namespace kestrove::app
