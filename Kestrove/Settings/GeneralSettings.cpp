/*
 * Builds a settings pane with rows for the appearance, the view projects open on, the number
 * animation and sound, and keeps it in step with the app model. Picks go to the model. What the
 * rows show is worked out afresh by face() and put on the widgets by refresh(), so the pane keeps
 * no copy of the settings, only the flag for a save in flight. Model and store signals lead back
 * to refresh(), as do the start and end of a project mode save.
 */
#include "Kestrove/Settings/GeneralSettings.h"

#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Settings/SettingsPaneParts.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyPullRequests.h"
#include "KestroveKit/Copy/CopyThisComputer.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

constexpr std::string_view generalAppearanceTitle = "Appearance";
constexpr std::string_view generalFlapTitle = "Animate changing numbers";
// Where the desktop keeps its setting, in the desktop's own words.
constexpr std::string_view generalFlapNote =
    Copy::thisComputer == Copy::Computer::mac
        ? "On: counts and clocks flip into place like a split-flap station board when they change. Off: they "
          "change with a short fade instead. With Reduce Motion on in System Settings, they always fade."
        : "On: counts and clocks flip into place like a split-flap station board when they change. Off: they "
          "change with a short fade instead. With animations turned off in the desktop's settings, they always "
          "fade.";
constexpr std::string_view generalSoundTitle = "Sound";
// The Sound row is a plain label with this fixed text; refresh() doesn't touch it.
constexpr std::string_view generalSoundValue = "Off";

// Runs as a coroutine that can outlive the pane, so it holds guarded pointers and tests the pane
// again after the await.
Task<void> saveGeneralProjectMode(QPointer<AppModel> model, QPointer<GeneralSettings> pane, ProjectMode mode)
{
    // Picking the mode already in force skips the write but still reaches finishSavingTab(),
    // without which the picker would stay busy.
    if (model && mode != model->defaultProjectMode()) {
        AppModel::Operation operation = [model = model.data(), mode]() -> Task<void> {
            return model->setDefaultProjectMode(mode);
        };
        co_await model->perform(std::nullopt, std::move(operation));
    }
    if (pane) pane->finishSavingTab();
}

// Gives the menu position of a value, or 0 when the list lacks it, so an unlisted value shows as
// the first entry. For example, light is third in the appearance list and gives 2.
template <class Value>
int generalIndexOf(const std::vector<Value>& options, Value value)
{
    const auto found = std::find(options.begin(), options.end(), value);
    return found == options.end() ? 0 : static_cast<int>(found - options.begin());
}

} // namespace

// The order here is the menu's order. The labels are built from this list and a picked index is
// looked up in it, so index 1 is both the label "Dark" and the value dark.
const std::vector<AppearancePreference>& generalAppearanceOptions()
{
    static const std::vector<AppearancePreference> options{AppearancePreference::system, AppearancePreference::dark,
                                                           AppearancePreference::light};
    return options;
}

std::string generalAppearanceName(AppearancePreference appearance)
{
    switch (appearance) {
    case AppearancePreference::system: return "Match the system";
    case AppearancePreference::dark: return "Dark";
    case AppearancePreference::light: return "Light";
    }
    // Reached only by a value outside the enumerators above, which gets an empty label.
    return {};
}

// Leaves out ProjectMode::requests, which generalSettingsFace() therefore maps to overview.
// Overview comes first, so it is also what generalIndexOf() falls back to.
const std::vector<ProjectMode>& generalProjectModeOptions()
{
    static const std::vector<ProjectMode> options{ProjectMode::overview, ProjectMode::timeline, ProjectMode::board,
                                                  ProjectMode::list, ProjectMode::knowledge};
    return options;
}

// Depends on its arguments alone. The project mode row needs an account with settings whose
// projectTab holds, and no sample data; a missing account or missing settings hides it.
GeneralSettingsFace generalSettingsFace(AppearancePreference appearance, bool flapMotion, bool isSample,
                                        const std::optional<Account>& account, ProjectMode defaultMode,
                                        bool savingTab)
{
    GeneralSettingsFace face;
    face.appearance = appearance;
    face.flapMotion = flapMotion;
    face.showsProjectMode = account && account->settings && account->settings->projectTab && !isSample;
    face.projectMode = defaultMode == ProjectMode::requests ? ProjectMode::overview : defaultMode;
    face.projectModeBusy = savingTab;
    return face;
}

GeneralSettings::GeneralSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("generalSettings"));
    QVBoxLayout* column = settingsPanePage(*this, "generalSettingsScroll", SettingsTab::general);
    auto* section = new GroupedFormSection(this);

    std::vector<std::string> appearances;
    for (const auto option : generalAppearanceOptions()) appearances.push_back(generalAppearanceName(option));
    appearance_ = new SettingsMenuPicker(std::string(generalAppearanceTitle), std::move(appearances));
    appearance_->setObjectName(QStringLiteral("generalAppearance"));
    // Doesn't refresh by itself: the menu follows the model through the appearance case of the
    // changed signal below.
    appearance_->setOnPick([this](int index) {
        if (model_) model_->setAppearance(generalAppearanceOptions().at(static_cast<std::size_t>(index)));
    });
    section->addRow(groupedFormRow(qt(generalAppearanceTitle), appearance_, section));

    std::vector<std::string> modes;
    for (const auto option : generalProjectModeOptions()) modes.push_back(projectModeTitle(option));
    projectMode_ = new SettingsMenuPicker(std::string(Copy::ProjectTabs::openProjectsOn), std::move(modes));
    projectMode_->setObjectName(QStringLiteral("generalProjectMode"));
    projectMode_->setOnPick(
        [this](int index) { chooseProjectMode(generalProjectModeOptions().at(static_cast<std::size_t>(index))); });
    // The whole row is kept, not just the picker, so that refresh() can hide the label and note
    // along with it.
    projectModeRow_ = groupedFormRow(settingsTitledLabel(std::string(Copy::ProjectTabs::openProjectsOn),
                                                         std::string(Copy::ProjectTabs::openProjectsOnNote), *projectMode_),
                                     projectMode_, section);
    section->addRow(projectModeRow_);

    flapMotion_ = new KestroveSwitch;
    flapMotion_->setObjectName(QStringLiteral("generalFlapMotion"));
    flapMotion_->setAccessibleName(qt(generalFlapTitle));
    flapMotion_->setShowsOwnerValue(true);
    connect(flapMotion_, &QAbstractButton::clicked, this, [this] {
        // Stores the opposite of isChecked(), which relies on the switch still holding the old
        // value at the click. If it had already flipped, this would write the old setting back.
        // The refresh then shows what the model holds.
        if (model_) model_->setFlapMotion(!flapMotion_->isChecked());
        refresh();
    });
    section->addRow(groupedFormRow(
        settingsTitledLabel(std::string(generalFlapTitle), std::string(generalFlapNote), *flapMotion_), flapMotion_,
        section));

    auto* sound = settingsPaneText(std::string(generalSoundValue), 13, Tokens::Palette::text2, nullptr);
    sound->setWordWrap(false);
    sound->setObjectName(QStringLiteral("generalSound"));
    section->addRow(groupedFormRow(qt(generalSoundTitle), sound, section));
    column->addWidget(section);
    column->addStretch(1);

    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::appearance || property == AppProperty::flapMotion ||
            property == AppProperty::isSample || property == AppProperty::store)
            refresh();
    });
    // The account decides whether the project mode row shows, so changes inside the store matter
    // as well as a change of the store itself.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::account || property == StoreProperty::connection) refresh();
    });
    // Must come after all the rows are built, since refresh() uses their widgets without null
    // checks.
    refresh();
}

GeneralSettings::~GeneralSettings() = default;

// Gathers the current values from the model. With the model gone it gives a default face; with no
// store there is no account, so the project mode row is hidden.
GeneralSettingsFace GeneralSettings::face() const
{
    if (!model_) return {};
    const auto& store = model_->store();
    return generalSettingsFace(model_->appearance(), model_->flapMotion(), model_->isSample(),
                               store ? store->account() : std::nullopt, model_->defaultProjectMode(), savingTab_);
}

// Allows one save at a time: a pick made during a save is dropped. The flag is set before the task
// is spawned because the task's end clears it; set afterwards, it could stay on if the task had
// finished at once.
void GeneralSettings::chooseProjectMode(ProjectMode mode)
{
    if (!model_ || savingTab_) return;
    savingTab_ = true;
    refresh();
    spawn(model_->executor(), saveGeneralProjectMode(model_, QPointer<GeneralSettings>(this), mode));
}

// Called by the save task at its end. The refresh frees the picker and shows the mode the model
// now holds, whether or not it is the one picked.
void GeneralSettings::finishSavingTab()
{
    savingTab_ = false;
    refresh();
}

void GeneralSettings::refresh()
{
    const GeneralSettingsFace shown = face();
    appearance_->setChosen(generalIndexOf(generalAppearanceOptions(), shown.appearance));
    projectModeRow_->setVisible(shown.showsProjectMode);
    projectMode_->setChosen(generalIndexOf(generalProjectModeOptions(), shown.projectMode));
    setBusy(*projectMode_, shown.projectModeBusy);
    flapMotion_->setChecked(shown.flapMotion);
}

} // namespace kestrove::app
