/*
 * Keeps two widgets in step with an AgentPluginModel: PluginFixAction, a row of buttons, and
 * PluginFixDetail, the explanation. Each rebuilds on the model's changed signal and when its
 * inputs are set, asks the PluginFix functions for a plain value, and stops early if that equals
 * what it last drew. A press hands a task to the executor and returns; the widgets then follow the
 * model through the same signal. With no model the row stays empty and the detail has an empty
 * title.
 */
#include "Kestrove/Agents/PluginFixViews.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Views/CommandBox.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyPluginInstall.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace pluginFixPalette = Tokens::Palette;

ThemedLabel* pluginFixLabel(const std::string& text, double size, QFont::Weight weight, ThemedColor colour,
                            QWidget* parent, FontDesign design = FontDesign::standard)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size, weight, design));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// takeAt hands over the layout item, which doesn't own its widget, so the two are disposed of
// separately. Widgets wait for the event loop because a rebuild can start from a click on one of
// them. Nested layouts are not searched: anything added to these layouts must be a widget for its
// contents to be removed.
void pluginFixClear(QLayout* layout)
{
    while (auto* item = layout->takeAt(0)) {
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

} // namespace

PluginFixAction::PluginFixAction(PluginFix fix, std::shared_ptr<AgentPluginModel> plugins, std::string serverURL,
                                 std::function<void()> confirmRemoval, std::shared_ptr<Executor> executor,
                                 QWidget* parent)
    : QWidget(parent), fix_(std::move(fix)), plugins_(std::move(plugins)), serverURL_(std::move(serverURL)),
      confirmRemoval_(std::move(confirmRemoval)), executor_(std::move(executor))
{
    setObjectName(QStringLiteral("pluginFixAction"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    // Passing `this` as the receiver ends the connection when the widget is destroyed, even if
    // others keep the shared model alive.
    if (plugins_) connect(plugins_.get(), &AgentPluginModel::changed, this, &PluginFixAction::rebuild);
    rebuild();
}

void PluginFixAction::setFix(PluginFix fix)
{
    if (fix == fix_) return;
    fix_ = std::move(fix);
    rebuild();
}

// Reads the layout and not the widget's children: after a rebuild the old buttons are still
// children until the event loop deletes them.
std::vector<QAbstractButton*> PluginFixAction::buttons() const
{
    std::vector<QAbstractButton*> found;
    for (int index = 0; index < row_->count(); ++index)
        if (auto* button = qobject_cast<QAbstractButton*>(row_->itemAt(index)->widget())) found.push_back(button);
    return found;
}

void PluginFixAction::rebuild()
{
    if (!plugins_) return;
    auto buttons = pluginFixButtons(fix_, *plugins_, plugins_->now());
    // `built_` tells "nothing drawn yet" from "drawn with no buttons", which compare equal as
    // lists. Keeping unchanged buttons means that a model change elsewhere doesn't take away focus
    // or interrupt a press.
    if (built_ && buttons == shown_) return;
    built_ = true;
    shown_ = buttons;
    pluginFixClear(row_);
    for (const auto& shown : buttons) {
        auto* button = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, this);
        button->setText(qt(shown.title));
        button->setEnabled(shown.enabled);
        const auto does = shown.does;
        // Captures what the button does but not the fix. A new fix with identical buttons leaves
        // these in place, and press then reads the current `fix_`.
        connect(button, &QAbstractButton::clicked, this, [this, does] { press(does); });
        row_->addWidget(button);
    }
}

void PluginFixAction::press(PluginFixButton::Does does)
{
    using Does = PluginFixButton::Does;
    // Comes before the test below because asking for confirmation needs neither the model nor the
    // executor. Nothing is removed here; that is left to the callback.
    if (does == Does::confirmRemoval) {
        if (confirmRemoval_) confirmRemoval_();
        return;
    }
    if (!plugins_ || !executor_) return;
    if (does == Does::update) {
        // The action and the fix are stored apart, so an update without an Update fix is dropped.
        const auto* update = std::get_if<PluginFix::Update>(&fix_.value);
        if (!update) return;
        spawn(executor_, plugins_->update(update->agent, update->expected, serverURL_));
    } else {
        spawn(executor_, plugins_->turnOn(fix_.agent(), serverURL_));
    }
}

PluginFixDetail::PluginFixDetail(PluginFix fix, AgentHealth::State state, std::shared_ptr<AgentPluginModel> plugins,
                                 std::string homePath, std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent), fix_(std::move(fix)), state_(std::move(state)), plugins_(std::move(plugins)),
      homePath_(std::move(homePath)), executor_(std::move(executor))
{
    setObjectName(QStringLiteral("pluginFixDetail"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    if (plugins_) connect(plugins_.get(), &AgentPluginModel::changed, this, &PluginFixDetail::rebuild);
    rebuild();
}

// Has no comparison of its own: the fix and the state matter through the text they yield, and
// rebuild compares that.
void PluginFixDetail::setFix(PluginFix fix, AgentHealth::State state)
{
    fix_ = std::move(fix);
    state_ = std::move(state);
    rebuild();
}

// The choice is kept in the widget, so commands that were unfolded stay so when the model changes
// and the text is redrawn.
void PluginFixDetail::setShowsCommands(bool shows)
{
    if (shows == showsCommands_) return;
    showsCommands_ = shows;
    rebuild();
}

PluginFixText PluginFixDetail::text() const
{
    return plugins_ ? pluginFixText(fix_, state_, *plugins_, homePath_, plugins_->now()) : PluginFixText{};
}

void PluginFixDetail::rebuild()
{
    const PluginFixText shown = text();
    // Unfolding the commands leaves the text value as it was, so the flag has to be compared as
    // well or the toggle would have no effect.
    if (shown_ && *shown_ == shown && shownCommands_ == showsCommands_) return;
    shown_ = shown;
    shownCommands_ = showsCommands_;
    pluginFixClear(column_);
    // The old toggle has just been marked for deletion, and the new text may not need one.
    toggle_ = nullptr;

    auto* title = pluginFixLabel(shown.title, 12.5, QFont::DemiBold,
                                 shown.attention ? pluginFixPalette::attention : pluginFixPalette::text1, this);
    title->setObjectName(QStringLiteral("pluginFixTitle"));
    column_->addWidget(title);
    if (shown.explanation) {
        auto* explanation = pluginFixLabel(*shown.explanation, 12, QFont::Normal, pluginFixPalette::text2, this);
        explanation->setObjectName(QStringLiteral("pluginFixExplanation"));
        column_->addWidget(explanation);
    }
    if (shown.agentSaid) column_->addWidget(pluginFixLabel(*shown.agentSaid, 11, QFont::Medium, pluginFixPalette::text3, this));
    if (shown.agentWords) {
        // Under a heading the words are the agent's own output, set in monospace and a quiet
        // colour. Without one they are the app's message about a failure, as after a removal that
        // didn't work, and take the attention colour.
        auto* words = pluginFixLabel(*shown.agentWords, 11, QFont::Normal,
                                     shown.agentSaid ? pluginFixPalette::text2 : pluginFixPalette::attention, this,
                                     shown.agentSaid ? FontDesign::monospaced : FontDesign::standard);
        words->setObjectName(QStringLiteral("pluginFixAgentWords"));
        column_->addWidget(words);
    }
    if (!shown.commands) return;
    if (shown.commandsFolded) {
        auto* toggle = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
        toggle->setText(qt(Copy::PluginUpdate::whatItRuns));
        toggle->setCheckable(true);
        toggleByClicking(*toggle);
        toggle->setChecked(showsCommands_);
        toggle->setAccessibleName(qt(Copy::PluginUpdate::whatItRuns));
        toggle->setTrailingSymbol(showsCommands_ ? "chevron.up" : "chevron.down");
        // Flips the stored flag instead of changing this button: the rebuild that follows makes a
        // new toggle with the right arrow.
        connect(toggle, &QAbstractButton::clicked, this, [this] { setShowsCommands(!showsCommands_); });
        toggle_ = toggle;
        auto* holder = new QHBoxLayout;
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(toggle);
        holder->addStretch(1);
        // The row is wrapped in a widget because pluginFixClear disposes of widgets and would
        // leave a toggle in a bare nested layout behind.
        auto* line = new QWidget(this);
        line->setLayout(holder);
        column_->addWidget(line);
        if (!showsCommands_) return;
    } else if (shown.commandsIntro) {
        // Reached for unfolded commands alone; a folded set has the toggle as its heading.
        column_->addWidget(pluginFixLabel(*shown.commandsIntro, 12, QFont::Normal, pluginFixPalette::text2, this));
    }
    // The plain-server removal explains in words what it runs; the others show the commands.
    const bool sentence = shown.commandsFolded && std::holds_alternative<PluginFix::PlainServer>(fix_.value);
    if (sentence) {
        auto* willRun = pluginFixLabel(*shown.commands, 11.5, QFont::Normal, pluginFixPalette::text2, this);
        willRun->setObjectName(QStringLiteral("pluginFixCommands"));
        column_->addWidget(willRun);
        return;
    }
    auto* box = new CommandBox(*shown.commands, true, executor_, this);
    box->setObjectName(QStringLiteral("pluginFixCommands"));
    column_->addWidget(box);
}

} // namespace kestrove::app
