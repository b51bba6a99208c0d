#pragma once

// The Settings window's General pane: the app's appearance, the view Projects open on (kept on the
// server for the account), whether changing numbers flip like a split-flap board, and the fixed
// sound setting. Appearance and motion are this computer's, kept in the user defaults.

#include "Kestrove/Model/AppModelTypes.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct Account;
}

namespace kestrove::app {

class AppModel;
class KestroveSwitch;
class SettingsMenuPicker;

// The appearance picker's options, in order.
const std::vector<AppearancePreference>& generalAppearanceOptions();
std::string generalAppearanceName(AppearancePreference appearance);
// The Project view picker's options, in order: every mode but requests.
const std::vector<ProjectMode>& generalProjectModeOptions();

struct GeneralSettingsFace {
    AppearancePreference appearance = AppearancePreference::system;
    // The "Open Projects on" row: only for a real account whose settings name a Project tab.
    bool showsProjectMode = false;
    ProjectMode projectMode = ProjectMode::overview;
    // The choice on its way: the picker waits for it, keeping the keyboard that chose it.
    bool projectModeBusy = false;
    bool flapMotion = true;

    friend bool operator==(const GeneralSettingsFace&, const GeneralSettingsFace&) = default;
};

GeneralSettingsFace generalSettingsFace(AppearancePreference appearance, bool flapMotion, bool isSample,
                                        const std::optional<Account>& account, ProjectMode defaultMode,
                                        bool savingTab);

class GeneralSettings final : public QWidget {
    Q_OBJECT

public:
    explicit GeneralSettings(AppModel& model, QWidget* parent = nullptr);
    ~GeneralSettings() override;

    GeneralSettingsFace face() const;
    bool savingTab() const noexcept { return savingTab_; }
    SettingsMenuPicker* appearancePicker() const noexcept { return appearance_; }
    SettingsMenuPicker* projectModePicker() const noexcept { return projectMode_; }
    QWidget* projectModeRow() const noexcept { return projectModeRow_; }
    KestroveSwitch* flapMotionSwitch() const noexcept { return flapMotion_; }

    // Saves the Project view unless it is already the default; the picker greys out meanwhile.
    void chooseProjectMode(ProjectMode mode);
    void finishSavingTab();

private:
    void refresh();

    QPointer<AppModel> model_;
    SettingsMenuPicker* appearance_ = nullptr;
    SettingsMenuPicker* projectMode_ = nullptr;
    QWidget* projectModeRow_ = nullptr;
    KestroveSwitch* flapMotion_ = nullptr;
    bool savingTab_ = false;
};

} // namespace kestrove::app
