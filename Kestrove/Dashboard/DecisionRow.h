#pragma once

// One thing that waits on the user, on one row: its kind's badge, title, Project line, age and
// action. The row changes nothing by itself: the row and its button call the owner's open action.

#include "Kestrove/Controls/ControlButton.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/Inbox.h"
#include "Platform/Time.h"

#include <QAbstractButton>

class QHBoxLayout;

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

class LayoutMotion;
class RouteDot;
class StyledButton;
class ThemedLabel;
class ToneDisc;

// How the row offers its action.
enum class DecisionRowAction { primaryButton, secondaryButton, label };

// What the row shows, decided from the item, the two flags and the time.
struct DecisionRowContent {
    std::string symbol;
    Tone tone = Tone::info;
    std::string title;
    std::string projectName;
    RouteColour route = RouteColour::unknown;
    // None for an item about no Task.
    std::optional<std::string> identifier;
    std::string detail;
    std::string age;
    std::string actionLabel;
    DecisionRowAction action = DecisionRowAction::label;

    friend bool operator==(const DecisionRowContent&, const DecisionRowContent&) = default;
};
DecisionRowContent decisionRowContent(const InboxItem& item, bool primary, bool secondaryButton,
                                      platform::Instant now, std::string_view locale);

// The wash behind the row (the hover wash while hovered, never behind the primary row) and, as
// its ink, the colour of an action written as a label (the primary ink while hovered).
ControlLook decisionRowLook(bool hovered, bool primary);

class DecisionRow final : public ControlButton<QAbstractButton> {
    Q_OBJECT

public:
    // The wash reaches this far beyond the content on either side; the owner lets the row stand
    // out of its column by as much, so the content lines up with the column.
    static constexpr int bleed = 8;

    // The age is measured to the system clock when the row is built.
    DecisionRow(InboxItem item, bool primary, bool secondaryButton, std::function<void()> open,
                QWidget* parent = nullptr);
    DecisionRow(InboxItem item, bool primary, bool secondaryButton, std::function<void()> open,
                platform::Instant now, QWidget* parent = nullptr);

    // A newer record of the item, or another place in the list, in the same row: another kind of
    // action cross-fades on the row's animation. A row taken for another item shows its own at once.
    void showItem(InboxItem item, bool primary, platform::Instant now);
    const InboxItem& item() const noexcept { return item_; }
    const DecisionRowContent& content() const noexcept { return content_; }
    bool primary() const noexcept { return primary_; }
    // The primary or secondary button; null when the action is a label.
    StyledButton* actionButton() const noexcept { return button_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    ControlLook lookNow() const override;
    double cornerRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeBody();
    // Shows the content's words, badge and route on the body's parts.
    void showContent();
    // The action the content asks for, in the body.
    QWidget* makeAction();
    // Gives the action button the look and key of the row's kind of action.
    void styleButton();

    InboxItem item_;
    bool primary_;
    bool secondaryButton_;
    DecisionRowContent content_;
    std::shared_ptr<std::function<void()>> open_;
    QWidget* body_ = nullptr;
    LayoutMotion* bodyMotion_ = nullptr;
    QHBoxLayout* bodyRow_ = nullptr;
    ToneDisc* badge_ = nullptr;
    ThemedLabel* title_ = nullptr;
    RouteDot* dot_ = nullptr;
    ThemedLabel* projectName_ = nullptr;
    ThemedLabel* identifier_ = nullptr;
    ThemedLabel* detail_ = nullptr;
    ThemedLabel* age_ = nullptr;
    QWidget* action_ = nullptr;
    StyledButton* button_ = nullptr;
    ThemedLabel* actionText_ = nullptr;
};

} // namespace kestrove::app
