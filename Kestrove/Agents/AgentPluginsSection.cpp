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
#include "Kestrove/Platform/FocusHandOn.h"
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

AgentPluginRowFace agentPluginRowFace(PluginAgent agent, const AgentPluginModel& plugins,
                                      const std::optional<std::string>& expectedVersion)
{
    AgentPluginRowFace face;
    face.agent = agent;
    face.name = std::string(rawValue(agent));
    const auto run = plugins.installRun(agent);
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
        if (agent == PluginAgent::claudeCode && version && expectedVersion &&
            PluginUpdater::isOlderVersion(*version, *expectedVersion)) {
            face.status = std::string(agentPluginsCopy::outOfDate);
            face.attention = true;
        } else if (justInstalled) {
            face.status = std::string(agentPluginsCopy::installedApprove);
        } else {
            face.status = std::string(agent == PluginAgent::claudeCode ? agentPluginsCopy::upToDate
                                                                       : agentPluginsCopy::installedOnThisMac);
        }
        return face;
    }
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
    face.status = std::string(agentPluginsCopy::noPluginYet);
    face.action = std::string(agentPluginsCopy::install);
    if (run.result && run.result->kind == PluginInstallResult::Kind::failed) {
        const auto step = static_cast<std::size_t>(run.result->step);
        const bool signIn = step < run.steps.size() && run.steps[step].isSignIn;
        face.status = std::string(signIn ? agentPluginsCopy::signInDidNotFinish : agentPluginsCopy::installDidNotFinish);
        face.attention = true;
        face.agentWords = run.result->message;
        face.commandsIntro = std::string(agentPluginsCopy::tryAgainOrRun);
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
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::expectedPluginVersion) refresh();
    });
    refresh();
}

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

void AgentPluginsSection::act(PluginAgent agent)
{
    const auto& plugins = model_.agentPlugins();
    if (!plugins) return;
    spawn(model_.executor(), plugins->install(agent, model_.serverURL()));
}

namespace {

// What a kept row cannot take in place: its controls and its lines other than the status.
bool agentPluginsSameShape(const AgentPluginRowFace& a, const AgentPluginRowFace& b)
{
    return a.name == b.name && a.action.has_value() == b.action.has_value() && a.guide == b.guide &&
           a.guideAddress == b.guideAddress && a.agentWords == b.agentWords && a.commandsIntro == b.commandsIntro &&
           a.commands == b.commands;
}

} // namespace

void AgentPluginsSection::refresh()
{
    const auto faces = this->faces();
    if (built_ && faces == shown_) return;
    if (!keyed_) {
        auto* box = new GroupedFormSection(this);
        rows_->addWidget(box);
        keyed_ = new KeyedRows(*static_cast<QBoxLayout*>(box->layout()));
        card_ = cardRowsMotion(*box, 3);
    }
    built_ = true;
    const auto before = std::exchange(shown_, faces);
    auto* box = static_cast<QWidget*>(keyed_->parent());
    std::vector<RowKey> keys;
    for (const auto& face : faces) keys.emplace_back(static_cast<std::int64_t>(face.agent));
    // The keyboard on an action whose row is made anew with an action again (Try again after a
    // failed install) goes on to that action, not to whatever comes first in the new row.
    std::optional<std::size_t> actionKeepsKeyboard;
    for (std::size_t index = 0; index < faces.size(); ++index) {
        QWidget* row = keyed_->row(keys[index]);
        QWidget* action = row ? row->findChild<QWidget*>(QStringLiteral("agentPluginAction")) : nullptr;
        const auto was = std::find_if(before.begin(), before.end(), [&](const AgentPluginRowFace& shown) {
            return shown.agent == faces[index].agent;
        });
        if (!action || !faces[index].action || !action->hasFocus() || was == before.end() ||
            agentPluginsSameShape(*was, faces[index]))
            continue;
        actionKeepsKeyboard = index;
        letGoOfFocus(*action);
    }
    card_->play(Animation::gentle(), [&] {
        keyed_->setRows(
            keys, [this, &faces, box](const RowKey&, std::size_t index) { return row(faces[index], box); },
            [&faces, &before](const RowKey&, QWidget& row, std::size_t index) {
                const auto& face = faces[index];
                const auto was = std::find_if(before.begin(), before.end(),
                                              [&face](const AgentPluginRowFace& shown) { return shown.agent == face.agent; });
                if (was == before.end() || !agentPluginsSameShape(*was, face)) return false;
                auto* status = row.findChild<ThemedLabel*>(QStringLiteral("agentPluginStatus"));
                status->setText(qt(face.status));
                status->setColour(face.attention ? agentPluginsPalette::attention : agentPluginsPalette::text2);
                if (auto* action = row.findChild<StyledButton*>(QStringLiteral("agentPluginAction"))) {
                    action->setText(qt(*face.action));
                    setBusy(*action, face.actionBusy, face.actionEnabled);
                }
                return true;
            },
            false);
    });
    if (!actionKeepsKeyboard) return;
    QWidget* row = keyed_->row(keys[*actionKeepsKeyboard]);
    auto* action = row ? row->findChild<QWidget*>(QStringLiteral("agentPluginAction")) : nullptr;
    if (!action) return;
    // Made busy (Try again pressed), it is held busy under the keyboard.
    const AgentPluginRowFace& face = faces[*actionKeepsKeyboard];
    if (face.actionBusy) action->setEnabled(true);
    action->setFocus(movedFocusReason());
    setBusy(*action, face.actionBusy, face.actionEnabled);
}

QWidget* AgentPluginsSection::row(const AgentPluginRowFace& face, QWidget* box)
{
    auto* leading = new QWidget;
    auto* text = new QVBoxLayout(leading);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(4);
    text->addWidget(agentPluginsLabel(face.name, 13, QFont::Medium, agentPluginsPalette::text1, leading));
    auto* status = agentPluginsLabel(face.status, 12, QFont::Normal,
                                     face.attention ? agentPluginsPalette::attention : agentPluginsPalette::text2,
                                     leading);
    status->setObjectName(QStringLiteral("agentPluginStatus"));
    text->addWidget(status);
    if (face.agentWords)
        text->addWidget(agentPluginsLabel(*face.agentWords, 11, QFont::Normal, agentPluginsPalette::text2, leading,
                                          FontDesign::monospaced));
    if (face.commands) {
        if (face.commandsIntro)
            text->addWidget(
                agentPluginsLabel(*face.commandsIntro, 12, QFont::Normal, agentPluginsPalette::text2, leading));
        text->addWidget(new CommandBox(*face.commands, true, model_.executor(), leading));
    }
    auto* trailing = new QWidget;
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    if (face.guide && face.guideAddress) {
        auto* guide = new StyledButton(GhostButtonStyle{ControlSize::small}, trailing);
        guide->setText(qt(*face.guide));
        const std::string address = *face.guideAddress;
        connect(guide, &QAbstractButton::clicked, guide, [address] { openLink(address); });
        buttons->addWidget(guide);
    }
    if (face.action) {
        auto* action = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, trailing);
        action->setObjectName(QStringLiteral("agentPluginAction"));
        // Install turning Installing widens it on the card's curve.
        LayoutMotion::setSizeFollows(*action);
        action->setText(qt(*face.action));
        setBusy(*action, face.actionBusy, face.actionEnabled);
        const PluginAgent agent = face.agent;
        connect(action, &QAbstractButton::clicked, this, [this, agent] { act(agent); });
        buttons->addWidget(action);
    }
    return groupedFormRow(leading, trailing, box);
}

} // namespace kestrove::app
