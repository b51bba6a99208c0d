#pragma once

// The Settings window's brief pane: whether the Daily Brief is e-mailed each weekday, when it
// arrives, what a quiet day sends and what counts as shipped. It keeps no copy of the settings:
// every control shows what the store holds and sends its one field the moment it is changed,
// the whole form greyed out until the server has answered.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>

class QMenu;

namespace kestrove::app {

class AppModel;
class GroupedFormRadio;
class KestroveSwitch;
class StyledButton;
class ThemedLabel;

// What the pane is drawn from.
struct BriefSettingsPaneInputs {
    std::optional<BriefSettings> settings;
    bool unavailable = false;
    bool isSample = false;
    std::optional<CompanyRef> company;
    bool saving = false;
};

// The form shown once there are settings.
struct BriefSettingsForm {
    bool email = false;
    // The arrival time's place among Copy::BriefSettings::arrivalTimes; none for a time that is
    // no quarter hour, which the picker then shows unselected.
    std::optional<std::size_t> arrivalIndex;
    // `short_` or `nothing`; none for a value the app does not know.
    std::optional<BriefQuietDay> quiet;
    // The arrival-time and quiet-day pickers: only while the e-mail is on.
    bool detailsEnabled = false;
    std::string footer;
    struct Shipped {
        bool completed = false;
        bool inReview = false;
        friend bool operator==(const Shipped&, const Shipped&) = default;
    };
    // Only when the server sent both choices.
    std::optional<Shipped> shipped;

    friend bool operator==(const BriefSettingsForm&, const BriefSettingsForm&) = default;
};

struct BriefSettingsFace {
    // Without settings, the one text shown instead of the form.
    std::optional<std::string> message;
    std::optional<BriefSettingsForm> form;
    // False while a change is on its way: no control takes input.
    bool enabled = true;

    friend bool operator==(const BriefSettingsFace&, const BriefSettingsFace&) = default;
};

BriefSettingsFace briefSettingsFace(const BriefSettingsPaneInputs& inputs);
// The pane loads the settings when it appears only for a real server's workspace.
bool briefSettingsPaneLoads(bool isSample, AppPhase phase);

class LayoutMotion;

class BriefSettingsPane final : public QWidget {
    Q_OBJECT

public:
    explicit BriefSettingsPane(AppModel& model, QWidget* parent = nullptr);
    ~BriefSettingsPane() override;

    const BriefSettingsFace& face() const noexcept { return face_; }
    bool saving() const noexcept { return saving_; }

    // Sends one change (nothing while another is on its way); the form greys out until the
    // server answered, and the store's answer is what the controls then show.
    void send(BriefSettingsChange change);
    // The arrival-time picker's menu, its entry of the stored time checked; picking sends the time.
    QMenu* makeArrivalMenu();
    // The end of a send, whatever its outcome: the form takes input again.
    void finishSaving();

    ThemedLabel* messageLabel() const noexcept { return message_; }
    QWidget* form() const noexcept { return form_; }
    KestroveSwitch* emailSwitch() const noexcept { return email_; }
    StyledButton* arrivalPicker() const noexcept { return arrival_; }
    GroupedFormRadio* shortEmailChoice() const noexcept { return shortEmail_; }
    GroupedFormRadio* sendNothingChoice() const noexcept { return sendNothing_; }
    ThemedLabel* footerLabel() const noexcept { return footer_; }
    QWidget* shippedSection() const noexcept { return shipped_; }
    KestroveSwitch* completedSwitch() const noexcept { return completed_; }
    KestroveSwitch* inReviewSwitch() const noexcept { return inReview_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void refresh();
    BriefSettingsPaneInputs inputs() const;

    QPointer<AppModel> model_;
    bool saving_ = false;
    BriefSettingsFace face_;

    QWidget* messagePanel_ = nullptr;
    ThemedLabel* message_ = nullptr;
    QWidget* form_ = nullptr;
    KestroveSwitch* email_ = nullptr;
    StyledButton* arrival_ = nullptr;
    GroupedFormRadio* shortEmail_ = nullptr;
    GroupedFormRadio* sendNothing_ = nullptr;
    QWidget* quietRow_ = nullptr;
    ThemedLabel* footer_ = nullptr;
    QWidget* shipped_ = nullptr;
    KestroveSwitch* completed_ = nullptr;
    KestroveSwitch* inReview_ = nullptr;
    // Plays what a new answer changes: the footer's words and the sections that come, go or move.
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
