#pragma once

// The "Address and emails" section: the portal's web address with "Copy", and, when the server
// sends e-mail settings, the sender's name, the weekly update (on or off, its day and time, a
// sample), and the time zone. Each control sends its one field at once; a weekly refusal shows
// under the row whose change it refused.

#include "KestroveKit/Records/CompanyConcourse.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class QMenu;

namespace kestrove::app {

class AppModel;
class BrandRow;
class KestroveSwitch;
class NameRow;
class RefusalLine;
class StyledButton;
class ThemedLabel;
struct ConcourseSent;

class AddressAndEmails final : public QWidget {
public:
    AddressAndEmails(AppModel& model, CompanyConcourse concourse, QWidget* parent = nullptr);

    void setConcourse(const CompanyConcourse& concourse);

    void copyAddress();
    void setWeeklyOn(bool on);
    void setWeeklyDay(std::int64_t day);
    void setWeeklyTime(const std::string& time);
    void setTimeZone(const std::string& zone);
    void sendSample();
    // The end of each request, written by its task.
    void finishWeekly(const ConcourseSent& sent, bool fromSwitch);
    void finishZone(const ConcourseSent& sent);
    void finishSample();

    QMenu* makeDayMenu();
    QMenu* makeTimeMenu();
    QMenu* makeZoneMenu();

    const std::optional<bool>& sendingWeeklyOn() const noexcept { return sendingWeeklyOn_; }
    bool sendingSample() const noexcept { return sending_; }
    ThemedLabel* address() const noexcept { return address_; }
    NameRow* fromRow() const noexcept { return fromRow_; }
    KestroveSwitch* weeklySwitch() const noexcept { return switch_; }
    StyledButton* dayPicker() const noexcept { return day_; }
    StyledButton* timePicker() const noexcept { return time_; }
    StyledButton* zonePicker() const noexcept { return zone_; }
    StyledButton* sampleButton() const noexcept { return sample_; }
    ThemedLabel* weeklyNote() const noexcept { return weeklyNote_; }
    RefusalLine* weeklyRefusal() const noexcept { return weeklyRefusal_; }
    RefusalLine* zoneRefusal() const noexcept { return zoneRefusalLine_; }
    QWidget* emailRows() const noexcept { return emailRows_; }

private:
    void refresh();
    void send(ConcourseBrandChange change, bool zone, bool fromSwitch);

    QPointer<AppModel> model_;
    CompanyConcourse concourse_;
    std::optional<std::string> weeklyRefusalText_;
    std::optional<std::string> zoneRefusalText_;
    bool sending_ = false;
    std::optional<bool> sendingWeeklyOn_;

    ThemedLabel* address_ = nullptr;
    QWidget* emailRows_ = nullptr;
    NameRow* fromRow_ = nullptr;
    KestroveSwitch* switch_ = nullptr;
    StyledButton* day_ = nullptr;
    StyledButton* time_ = nullptr;
    StyledButton* zone_ = nullptr;
    StyledButton* sample_ = nullptr;
    ThemedLabel* weeklyNote_ = nullptr;
    RefusalLine* weeklyRefusal_ = nullptr;
    RefusalLine* zoneRefusalLine_ = nullptr;
};

} // namespace kestrove::app
