#pragma once

// Turning the client portal on (the footer of the page while it is off: the button, what the
// brand still lacks or why the server refused, and the portal's address) and off (a button under
// the client Projects that asks first).

#include "KestroveKit/Records/CompanyConcourse.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace kestrove::app {

class AppModel;
class ColourDraft;
class LayoutMotion;
class RefusalLine;
class StyledButton;
class ThemedLabel;
struct ConcourseSent;

class TurnOnFooter final : public QWidget {
public:
    TurnOnFooter(AppModel& model, ColourDraft& draft, CompanyConcourse concourse, QWidget* parent = nullptr);

    void setConcourse(const CompanyConcourse& concourse);
    void turnOn();
    void finishTurning(const ConcourseSent& sent);
    // A footer shown again starts idle, without a refusal.
    void reset();

    bool turning() const noexcept { return turning_; }
    StyledButton* button() const noexcept { return button_; }
    ThemedLabel* note() const noexcept { return note_; }
    RefusalLine* refusalLine() const noexcept { return refusalLine_; }
    ThemedLabel* address() const noexcept { return address_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void showFace();

    QPointer<AppModel> model_;
    QPointer<ColourDraft> draft_;
    CompanyConcourse concourse_;
    bool turning_ = false;
    std::optional<std::string> refusal_;

    StyledButton* button_ = nullptr;
    ThemedLabel* note_ = nullptr;
    RefusalLine* refusalLine_ = nullptr;
    ThemedLabel* address_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

class TurnOffButton final : public QWidget {
public:
    explicit TurnOffButton(AppModel& model, QWidget* parent = nullptr);

    // Asks first; "Turn off" then sends.
    void confirm();
    void turnOff();
    void finishTurning();

    bool turning() const noexcept { return turning_; }
    StyledButton* button() const noexcept { return button_; }

private:
    QPointer<AppModel> model_;
    bool turning_ = false;
    StyledButton* button_ = nullptr;
};

} // namespace kestrove::app
