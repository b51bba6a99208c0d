/*
 * Shows and saves a Project's AI switch and its card of agent apps. projectAISectionFace works out
 * what to show from the record, the company and the saving flag; refresh compares that face with
 * the last one, and showInPlace puts it on the widgets. A flip goes the other way: switchAI raises
 * the flag and starts saveAI, which sends the change through the model and then lowers the flag.
 * The switch is drawn from the store's value, not from the click.
 */
#include "Kestrove/ProjectSettings/ProjectAISection.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Platform/FocusHandOn.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Knowledge/AgentAppsCard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyAI.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Time.h"

#include <QVBoxLayout>

#include <tuple>

namespace kestrove::app {
namespace {

namespace projectAIPalette = Tokens::Palette;

constexpr std::string_view projectAIYourCompany = "Your company";

Task<void> projectAISendApp(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::string key, bool on)
{
    co_await store->setAgentApp(projectId, std::move(key), on);
}

Task<void> projectAISendSwitch(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool on)
{
    co_await store->setProjectAI(projectId, on);
}

Task<void> projectAISetApp(QPointer<AppModel> model, std::int64_t projectId, ProjectAgentApp app, bool on)
{
    if (!model) co_return;
    const auto store = model->store();
    if (!store) co_return;
    // A plain lambda that hands its captures to a coroutine's by-value parameters. Were the lambda
    // itself the coroutine, its body would read the captures from the lambda object, which may be
    // gone by the time it resumes.
    auto saving = model->perform(std::nullopt, [store, projectId, key = app.key, on] {
        return projectAISendApp(store, projectId, key, on);
    });
    co_await std::move(saving);
}

} // namespace

// With no `ai` in the record only showsApps is filled in. For a viewer who is not a lead or admin,
// in a company without a provider, the detail is the no-provider line, a space and the note on who
// may switch; the switch is disabled and thisMonth stays empty.
ProjectAISectionFace projectAISectionFace(const ProjectDetail& project, const std::optional<CompanyRef>& company,
                                          bool switchingAI)
{
    ProjectAISectionFace face;
    face.showsApps = project.agentApps.has_value();
    if (!project.ai) return face;
    const ProjectAI& ai = *project.ai;
    const std::string companyName = company ? company->name : std::string(projectAIYourCompany);
    const bool lead = project.isLeadOrAdmin();
    ProjectAIGroupFace group;
    group.label = Copy::AI::letAIWorkOn(project.name);
    group.detail = ai.available ? Copy::AI::usesCompanyKey(companyName) : Copy::AI::noProviderYet(companyName);
    if (!lead) group.detail += " " + std::string(Copy::AI::leadOrAdminSwitches);
    group.on = ai.enabled;
    // The company's provider does not matter: a lead may switch AI on before one is added.
    group.switchEnabled = lead && !switchingAI;
    group.switchBusy = switchingAI;
    if (ai.available) group.thisMonth = Copy::AI::projectJobsAndSpend(ai.jobs, ai.spentUSD);
    face.ai = std::move(group);
    return face;
}

// refresh comes last because it builds the groups into column_ and, from the second call on, may
// play motion_.
ProjectAISection::ProjectAISection(AppModel& model, std::int64_t projectId, QWidget* parent,
                                   SwitchingState switching)
    : QWidget(parent), model_(&model), projectId_(projectId), switching_(std::move(switching))
{
    setObjectName(QStringLiteral("projectAISection"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(20);
    // Down to the rows of the AI group's box.
    motion_ = new LayoutMotion(*this, {.depth = 3});
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projectDetails || property == StoreProperty::currentCompany) refresh();
    });
    refresh();
}

ProjectAISection::~ProjectAISection() = default;

bool ProjectAISection::switchingAI() const { return switching_.read ? switching_.read() : switchingAI_; }

void ProjectAISection::setSwitchingAI(bool switching)
{
    // The flag is kept in one place: with a write callback the section's own field is left alone,
    // and switchingAI() reads through the read callback. Give both callbacks or neither.
    if (switching_.write)
        switching_.write(switching);
    else
        switchingAI_ = switching;
    refresh();
}

// Gives a copy, so the caller's record holds still while the store's map changes. Empty when the
// model or store is gone or the Project is not in the map.
std::optional<ProjectDetail> ProjectAISection::project() const
{
    const auto store = model_ ? model_->store() : nullptr;
    if (!store) return std::nullopt;
    const auto& details = store->projectDetails();
    const auto found = details.find(projectId_);
    if (found == details.end()) return std::nullopt;
    return found->second;
}

ProjectAISectionFace ProjectAISection::face() const
{
    const auto detail = project();
    if (!detail) return {};
    const auto store = model_->store();
    return projectAISectionFace(*detail, store->currentCompany(), switchingAI());
}

// Tests isHidden() rather than isVisible(), so after show() the card counts even while the window
// around it is not on screen.
AgentAppsCard* ProjectAISection::appsCard() const noexcept { return apps_ && !apps_->isHidden() ? apps_ : nullptr; }

void ProjectAISection::refresh()
{
    auto shown = face();
    // Only these three flags decide whether a change is animated. When a provider is added the
    // tuple can go from (true, false, true) to (true, true, true) and the motion plays; new text
    // or a moved switch alone is drawn at once, as is the first face.
    const auto shape = [](const ProjectAISectionFace& face) {
        return std::tuple(face.ai.has_value(), face.ai && face.ai->thisMonth.has_value(), face.showsApps);
    };
    const bool reshaped = shown_ && shape(*shown_) != shape(shown);
    const bool first = !shown_;
    shown_ = shown;
    // The groups and the card stay as they come and go, so the switch keeps the keyboard and the
    // card its own state; what comes fades in at its place, what goes where it stood.
    const auto change = [this, shown = std::move(shown)] { showInPlace(shown); };
    if (reshaped && !first)
        motion_->play(Animation::standard(), change);
    else
        change();
}

void ProjectAISection::showInPlace(const ProjectAISectionFace& face)
{
    if (face.ai) {
        if (!group_) buildGroup();
        const ProjectAIGroupFace& ai = *face.ai;
        // setChecked does not emit clicked, so drawing the stored value here does not send a save.
        switch_->setChecked(ai.on);
        setBusy(*switch_, ai.switchBusy, ai.switchEnabled);
        label_->setText(qt(ai.label));
        switch_->setAccessibleName(qt(ai.label));
        detail_->setText(qt(ai.detail));
        tellDetail(ai);
        if (ai.thisMonth) thisMonth_->setText(qt(*ai.thisMonth));
        thisMonthRow_->setVisible(ai.thisMonth.has_value());
    }
    if (face.showsApps) {
        if (!apps_) buildApps();
        if (const auto detail = project()) {
            if (detail->agentApps) apps_->setApps(*detail->agentApps);
            apps_->setLead(detail->isLeadOrAdmin());
        }
    }
    // What comes shows first, so that the keyboard on what goes can go on to it.
    if (face.ai) group_->show();
    if (face.showsApps) apps_->show();
    if (group_ && !face.ai) {
        handOnFocus(*group_, {face.showsApps ? apps_ : nullptr});
        group_->hide();
    }
    if (apps_ && !face.showsApps) {
        handOnFocus(*apps_, {face.ai ? switch_ : nullptr});
        apps_->hide();
    }
}

// During a save switchEnabled is false, so switchBusy is what keeps the description on the switch
// until the save ends.
void ProjectAISection::tellDetail(const ProjectAIGroupFace& ai)
{
    // The switch the viewer may use tells the line under its title, heard once, with it, as Tab
    // lands on it; a switch they may not use leaves the line to be read where it stands.
    tellsDetail_ = ai.switchEnabled || ai.switchBusy;
    const QString told = tellsDetail_ ? qt(ai.detail) : QString();
    if (switch_->accessibleDescription() != told) switch_->setAccessibleDescription(told);
}

void ProjectAISection::buildGroup()
{
    auto* box = settingsBox(this);
    group_ = box;
    box->setObjectName(QStringLiteral("projectAIGroup"));
    switch_ = new KestroveSwitch(QString());
    switch_->setObjectName(QStringLiteral("projectAISwitch"));
    switch_->setShowsOwnerValue(true);
    // The wanted value is the opposite of isChecked(), so this relies on a click leaving the
    // checked state alone; the new value shows once refresh reads it from the store.
    connect(switch_, &QAbstractButton::clicked, this, [this] { switchAI(!switch_->isChecked()); });
    auto* row = settingsRow(std::string(), std::string(), switch_, false, box);
    // Found by type and object name, and null if either stops matching, so both lookups must stay
    // in step with what settingsRow makes.
    label_ = row->findChild<ThemedLabel*>(QStringLiteral("settingsRowLabel"));
    label_->setWordWrap(true);
    detail_ = row->findChild<LimitedLines*>(QStringLiteral("settingsRowDetail"));
    detail_->setObjectName(QStringLiteral("projectAIDetail"));
    AccessibleActions::on(*detail_).hiddenWhile([this] { return tellsDetail_; });
    box->addRow(row);

    thisMonth_ = new ThemedLabel(QString(), projectAIPalette::text2);
    thisMonth_->setObjectName(QStringLiteral("projectAIThisMonth"));
    thisMonth_->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    thisMonthRow_ = settingsRow(std::string(Copy::AI::thisMonth), thisMonth_, true, box);
    box->addRow(thisMonthRow_);
    // Above the card, whichever came first.
    column_->insertWidget(0, box);
}

void ProjectAISection::buildApps()
{
    const auto detail = project();
    const auto now = model_->wallClock() ? model_->wallClock()->now() : platform::SystemWallClock().now();
    // The card's callback holds the guarded model and the id instead of `this`, so a save does not
    // depend on the section still being there.
    QPointer<AppModel> model = model_;
    const std::int64_t id = projectId_;
    apps_ = new AgentAppsCard(
        detail && detail->agentApps ? *detail->agentApps : std::vector<ProjectAgentApp>{},
        detail && detail->isLeadOrAdmin(),
        [model, id](ProjectAgentApp app, bool on) { return projectAISetApp(model, id, std::move(app), on); }, now,
        model_->executor(), this);
    column_->addWidget(apps_);
}

void ProjectAISection::switchAI(bool on)
{
    if (!model_ || switchingAI()) return;
    const auto shown = face();
    if (!shown.ai || !shown.ai->switchEnabled) return;
    // Raised before spawn: if the save finished at once, raising it afterwards would leave the
    // switch busy. It also turns away a second flip while the first is being sent.
    setSwitchingAI(true);
    spawn(model_->executor(), saveAI(model_, QPointer<ProjectAISection>(this), projectId_, on));
}

// Static and given guarded pointers, because the section or the model may be deleted while the
// save is awaited.
Task<void> ProjectAISection::saveAI(QPointer<AppModel> model, QPointer<ProjectAISection> section,
                                    std::int64_t projectId, bool on)
{
    if (model) {
        if (const auto store = model->store()) {
            auto saving = model->perform(std::nullopt,
                                         [store, projectId, on] { return projectAISendSwitch(store, projectId, on); });
            co_await std::move(saving);
        }
    }
    // Reached also when there was no model or store to send through, so a section that is still
    // there does not stay busy.
    if (section) section->setSwitchingAI(false);
}

ProjectAISettingsBody::ProjectAISettingsBody(ProjectSettingsSheet& sheet, QWidget* parent)
    : SettingsSectionBody(sheet, parent)
{
    // Guarded, so that once the sheet is gone the flag reads as false and writes are dropped.
    QPointer<ProjectSettingsSheet> owner(&sheet);
    ProjectAISection::SwitchingState switching{
        [owner] { return owner && owner->state().switchingAI; },
        [owner](bool on) {
            if (owner) owner->update([on](ProjectSettingsState& state) { state.switchingAI = on; });
        }};
    section_ = new ProjectAISection(sheet.model(), sheet.projectId(), this, std::move(switching));
    column()->addWidget(section_);
}

void ProjectAISettingsBody::refresh() { section_->refresh(); }

} // namespace kestrove::app
