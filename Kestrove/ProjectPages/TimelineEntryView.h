#pragma once

// One ordinary entry of a Project's timeline: status line, headline, body, picture or code card,
// worth-knowing facts, how to try it, and the credit row with the sharing controls.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/TimelineSharing.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"
#endif

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KeyedRows;
class StatusTag;
class StyledButton;
class TimelineCodeCard;
class TimelineFact;
class TimelineHeadline;
class TimelineHowToTry;
class TimelineLink;
class TimelinePictureView;
class TimelineShareControls;
struct TimelineEntryLook;

struct TimelineEntryInputs {
    TimelineEntry entry;
    platform::Calendar calendar = platform::Calendar::utc();
    TimeReference reference = TimeReference::local;
    // The entry's day is new to the reader (only the code card reads it).
    bool isNew = false;
    std::optional<TimelineSharing> sharing;
    platform::Instant now;
};

class TimelineEntryView final : public QWidget {
    Q_OBJECT

public:
    TimelineEntryView(AppModel& model, TimelineEntryInputs inputs, QWidget* parent = nullptr);
    ~TimelineEntryView() override;

    // New inputs for the same entry (same taskId); the view's own state (stopping, hover) stays.
    void setInputs(TimelineEntryInputs inputs);
    const TimelineEntryInputs& inputs() const noexcept { return inputs_; }
    const TimelineEntryLook& look() const noexcept;

    // The entry's actions: open the Task, ask for the share sheet, stop sharing (once at a time).
    void openTask();
    void requestShare();
    void stopSharing();
    bool stopping() const noexcept { return stopping_; }
    // Called by the stop this view started, while the view lives.
    void stopEnded();

    // The parts shown; null when the entry leaves them out.
    StatusTag* statusTag() const noexcept { return tag_; }
    QLabel* clockLabel() const noexcept { return clock_; }
    QLabel* waitingLabel() const noexcept { return waiting_; }
    StyledButton* reviewButton() const noexcept { return review_; }
    TimelineHeadline* headlineButton() const noexcept { return headlineButton_; }
    QLabel* headlineLabel() const noexcept { return headlineLabel_; }
    QWidget* writingNote() const noexcept { return writing_; }
    QLabel* bodyLabel() const noexcept { return body_; }
    TimelinePictureView* pictureView() const noexcept;
    TimelineCodeCard* codeCard() const noexcept;
    QWidget* worthKnowingSection() const noexcept { return worthKnowing_; }
    const std::vector<TimelineFact*>& facts() const noexcept { return facts_; }
    TimelineHowToTry* howToTry() const noexcept { return howToTry_; }
    QWidget* creditRow() const noexcept { return credit_; }
    // Avatars drawn in the credit row.
    int avatarCount() const noexcept { return avatarCount_; }
    QLabel* creditNamesLabel() const noexcept { return names_; }
    QLabel* creditRecordLabel() const noexcept { return record_; }
    TimelineShareControls* shareControls() const noexcept { return share_; }
    TimelineLink* openTaskLink() const noexcept { return openTask_; }

private:
    void refresh();
    // Makes again the parts whose look differs from `was` (all of them without one).
    void rebuild(const TimelineEntryLook* was);
    QWidget* makeStatusLine(QWidget* parent);
    QWidget* makeHeadline(QWidget* parent);
    QWidget* makeWritingNote(QWidget* parent);
    QLabel* makeBody(QWidget* parent);
    QWidget* makeVisual(QWidget* parent);
    QWidget* makeWorthKnowing(QWidget* parent);
    TimelineHowToTry* makeHowToTry(QWidget* parent);
    void showFacts(bool animated);
    QWidget* makeCredit(QWidget* parent);
    TimelineShareControls* makeShare(QWidget& credit);

    AppModel& model_;
    TimelineEntryInputs inputs_;
    bool stopping_ = false;
    std::unique_ptr<TimelineEntryLook> look_;

    QWidget* content_ = nullptr;
    QVBoxLayout* contentColumn_ = nullptr;
    QWidget* header_ = nullptr;
    QVBoxLayout* headerColumn_ = nullptr;
    QWidget* statusLine_ = nullptr;
    // The headline's button or its label.
    QWidget* headline_ = nullptr;
    StatusTag* tag_ = nullptr;
    QLabel* clock_ = nullptr;
    QLabel* waiting_ = nullptr;
    StyledButton* review_ = nullptr;
    TimelineHeadline* headlineButton_ = nullptr;
    QLabel* headlineLabel_ = nullptr;
    QWidget* writing_ = nullptr;
    QLabel* body_ = nullptr;
    // Kept across rebuilds while the entry still shows the same kind of visual.
    QPointer<TimelinePictureView> picture_;
    QPointer<TimelineCodeCard> codeCard_;
    QWidget* worthKnowing_ = nullptr;
    std::vector<TimelineFact*> facts_;
    KeyedRows* factRows_ = nullptr;
    TimelineHowToTry* howToTry_ = nullptr;
    QWidget* credit_ = nullptr;
    int avatarCount_ = 0;
    QLabel* names_ = nullptr;
    QLabel* record_ = nullptr;
    TimelineShareControls* share_ = nullptr;
    TimelineLink* openTask_ = nullptr;
};

} // namespace kestrove::app
