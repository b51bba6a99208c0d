/*
 * Decides what each coding agent's plugin row says and offers, and keeps the row widgets in step
 * with that. agentPluginRowFace turns the model's state into a plain comparable value, refresh
 * compares the new values with those last shown, and fill writes them into the rows. A press goes
 * the other way: act starts an install on the model, whose change signal brings refresh round
 * again. row and fill are tied together by object names, because fill finds a row's widgets by
 * name and keeps no pointers to them.
 */
#include "Kestrove/Agents/AgentPluginsSection.h"

#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Views/CommandBox.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyPluginInstall.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kestrove::app {
namespace {

namespace agentPluginsCopy = Copy::PluginInstall;
namespace agentPluginsPalette = Tokens::Palette;

// Word wrap lets a long status or command output grow downwards instead of widening the row.
ThemedLabel* agentPluginsLabel(const std::string& text, double size, QFont::Weight weight, ThemedColor colour,
                               QWidget* parent, FontDesign design = FontDesign::standard)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size, weight, design));
    label->setWordWrap(true);
    // Narrowed by the action beside it, or taking fewer lines, it follows the card's curve.
    LayoutMotion::setSizeFollows(*label);
    return label;
}

// The line break goes in only between commands: two steps give two lines with no break at the end,
// and no steps give an empty text.
std::string agentPluginsStepCommands(const std::vector<PluginStep>& steps, PluginAgent agent)
{
    std::string text;
    for (const auto& step : steps) {
        if (!text.empty()) text += "\n";
        text += step.commandText(toolName(agent));
    }
    return text;
}

} // namespace

// The cases are tested in order of precedence and the first match returns: running, turned off,
// installed, agent not found, agent too old, then plugin missing. Moving one changes what people
// see, as an installed plugin that is also turned off must show the turned-off line. Fields a case
// leaves alone keep their defaults, and fill takes an absent optional to mean that the widget goes
// away.
AgentPluginRowFace agentPluginRowFace(PluginAgent agent, const AgentPluginModel& plugins,
                                      const std::optional<std::string>& expectedVersion)
{
    AgentPluginRowFace face;
    face.agent = agent;
    face.name = std::string(rawValue(agent));
    const auto run = plugins.installRun(agent);
    // Tested before anything else, so a new try hides the failure of the one before it, and the
    // row's button stays disabled while the install runs.
    if (run.running) {
        face.status = agentPluginsCopy::progress(run.signingIn);
        face.action = std::string(agentPluginsCopy::installing);
        face.actionEnabled = false;
        face.actionBusy = true;
        return face;
    }
    if (plugins.turnedOff().contains(agent)) {
        face.status = Copy::PluginEnable::turnedOffTurnOn(face.name);
        face.attention = true;
        return face;
    }
    if (plugins.pluginInstalled(agent)) {
        const bool justInstalled = run.result && run.result->kind == PluginInstallResult::Kind::installed;
        const auto& version = plugins.installedClaudePlugin();
        // Calling the plugin out of date needs both versions. With 1.2.0 installed and 1.3.0
        // expected the row asks for attention; with no expected version the same install falls
        // through to the lines below. This test also comes before justInstalled, so a fresh
        // install that is still too old is reported as old.
        if (agent == PluginAgent::claudeCode && version && expectedVersion &&
            PluginUpdater::isOlderVersion(*version, *expectedVersion)) {
            face.status = std::string(agentPluginsCopy::outOfDate);
            face.attention = true;
        } else if (justInstalled) {
            face.status = std::string(agentPluginsCopy::installedApprove);
        } else {
            // Versions are compared for Claude Code alone, so another agent's row says that the
            // plugin is installed and makes no claim about its age.
            face.status = std::string(agent == PluginAgent::claudeCode ? agentPluginsCopy::upToDate
                                                                       : agentPluginsCopy::installedOnThisMac);
        }
        return face;
    }
    // An agent with no plan yet gives a null pointer, which passes both plan checks below and ends
    // at the install offer.
    const auto found = plugins.plans().find(agent);
    const PluginUpdatePlan* plan = found == plugins.plans().end() ? nullptr : &found->second;
    if (plan && std::holds_alternative<PluginUpdatePlan::NotFound>(plan->value)) {
        face.status = agentPluginsCopy::notOnThisMac(face.name) + ". " + std::string(agentPluginsCopy::installThenComeBack);
        face.guide = agentPluginsCopy::getAgent(face.name);
        face.guideAddress = std::string(agentPluginsCopy::setupGuide(agent));
        return face;
    }
    if (const auto* old = plan ? std::get_if<PluginUpdatePlan::TooOld>(&plan->value) : nullptr) {
        face.status = agentPluginsCopy::codexHasNoPluginCommand(old->version) + ". " +
                      std::string(agentPluginsCopy::updateCodexThenComeBack);
        face.attention = true;
        return face;
    }
    // The plain missing state is written first; a failed run then overwrites the status and the
    // action's wording, so both cases offer a button.
    face.status = std::string(agentPluginsCopy::noPluginYet);
    face.action = std::string(agentPluginsCopy::install);
    if (run.result && run.result->kind == PluginInstallResult::Kind::failed) {
        // The cast turns a negative step into a huge number, so the one comparison guards both
        // ends. With two steps, 1 is looked up, while 2 or -1 counts as an ordinary install
        // failure and not as a sign-in.
        const auto step = static_cast<std::size_t>(run.result->step);
        const bool signIn = step < run.steps.size() && run.steps[step].isSignIn;
        face.status = std::string(signIn ? agentPluginsCopy::signInDidNotFinish : agentPluginsCopy::installDidNotFinish);
        face.attention = true;
        face.agentWords = run.result->message;
        face.commandsIntro = std::string(agentPluginsCopy::tryAgainOrRun);
        // Lists every step of the run, including those before the one that failed.
        face.commands = agentPluginsStepCommands(run.steps, agent);
        face.action = std::string(Copy::PluginUpdate::tryAgain);
    }
    return face;
}

AgentPluginsSection::AgentPluginsSection(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("agentPluginsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(groupedFormHeader(qt(agentPluginsCopy::agentPlugins), this));
    rows_ = new QVBoxLayout;
    rows_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(rows_);
    if (const auto& plugins = model.agentPlugins())
        connect(plugins.get(), &AgentPluginModel::changed, this, &AgentPluginsSection::refresh);
    // The expected version is the only store value the faces use, so other store changes are
    // ignored.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::expectedPluginVersion) refresh();
    });
    // Fills the section at once; otherwise it would stay bare until the first signal.
    refresh();
}

// Without a plugin model there are no rows. Without a store the expected version is absent, so no
// row can be called out of date.
std::vector<AgentPluginRowFace> AgentPluginsSection::faces() const
{
    std::vector<AgentPluginRowFace> faces;
    const auto& plugins = model_.agentPlugins();
    if (!plugins) return faces;
    const auto& store = model_.store();
    const auto expected = store ? store->expectedPluginVersion() : std::nullopt;
    for (const PluginAgent agent : PluginAgents::allCases) faces.push_back(agentPluginRowFace(agent, *plugins, expected));
    return faces;
}

// Nothing is updated here. The row changes once the model signals and refresh reads the run again.
void AgentPluginsSection::act(PluginAgent agent)
{
    const auto& plugins = model_.agentPlugins();
    if (!plugins) return;
    spawn(model_.executor(), plugins->install(agent, model_.serverURL()));
}

void AgentPluginsSection::refresh()
{
    const auto faces = this->faces();
    // built_ is needed because shown_ starts empty: with no plugin model the first faces are empty
    // too, and comparing alone would skip making the card.
    if (built_ && faces == shown_) return;
    // The card and its row keeper are made once. Later refreshes reuse them, which is what lets
    // rows survive a change of state.
    if (!keyed_) {
        auto* box = new GroupedFormSection(this);
        rows_->addWidget(box);
        keyed_ = new KeyedRows(*static_cast<QBoxLayout*>(box->layout()));
        card_ = cardRowsMotion(*box, 3);
    }
    built_ = true;
    shown_ = faces;
    // Relies on the row keeper being a child of the card's widget; the cast does not check it.
    auto* box = static_cast<QWidget*>(keyed_->parent());
    std::vector<RowKey> keys;
    // The key is the agent alone, so a row keeps its identity however much its text and buttons
    // change.
    for (const auto& face : faces) keys.emplace_back(static_cast<std::int64_t>(face.agent));
    // A row takes its new state in place, its lines and buttons coming and going inside it on the
    // card's motion: its action keeps the keyboard that pressed it.
    card_->play(Animation::gentle(), [&] {
        // Both callbacks hold faces by reference, and it lives only until refresh returns, so they
        // must not be kept beyond this call.
        keyed_->setRows(
            keys, [this, &faces, box](const RowKey&, std::size_t index) { return row(faces[index], box); },
            [this, &faces](const RowKey&, QWidget& row, std::size_t index) {
                fill(row, faces[index]);
                return true;
            },
            false);
    });
}

// Makes only what a row has in every state: the name, the status and the place for buttons.
// Everything optional is left to fill, so new and updated rows get it by the same path. The name
// is set here and never again, which holds because it follows from the agent and the agent is the
// row's key.
QWidget* AgentPluginsSection::row(const AgentPluginRowFace& face, QWidget* box)
{
    auto* leading = new QWidget;
    // fill looks the widgets up by these names, so a name changed here must be changed there too.
    leading->setObjectName(QStringLiteral("agentPluginLines"));
    auto* text = new QVBoxLayout(leading);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(4);
    text->addWidget(agentPluginsLabel(face.name, 13, QFont::Medium, agentPluginsPalette::text1, leading));
    auto* status = agentPluginsLabel(face.status, 12, QFont::Normal,
                                     face.attention ? agentPluginsPalette::attention : agentPluginsPalette::text2,
                                     leading);
    status->setObjectName(QStringLiteral("agentPluginStatus"));
    text->addWidget(status);
    auto* trailing = new QWidget;
    trailing->setObjectName(QStringLiteral("agentPluginButtons"));
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    QWidget* made = groupedFormRow(leading, trailing, box);
    // Comes after groupedFormRow because fill searches below the finished row and needs both
    // halves to be inside it.
    fill(*made, face);
    return made;
}

// Expects a row made by row(): the two holders, their layout types and the status label are used
// without a check.
void AgentPluginsSection::fill(QWidget& row, const AgentPluginRowFace& face)
{
    auto* leading = row.findChild<QWidget*>(QStringLiteral("agentPluginLines"));
    auto* trailing = row.findChild<QWidget*>(QStringLiteral("agentPluginButtons"));
    auto* lines = static_cast<QVBoxLayout*>(leading->layout());
    auto* buttons = static_cast<QHBoxLayout*>(trailing->layout());
    const auto part = [&row](const char* name) { return row.findChild<QWidget*>(QString::fromLatin1(name)); };

    auto* status = row.findChild<ThemedLabel*>(QStringLiteral("agentPluginStatus"));
    status->setText(qt(face.status));
    status->setColour(face.attention ? agentPluginsPalette::attention : agentPluginsPalette::text2);

    // The lines under the status, in order: the agent's own words, then the commands to run by hand.
    int at = lines->indexOf(status) + 1;
    // Brings one optional line up to date: no text drops the label, an existing label takes the
    // new text, and a missing one is inserted at the running position. The position moves on only
    // for a line that is shown. With no agent words the intro goes right under the status; with
    // them it goes one place lower.
    const auto line = [&](const char* name, const std::optional<std::string>& shown, double size,
                          FontDesign design) {
        QWidget* held = part(name);
        if (!shown) {
            dropCardRowPart(held);
            return;
        }
        if (auto* label = static_cast<ThemedLabel*>(held)) {
            label->setText(qt(*shown));
        } else {
            label = agentPluginsLabel(*shown, size, QFont::Normal, agentPluginsPalette::text2, leading, design);
            label->setObjectName(QString::fromLatin1(name));
            lines->insertWidget(at, label);
        }
        ++at;
    };
    line("agentPluginWords", face.agentWords, 11, FontDesign::monospaced);
    // An intro without commands would lead to nothing, so it is shown only along with them.
    line("agentPluginCommandsIntro", face.commands ? face.commandsIntro : std::nullopt, 12, FontDesign::standard);
    QWidget* commands = part("agentPluginCommands");
    // A box whose commands differ is replaced, not edited. The exchange clears the pointer, so the
    // next test sees no box and makes a new one.
    if (commands && (!face.commands || static_cast<CommandBox*>(commands)->text() != *face.commands))
        dropCardRowPart(std::exchange(commands, nullptr));
    if (face.commands && !commands) {
        auto* box = new CommandBox(*face.commands, true, model_.executor(), leading);
        box->setObjectName(QStringLiteral("agentPluginCommands"));
        lines->insertWidget(at, box);
    }

    QWidget* guide = part("agentPluginGuide");
    if (!face.guide || !face.guideAddress) {
        dropCardRowPart(guide);
    } else {
        auto* button = static_cast<StyledButton*>(guide);
        if (!button) {
            button = new StyledButton(GhostButtonStyle{ControlSize::small}, trailing);
            button->setObjectName(QStringLiteral("agentPluginGuide"));
            // The address is read at the moment of the click, so a later fill can change it
            // without connecting again.
            connect(button, &QAbstractButton::clicked, button,
                    [button] { openLink(button->property("address").toString().toStdString()); });
            // Position 0 keeps the guide ahead of the action button, whichever of them was made
            // first.
            buttons->insertWidget(0, button);
        }
        button->setText(qt(*face.guide));
        button->setProperty("address", qt(*face.guideAddress));
    }

    QWidget* action = part("agentPluginAction");
    if (!face.action) {
        dropCardRowPart(action);
        return;
    }
    auto* button = static_cast<StyledButton*>(action);
    // A button already there is reused, which keeps its focus and its one connection. The agent
    // captured below stays right because the row belongs to that agent for good.
    if (!button) {
        button = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, trailing);
        button->setObjectName(QStringLiteral("agentPluginAction"));
        // Install turning Installing widens it on the card's curve.
        LayoutMotion::setSizeFollows(*button);
        const PluginAgent agent = face.agent;
        connect(button, &QAbstractButton::clicked, this, [this, agent] { act(agent); });
        buttons->addWidget(button);
    }
    button->setText(qt(*face.action));
    // Passed on every fill, so a button reused after a run gets the face's current state and not
    // the one left from installing.
    setBusy(*button, face.actionBusy, face.actionEnabled);
}

} // namespace kestrove::app
