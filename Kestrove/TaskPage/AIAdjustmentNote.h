#pragma once

// The card on a Task page that tells that AI rewrote the Task's title and description: when, the
// wording as typed on request, and for an editor the button that puts the typed wording back.

#include "KestroveKit/Records/AIAdjustment.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove::platform {
class Calendar;
}

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class StyledButton;
class ThemedLabel;

struct AIAdjustmentNoteFace {
    std::string sentence;
    bool showsTyped = false;
    std::string typedTitle;
    // None: "No description was typed." in the tertiary colour.
    std::optional<std::string> typedDescription;
    std::string toggle;
    bool showsPutBack = false;
    // Putting it back runs: the button waits, busy.
    bool putBackBusy = false;
    bool showsEditedSince = false;

    friend bool operator==(const AIAdjustmentNoteFace&, const AIAdjustmentNoteFace&) = default;
};

AIAdjustmentNoteFace aiAdjustmentNoteFace(const AIAdjustment& adjustment, bool canEdit, bool showsTyped,
                                          bool restoring, const platform::Calendar& calendar,
                                          std::string_view locale);

class AIAdjustmentNote final : public QWidget {
    Q_OBJECT

public:
    AIAdjustmentNote(AppModel& model, std::int64_t taskId, bool canEdit, AIAdjustment adjustment,
                     QWidget* parent = nullptr);
    ~AIAdjustmentNote() override;

    // A newer record of the Task shown, or another Task's record when the page moves on.
    void setTask(std::int64_t taskId, bool canEdit, AIAdjustment adjustment);
    std::int64_t taskId() const noexcept { return taskId_; }
    AIAdjustmentNoteFace face() const;
    bool showsTyped() const noexcept { return showsTyped_; }
    bool restoring() const noexcept { return restoring_; }
    void toggleTyped();
    void putBack();
    // The end of a put-back for `taskId`; one for a Task no longer shown changes nothing.
    void finishPutBack(std::int64_t taskId);
    StyledButton* toggleButton() const noexcept { return toggle_; }
    StyledButton* putBackButton() const noexcept { return putBack_; }
    QWidget* typedBlock() const noexcept { return typed_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<AppModel> model_;
    std::int64_t taskId_;
    bool canEdit_;
    AIAdjustment adjustment_;
    bool showsTyped_ = false;
    bool restoring_ = false;
    ThemedLabel* sentence_ = nullptr;
    QWidget* typed_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    ThemedLabel* typedTitle_ = nullptr;
    ThemedLabel* typedDescription_ = nullptr;
    StyledButton* toggle_ = nullptr;
    StyledButton* putBack_ = nullptr;
    ThemedLabel* editedSince_ = nullptr;
};

} // namespace kestrove::app
