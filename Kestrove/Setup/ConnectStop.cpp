/*
 * Shows either the agents with their connection state or a plain page for server agents, inside
 * one SetupPage that is kept and refilled. A polling task keeps reloading the connections into the
 * store, and the store's change signals lead to refresh, which records the answer and calls
 * rebuild. Opening a card's steps goes to rebuild directly. There a key made from the shown texts
 * decides whether anything is drawn, and KeyedRows then updates the agent rows one by one.
 */
#include "Kestrove/Setup/ConnectStop.h"

#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/Motion.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Setup/ConnectStopModel.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopySetupConnect.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace kestrove::app {

namespace {

namespace ConnectText = Copy::Setup::Connect;
namespace ServerText = Copy::Setup::Server;
namespace P = Tokens::Palette;

// The plugin and MCP lights of one agent: green when working, yellow when it needs a step.
class Lights final : public QWidget {
public:
    // Keeps a copy of the status and has no way to change it, so new lights need a new widget; the
    // rows are redrawn for that reason.
    explicit Lights(const SetupAgentStatus& status, QWidget* parent) : QWidget(parent), status_(status)
    {
        setFixedSize(30, 12);
        // The two dots differ by colour alone, so their meaning is also given in words here.
        setAccessibleName(qt(ConnectText::lightsLabel(status)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        using Plugin = SetupAgentStatus::Plugin;
        using MCP = SetupAgentStatus::MCP;
        // Green wins over the warning, and a state that is neither falls to text4. A plugin that
        // is outdated gives (false, true) and so the attention colour.
        const auto colour = [this](bool green, bool warn) {
            return resolve(green ? P::positive : warn ? P::attention : P::text4, *this);
        };
        painter.setBrush(colour(status_.plugin == Plugin::current,
                                status_.plugin == Plugin::missing || status_.plugin == Plugin::outdated));
        painter.drawEllipse(QRectF(1, 1, 10, 10));
        painter.setBrush(colour(status_.mcp == MCP::signedIn,
                                status_.mcp == MCP::signInAgain || status_.mcp == MCP::failing));
        painter.drawEllipse(QRectF(17, 1, 10, 10));
    }

private:
    SetupAgentStatus status_;
};

ThemedLabel* text(const std::string& value, double size, QFont::Weight weight, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(value), colour, parent);
    label->setFont(systemFont(size, weight));
    label->setWordWrap(true);
    return label;
}

std::string companyName(const AppModel& model)
{
    const auto& store = model.store();
    // Without a store or a current company the sentence still needs a name, hence the general
    // words below.
    const auto company = store ? store->currentCompany() : std::nullopt;
    return company ? company->name : "your company";
}

} // namespace

// Which page to show is read from the progress once, here; later only the button on the server
// page changes it.
ConnectStop::ConnectStop(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), serverPage_(showsServerAgents(model.setup()))
{
    setObjectName(QStringLiteral("connectStop"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    poll_ = new KeyedTask<int>(*this, model.executor(), 0, [this](int) { return poll(model_.store()); });
    auto* watch = new StoreWatch(model, this);
    // Other store changes are ignored, as these four are the ones that lead to a redraw here.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::agentConnections || property == StoreProperty::disconnectedAgents ||
            property == StoreProperty::currentCompany || property == StoreProperty::connection)
            refresh();
    });
    refresh();
}

// The store is taken by value, so the coroutine keeps it alive across its waits.
Task<void> ConnectStop::poll(std::shared_ptr<WorkspaceStore> store)
{
    if (!store) co_return;
    while (true) {
        // Loading comes before the pause, so the first load starts without delay. The pause begins
        // after a load has ended, so the loads of one loop do not overlap; the loop has no exit of
        // its own and runs as long as its task does.
        co_await store->loadAgentConnections();
        co_await sleepFor(std::chrono::seconds(connectPollSeconds));
    }
}

void ConnectStop::openPanel(SetupAgent agent)
{
    // At most one agent is open: a click on the open one closes it, a click on another replaces
    // it.
    open_ = open_ == agent ? std::nullopt : std::optional(agent);
    // The steps open and close on the standard motion, the cards below gliding.
    toggling_ = true;
    rebuild();
    toggling_ = false;
}

void ConnectStop::refresh()
{
    const auto& store = model_.store();
    // With nothing to read, the page stays as it stands and no answer is recorded.
    if (!store) return;
    // One reading of the store serves the answer. It is recorded only on the agents page and while
    // this is the model's current stop, so a late store change cannot answer for another stop.
    const auto content = connectStopContent(store->agentConnections(), store->disconnectedAgents());
    // Recorded as the answer whenever it changes, without moving on.
    if (!serverPage_ && model_.setupStop() == SetupStop::connectAI)
        if (const auto answer = connectAnswer(content.status, model_.setup())) model_.answerSetupStop(*answer, false);
    rebuild();
}

void ConnectStop::rebuild()
{
    const auto& store = model_.store();
    // The key stands for what is on screen. Polling can report changes that alter no text, and
    // comparing keys keeps those from redrawing the page.
    std::string key = serverPage_ ? "server" : "agents";
    if (store && !serverPage_) {
        const auto content = connectStopContent(store->agentConnections(), store->disconnectedAgents());
        key += content.statement;
        for (const auto& row : content.rows) key += "|" + row.lights + row.health;
        // The open agent is part of the key; without it a click that only opens or closes steps
        // would be taken for no change.
        key += open_ ? std::string(rawValue(*open_)) : "";
    }
    if (page_ && key == shown_) return;
    shown_ = key;
    // Content is kept only when the agents page is already built and still wanted, so that its
    // rows can move and change in place. Coming from the server page, agentRows_ is null and the
    // content is cleared.
    if (page_ && !(agentRows_ && !serverPage_)) {
        page_->clearContent();
        // Null tells buildAgentsPage to make the rows and buttons anew.
        agentRows_ = nullptr;
    }
    if (serverPage_)
        buildServerPage();
    else
        buildAgentsPage();
}

void ConnectStop::showHeading(std::string title, std::string statement)
{
    // The page is made once; later calls change just its heading, so the widgets inside survive.
    if (page_) {
        page_->setHeading(std::move(title), std::move(statement), std::nullopt);
        return;
    }
    page_ = new SetupPage(model_, {SetupStop::connectAI, std::move(title), std::move(statement), std::nullopt}, this);
    layout()->addWidget(page_);
}

void ConnectStop::buildAgentsPage()
{
    const auto& store = model_.store();
    const auto content = store ? connectStopContent(store->agentConnections(), store->disconnectedAgents())
                               : ConnectStopContent{};
    showHeading(std::string(ConnectText::heading), content.statement);
    // Read before agentRows_ is filled in below, as it also decides at the end whether the buttons
    // are still to be added.
    const bool built = agentRows_ != nullptr;
    if (!built) {
        auto* parts = page_->content();
        parts->addSpacing(36);
        auto* rows = new QVBoxLayout;
        rows->setSpacing(8);
        parts->addLayout(rows);
        // The steps come and go inside their agent's row, which the glide follows too.
        agentRows_ = new KeyedRows(
            *rows, 0, KeyedRows::Motion{ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}, Animation::standard(), {}, 2});
    }
    // A card takes a new selection in place; its steps come and go under it.
    const auto showSteps = [this](QWidget& entry, const ConnectRow& row) {
        // The cast relies on the name: in this code agentRow is given only to a SetupChoiceCard.
        auto* card = static_cast<SetupChoiceCard*>(entry.findChild<QAbstractButton*>(QStringLiteral("agentRow")));
        const bool open = open_ == row.status.agent;
        // A new row is built with the right selection already, so this applies only to a row that
        // is being kept.
        if (card && card->options().selected != open) {
            card->setSelected(open);
            QPointer<SetupChoiceCard> chosen(card);
            // Starts from the present amount, so a quick second click turns the ease round without
            // a jump.
            animate(card, motion(Animation::standard(), reducesMotion()), 0, card->selection(), open ? 1 : 0,
                    [chosen](double amount) {
                        if (chosen) chosen->setSelection(amount);
                    });
        }
        auto* steps = entry.findChild<QWidget*>(QStringLiteral("agentSteps"));
        if (!open) {
            // A row that was closed already has no steps, and deleting null does nothing.
            delete steps;
            return;
        }
        // Steps that are already open are left alone, so a refresh from polling does not rebuild
        // them under the reader.
        if (steps) return;
        const SetupAgent agent = row.status.agent;
        steps = new QWidget(&entry);
        steps->setObjectName(QStringLiteral("agentSteps"));
        LayoutMotion::setTransition(*steps, ShiftFade{});
        auto* stepColumn = new QVBoxLayout(steps);
        stepColumn->setContentsMargins(14, 10, 0, 14);
        stepColumn->setSpacing(18);
        const std::string command = ConnectText::installCommand(row.status, model_.serverURL());
        stepColumn->addWidget(new SetupStep(1, qt(ConnectText::pasteInTerminal), 10,
                                            new SetupCodeBlock(command, std::nullopt, "Copy", 12, nullptr), steps));
        stepColumn->addWidget(new SetupStep(2, qt(ConnectText::chooseConnect), 6,
                                            text(ConnectText::openBeforeSignIn(agent), 13, QFont::Normal, P::text2, nullptr),
                                            steps));
        stepColumn->addWidget(new SetupStep(3, qt(ConnectText::firstCallStep(agent)), 6,
                                            text(row.health, 13, QFont::Normal, P::text2, nullptr), steps));
        entry.layout()->addWidget(steps);
        // A child made under a parent that is already visible starts hidden, so it is shown
        // explicitly.
        steps->setVisible(true);
    };
    // The keys are the agents themselves, not their texts, so a row is still known as the same one
    // when its lights change. They stand in the order of content.rows, which the index below
    // relies on.
    std::vector<RowKey> ids;
    for (const auto& row : content.rows) ids.emplace_back(std::string(rawValue(row.status.agent)));
    // Both callbacks hold content and showSteps by reference, so they may run only during this
    // call.
    agentRows_->setRows(
        ids,
        [this, &content, &showSteps](const RowKey&, std::size_t index) -> QWidget* {
            const auto& row = content.rows[index];
            auto* entry = new QWidget(page_);
            // Remembers the texts the row was built with, for the update callback to compare with
            // the new ones.
            entry->setProperty("shownRow", qt(row.name + "|" + row.lights + "|" + row.health));
            auto* column = new QVBoxLayout(entry);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            SetupChoiceCard::Options options;
            options.title = row.name;
            options.detail = row.lights;
            options.selected = open_ == row.status.agent;
            options.bordered = true;
            options.padding = QMargins(14, 12, 14, 12);
            // Copied for the click handler, which runs long after content is gone.
            const SetupAgent agent = row.status.agent;
            auto* card = new SetupChoiceCard(options, [this, agent] { openPanel(agent); },
                                             new Lights(row.status, nullptr), nullptr, entry);
            card->setObjectName(QStringLiteral("agentRow"));
            column->addWidget(card);
            // Comes after the card is named and placed: showSteps finds it by name and puts the
            // steps beneath it. An open row that is redrawn gets its steps back here.
            showSteps(*entry, row);
            return entry;
        },
        [&content, &showSteps](const RowKey&, QWidget& entry, std::size_t index) {
            const auto& row = content.rows[index];
            // Other lights or another health are drawn anew; a new selection is taken in place.
            if (entry.property("shownRow").toString() != qt(row.name + "|" + row.lights + "|" + row.health)) return false;
            showSteps(entry, row);
            return true;
        },
        toggling_);
    // An update ends here; going on would add the three buttons again.
    if (built) return;

    auto* buttons = page_->buttons();
    buttons->addWidget(setupQuietButton(std::string(Copy::Setup::back), [this] {
        model_.advanceSetup(SetupDirection::back);
    }, page_));
    buttons->addWidget(setupQuietButton(std::string(Copy::Setup::skipForNow), [this] { model_.skipSetupStop(); }, page_));
    // Continue just moves on, since refresh has been recording the answer all along.
    buttons->addWidget(setupPrimaryButton(std::string(Copy::Setup::continueButton), false, [this] {
        model_.advanceSetup(SetupDirection::forward);
    }, page_));
}

void ConnectStop::buildServerPage()
{
    showHeading(std::string(ServerText::heading), std::string(ServerText::nothingToInstall));
    auto* parts = page_->content();
    parts->addSpacing(36);
    const auto& store = model_.store();
    // A missing company counts as not being an admin when the note is chosen below.
    const auto company = store ? store->currentCompany() : std::nullopt;
    auto* release = text(std::string(ServerText::laterRelease), 15, QFont::DemiBold, P::text1, page_);
    release->setObjectName(QStringLiteral("laterRelease"));
    parts->addWidget(release);
    parts->addSpacing(6);
    auto* note = text(ServerText::apiKeyNote(companyName(model_), company && company->role == CompanyRole::admin), 13,
                      QFont::Normal, P::text2, page_);
    note->setObjectName(QStringLiteral("apiKeyNote"));
    note->setMaximumWidth(560);
    parts->addWidget(note);

    auto* buttons = page_->buttons();
    buttons->addWidget(setupQuietButton(std::string(Copy::Setup::back), [this] {
        model_.advanceSetup(SetupDirection::back);
    }, page_));
    // Both fields are set before refresh, which then takes the agents path: it may record an
    // answer, and the Claude Code row comes up with its steps open.
    buttons->addWidget(setupQuietButton(std::string(ServerText::connectClaudeInstead), [this] {
        serverPage_ = false;
        open_ = SetupAgent::claudeCode;
        refresh();
    }, page_));
    // The server page gets no answer from refresh, so this button records one and moves on in the
    // same call.
    buttons->addWidget(setupPrimaryButton(std::string(Copy::Setup::continueButton), false, [this] {
        model_.answerSetupStop(std::string(ServerText::agentsExplained), true);
    }, page_));
}

} // namespace kestrove::app
